#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/Backend.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/GamepadInput.h"
#include "platform/sdl/OnceLog.h"
#include "platform/sdl/PageCanvas.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlCanvas.h"
#include "platform/sdl/SdlDeleter.h"

namespace cauldron::sdl {

// The game in a desktop window: a resizable portrait window titled "Cauldron", drawn by the
// game's own compositor straight into the window's pixels (or on a bitmap copied there, when
// their format is not one it draws; or, when asked, by the GPU's renderer), input from mouse, touch
// and keyboard, and sound through SdlAudio. Pointer positions and the canvas size are in drawable
// pixels, so a high-DPI screen draws at its full resolution.
class SdlWindowBackend : public Backend {
    // Only Create may make one, so that no backend without a window exists.
    struct Key {
        explicit Key() = default;
    };

  public:
    struct Options {
        // The game's assets folder: pictures from <assets>/sprites, sounds from <assets>/sounds.
        std::filesystem::path assets;
        int width = 540;  // window size in screen coordinates
        int height = 960;
        std::string title = "Cauldron";
        bool vsync = true;
        // Draw through the GPU's renderer (OpenGL) instead of compositing a bitmap. Off by
        // default: the pictures are composited by the game in any case, and a GL stack costs
        // 60 MB or more and a tenth of a second to start, most of all where it runs in
        // software (no GPU, a remote desktop).
        bool gpu = false;
        std::string audioDriver;            // see SdlAudio::Options
        std::filesystem::path rasterCache;  // see SdlCanvas::Options
        // While the screen stands still, wait for input (or FramePacer::kIdleWait) instead of
        // running frames at the display's rate. Off for a scenario, whose frames are fixed
        // steps that should follow each other at the display's pace.
        bool idleWaits = true;
    };

    // Starts SDL's video and events and opens the window; null, with a reason, when there is
    // no display or no renderer.
    static std::unique_ptr<SdlWindowBackend> Create(const Options& options, std::string& error);
    SdlWindowBackend(Key, bool vsync);
    ~SdlWindowBackend() override;
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    void PollEvents(std::vector<InputEvent>& out) override;
    Canvas* GetCanvas() override { return canvas_.get(); }
    AudioOutput& Audio() override { return *audio_; }
    double Seconds() override;
    // Presenting happens in Canvas::End; this paces the loop when vsync does not, and while
    // nothing on the screen changes sleeps until input comes or a while has passed.
    void EndFrame(double frameSeconds) override;
    bool RealTime() const override { return true; }
    // In a browser only where the page may fill the screen (not in an iPhone's Safari, nor in
    // a frame that is not allowed to).
    bool CanFullscreen() const override;
    // Borderless over the whole desktop, so the display's mode never changes under the player.
    // Until the display has done what was asked, the game lays itself out for the size the
    // window really has; a fullscreen not granted within kGrantWait is taken back.
    void SetFullscreen(bool on) override;
    bool TakeFullscreenRefusal() override;
    static constexpr double kGrantWait = 1.0;
    // False in a browser, where the page asks for fullscreen itself and reports what it got.
    bool FullscreenFollowsSetting() const override;

    SDL_Window* Window() const { return window_.get(); }
    SdlCanvas& WindowCanvas() { return *canvas_; }
    SdlAudio& Sound() { return *audio_; }
    // The title the window shows in its bar.
    std::string Title() const;
    // The SDL renderer's name ("opengl", "software", ...).
    std::string RendererName() const;
    bool PacedByVsync() const { return pacer_.PacedByVsync(); }
    bool Idle() const { return pacer_.Idle(); }
    // True when frames are composited straight into the window's own pixels, with no bitmap
    // of the game's own beside them.
    bool DrawsInPlace() const { return onScreen_; }

  private:
    void SetIcon(const std::filesystem::path& assets);
    // The window's pixels, or a bitmap of the window's drawable size, with a software renderer
    // on them; false, with SDL's error, when it cannot be made.
    bool MakeBitmap();
    // Follows a change of the window's size with the bitmap.
    void FitBitmap();
    // Shows the finished frame (copying the bitmap to the window first, when there is one).
    void PresentBitmap();
    Vector2 FromWindow(int x, int y) const;
    Vector2 FromTouch(float x, float y) const;
    // The window's size in pixels: SDL's, unless a fullscreen change is not yet confirmed by
    // the display, when the display is asked.
    void PixelSize(int& w, int& h) const;
    // Follows a fullscreen change until the display and SDL agree on the window's size.
    void CheckFullscreen();

    bool videoStarted_ = false;
    WindowPtr window_;
    RendererPtr renderer_;
    // The bitmap the canvas composites into, when there is no GPU renderer: a view of the
    // window's own pixels (SDL's, shared with the X server) where their format allows
    // (onScreen_), else pixels of its own, copied to the window.
    SurfacePtr bitmap_;
    bool onScreen_ = false;
    // The window changed size, so SDL no longer stands behind the pixels bitmap_ views.
    bool screenStale_ = false;
    std::unique_ptr<SdlCanvas> canvas_;
#ifdef __EMSCRIPTEN__
    PageCanvas page_;
#endif
    std::unique_ptr<SdlAudio> audio_;
    FramePacer pacer_;
    Uint64 start_ = 0;
    bool idleWaits_ = true;
    double lastInput_ = 0.0;  // Seconds() of the last pointer or key event
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
    // A fullscreen change the display has not yet confirmed: what was asked, when (Seconds()),
    // and the window's size before it.
    struct FullscreenChange {
        bool on;
        double askedAt;
        int windowedWidth;
        int windowedHeight;
    };
    std::optional<FullscreenChange> fullscreenChange_;
    bool fullscreenRefused_ = false;
    OnceLog log_;
    // Last, so that the pads close before the window's subsystems end.
    GamepadInput pads_;
    int polls_ = 0;
};

}  // namespace cauldron::sdl
