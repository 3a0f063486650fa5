#pragma once

namespace cauldron::sdl {

// Keeps a window's frames near 60 a second. With vsync the display does it; but some drivers
// report vsync and do not wait (Xvfb, some remote desktops), and a loop that spins at a
// thousand frames a second only burns the battery. So the pacer watches the frame times, stops
// trusting a vsync that does not hold frames back, and then asks for sleeps instead.
class FramePacer {
  public:
    explicit FramePacer(bool vsync, double frameSeconds = 1.0 / 60.0);

    // Called after each frame with the clock's time in seconds and whether the frame was left
    // unpresented because nothing on it changed; returns how long to sleep before the next
    // frame starts (0 when the display paces).
    // `quiet`: nobody has touched the game for a while (kQuietAfter), so frames that do change
    // (steam rising over a cauldron at rest) come at half the rate, kQuietShare of the display's.
    double EndFrame(double now, bool still = false, bool quiet = false);

    bool PacedByVsync() const { return vsync_; }
    // True after kStillFramesToIdle still frames in a row: the screen stands still, and the
    // sleep EndFrame asked for (kIdleWait) is best spent waiting for input, which ends it early.
    bool Idle() const { return idle_; }

    // A still screen is looked at this often for a change that comes of itself (a timer, a
    // visitor at the door); input wakes it at once. Short enough that the game's clock, which
    // takes at most 0.1 s a frame, loses nothing.
    static constexpr double kIdleWait = 0.1;
    // Frames in a row that must come out unchanged before the loop slows down: a moment, so
    // that an animation pausing for a frame or two keeps its pace.
    static constexpr int kStillFramesToIdle = 10;
    // Seconds without input after which the workshop's own slow motion is shown at 30 frames a
    // second; the first touch brings the full rate back on the next frame.
    static constexpr double kQuietAfter = 10.0;

    // This many frames in a row under a quarter of the frame time disprove a reported vsync.
    static constexpr int kFastFramesToDistrust = 30;

    // Sleeps of a pacer that has stopped trusting vsync aim a little short of the frame: should
    // vsync hold frames back after all (a minimised window that returned), the display then
    // still decides when a frame shows, and a sleep never pushes a present past its vblank.
    static constexpr double kDistrustedShare = 0.9;

  private:
    // Sleeps until the next of a row of deadlines `period` apart.
    double Until(double now, double period);

    bool vsync_;
    double frame_;
    double period_;
    double last_ = -1.0;
    double deadline_ = -1.0;
    int fastFrames_ = 0;
    int stillFrames_ = 0;
    bool idle_ = false;
};

}  // namespace cauldron::sdl
