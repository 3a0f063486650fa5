#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "TestAssets.h"
#include "platform/sdl/SdlEventInjector.h"
#include "platform/sdl/SdlWindowBackend.h"

namespace cauldron::sdl::test {
namespace {

using Inject = SdlEventInjector;
using Phase = SdlEventInjector::Phase;

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SdlWindowBackend::Options options;
        options.assets = assets.Root();
        std::string error;
        backend = SdlWindowBackend::Create(options, error);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use backend
        // without checking it for null.
        ASSERT_NE(backend, nullptr) << error;
        // Opening a window makes SDL queue events of its own, which would otherwise mix with the
        // injected ones.
        Drain();
    }

    std::vector<InputEvent> Drain() {
        std::vector<InputEvent> events;
        backend->PollEvents(events);
        return events;
    }

    // A failed push marks the test as failed but returns only from this helper, so the lines after
    // the call still run.
    static void Expect(bool pushed) { ASSERT_TRUE(pushed) << Inject::LastError(); }

    // Declared before backend so that it is destroyed after it: the folder is there for as long as
    // the backend lives.
    TestAssets assets;
    std::unique_ptr<SdlWindowBackend> backend;
};

TEST_F(WindowTest, OpensAPortraitCanvasAndDrawsIt) {
    ASSERT_NE(backend->GetCanvas(), nullptr);
    const Vector2 size = backend->GetCanvas()->PixelSize();
    EXPECT_EQ(size.x, 540.0f);
    EXPECT_EQ(size.y, 960.0f);
    EXPECT_TRUE(backend->RealTime());
    EXPECT_EQ(backend->Title(), "Cauldron");

    Canvas& canvas = *backend->GetCanvas();
    canvas.Begin(Color{0.1f, 0.2f, 0.3f, 1.0f});
    // Covers the left half of the 540 wide canvas, so x = 100 must be white and x = 400 must keep
    // the clear colour.
    canvas.Draw(RectDraw{{0, 0, 270, 960}, Color::White(), {}});
    canvas.End();
    backend->EndFrame(1.0 / 60.0);
    std::string error;
    const auto shot = backend->WindowCanvas().CaptureImage(error);
    ASSERT_TRUE(shot.has_value()) << error;
    EXPECT_EQ(shot->width, 540);
    EXPECT_EQ(shot->At(100, 500) & 0xffffffu, 0xffffffu);
    // The clear colour in bytes: 0.1 * 255 = 25.5 gives 0x1a, 0.2 gives 51 or 0x33, and 0.3 gives
    // 76.5 or 0x4d. The mask drops the top byte, so alpha is not compared.
    EXPECT_EQ(shot->At(400, 500) & 0xffffffu, 0x1a334du);

    const double t0 = backend->Seconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(backend->Seconds(), t0);
}

// Frames are composited in the window's own pixels, and a new window size gives new ones: the
// old pixels are SDL's to free then, and a frame drawn on them would be lost or worse.
TEST_F(WindowTest, DrawsInTheWindowsOwnPixelsAcrossAResize) {
    EXPECT_TRUE(backend->DrawsInPlace());  // Xvfb's depth 24 is a format the compositor draws
    const auto frame = [&](float split) {
        Canvas& canvas = *backend->GetCanvas();
        canvas.Begin(Color{0.1f, 0.2f, 0.3f, 1.0f});
        // A height of 2000 runs past the bottom of the window both before and after the resize, so
        // only the split decides a pixel's colour.
        canvas.Draw(RectDraw{{0, 0, split, 2000}, Color::White(), {}});
        canvas.End();
        backend->EndFrame(1.0 / 60.0);
    };
    const auto windowPixel = [&](int x, int y) {
        // Fetched again for each read, because SDL invalidates the surface when the window changes
        // size.
        SDL_Surface* screen = SDL_GetWindowSurface(backend->Window());
        EXPECT_NE(screen, nullptr);
        if (screen == nullptr || x >= screen->w || y >= screen->h)
            return 0u;
        // The pitch counts bytes and may include padding, so the row is found in bytes before it
        // is read as 32-bit pixels.
        const auto* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
        return reinterpret_cast<const Uint32*>(row)[x] & 0xffffffu;
    };
    frame(270);
    EXPECT_EQ(windowPixel(100, 500), 0xffffffu);
    EXPECT_EQ(windowPixel(400, 500), 0x1a334du);

    SDL_SetWindowSize(backend->Window(), 600, 1000);
    // The new size arrives through the event queue, so each turn polls and draws. The 200 turns of
    // 5 ms allow at least a second before the assertion below gives up.
    for (int i = 0; i < 200 && backend->GetCanvas()->PixelSize().x != 600.0f; ++i) {
        Drain();
        frame(300);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(backend->GetCanvas()->PixelSize().x, 600.0f);
    frame(500);
    EXPECT_TRUE(backend->DrawsInPlace());
    // Row 990 lies below the old height of 960, so both points exist only in the new pixels. The
    // split at 500 falls between them.
    EXPECT_EQ(windowPixel(450, 990), 0xffffffu);
    EXPECT_EQ(windowPixel(550, 990), 0x1a334du);
    std::string error;
    const auto shot = backend->WindowCanvas().CaptureImage(error);
    ASSERT_TRUE(shot.has_value()) << error;
    EXPECT_EQ(shot->width, 600);
    EXPECT_EQ(shot->At(450, 990) & 0xffffffu, 0xffffffu);
}

// Xvfb without a window manager grants no fullscreen, though SDL takes it as granted and from
// then on reports the whole screen: the game lays itself out for the window it really has all
// along, and the backend takes the fullscreen back and says so, once.
TEST_F(WindowTest, AFullscreenTheDisplayRefusesIsTakenBackAndTold) {
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11")
        GTEST_SKIP() << "needs a display that refuses fullscreen (Xvfb)";
    backend->SetFullscreen(true);
    bool refused = false;
    const double until = backend->Seconds() + SdlWindowBackend::kGrantWait + 2.0;
    while (!refused && backend->Seconds() < until) {
        Drain();
        const Vector2 size = backend->GetCanvas()->PixelSize();
        ASSERT_EQ(size.x, 540.0f);
        ASSERT_EQ(size.y, 960.0f);
        refused = backend->TakeFullscreenRefusal();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(refused);
    EXPECT_FALSE(backend->TakeFullscreenRefusal());
    EXPECT_EQ(SDL_GetWindowFlags(backend->Window()) & SDL_WINDOW_FULLSCREEN, 0u);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(backend->Window(), &w, &h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // Frames fill the window again, drawn in its own pixels.
    Drain();
    Canvas& canvas = *backend->GetCanvas();
    canvas.Begin(Color{0.1f, 0.2f, 0.3f, 1.0f});
    canvas.Draw(RectDraw{{0, 0, 270, 960}, Color::White(), {}});
    canvas.End();
    EXPECT_TRUE(backend->DrawsInPlace());
    std::string error;
    const auto shot = backend->WindowCanvas().CaptureImage(error);
    ASSERT_TRUE(shot.has_value()) << error;
    EXPECT_EQ(shot->width, 540);
    EXPECT_EQ(shot->At(100, 900) & 0xffffffu, 0xffffffu);
    EXPECT_EQ(shot->At(500, 900) & 0xffffffu, 0x1a334du);
}

// The GPU's renderer, kept for machines where a player asks for it, draws the same frame.
TEST(WindowOnTheGpu, DrawsAndCapturesAFrame) {
    TestAssets assets;
    SdlWindowBackend::Options options;
    options.assets = assets.Root();
    options.gpu = true;
    std::string error;
    auto backend = SdlWindowBackend::Create(options, error);
    ASSERT_NE(backend, nullptr) << error;
    EXPECT_NE(backend->RendererName(), "");
    Canvas& canvas = *backend->GetCanvas();
    canvas.Begin(Color{0.1f, 0.2f, 0.3f, 1.0f});
    canvas.Draw(RectDraw{{0, 0, 270, 960}, Color::White(), {}});
    canvas.End();
    // Captured straight after End, with no EndFrame in between.
    const auto shot = backend->WindowCanvas().CaptureImage(error);
    ASSERT_TRUE(shot.has_value()) << error;
    EXPECT_EQ(shot->At(100, 500) & 0xffffffu, 0xffffffu);
    EXPECT_EQ(shot->At(400, 500) & 0xffffffu, 0x1a334du);
}

TEST_F(WindowTest, AFrameLikeTheOneOnScreenIsNotDrawnAgain) {
    SdlCanvas& canvas = backend->WindowCanvas();
    const auto frame = [&](float width) {
        canvas.Begin(Color{0.1f, 0.2f, 0.3f, 1.0f});
        canvas.Draw(RectDraw{{0, 0, width, 960}, Color::White(), {}});
        TextDraw label;
        label.text = "Still";
        label.dest = {10, 10, 200, 60};
        canvas.Draw(label);
        canvas.End();
    };
    // Presented frames are counted from here, so any shown earlier do not matter.
    const std::size_t before = canvas.GetStats().presented;
    frame(270);
    EXPECT_FALSE(canvas.LastFrameUnchanged());
    frame(270);
    EXPECT_TRUE(canvas.LastFrameUnchanged());
    frame(271);  // one pixel of difference is a new frame
    EXPECT_FALSE(canvas.LastFrameUnchanged());
    canvas.Invalidate();  // the window was uncovered: its pixels are drawn again
    frame(271);
    EXPECT_FALSE(canvas.LastFrameUnchanged());
    // Of the four frames so far, the second matched the first and was skipped. The first, the
    // wider one and the one after Invalidate were presented.
    EXPECT_EQ(canvas.GetStats().presented - before, 3u);
    EXPECT_EQ(canvas.GetStats().unchanged, 1u);

    // What a capture returns is the frame on the screen, skipped frames or not.
    frame(271);
    EXPECT_TRUE(canvas.LastFrameUnchanged());
    std::string error;
    const auto shot = canvas.CaptureImage(error);
    ASSERT_TRUE(shot.has_value()) << error;
    // A width of 271 covers columns 0 to 270. Column 270 would be background in the first frame,
    // so white here proves that the capture holds the later one.
    EXPECT_EQ(shot->At(270, 500) & 0xffffffu, 0xffffffu);
    EXPECT_EQ(shot->At(272, 500) & 0xffffffu, 0x1a334du);
}

TEST_F(WindowTest, MouseAndTouchBecomeOnePointer) {
    using Button = SdlEventInjector::Button;
    Expect(Inject::Mouse(Phase::Move, 5, 5));  // not pressed: no move reported
    Expect(Inject::Mouse(Phase::Down, 10, 20));
    Expect(Inject::Mouse(Phase::Move, 30, 40));
    Expect(Inject::Mouse(Phase::Down, 30, 40, Button::Right));  // other buttons are not taps
    Expect(Inject::Mouse(Phase::Up, 50, 60));
    // SDL's copy of a touch
    Expect(Inject::Mouse(Phase::Down, 1, 1, Button::Left, SdlEventInjector::Source::Touch));
    // Finger positions are fractions of the window: 0.5 * 540 = 270 and 0.25 * 960 = 240. The
    // release at 0.75 gives x = 405.
    Expect(Inject::Finger(Phase::Down, 7, 0.5f, 0.25f));
    // A second finger while the first is down is ignored.
    Expect(Inject::Finger(Phase::Down, 8, 0.5f, 0.25f));
    Expect(Inject::Finger(Phase::Move, 8, 0.1f, 0.1f));
    Expect(Inject::Finger(Phase::Up, 7, 0.75f, 0.25f));

    const auto events = Drain();
    using K = InputEvent::Kind;
    struct Want {
        K kind;
        float x, y;
    };
    const std::vector<Want> want = {{K::PointerDown, 10, 20},
                                    {K::PointerMove, 30, 40},
                                    {K::PointerUp, 50, 60},
                                    {K::PointerDown, 270, 240},
                                    {K::PointerUp, 405, 240}};
    // Ten pushes must leave five events. A wrong count stops the test here, before the loop
    // indexes past the end.
    ASSERT_EQ(events.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].kind, want[i].kind);
        EXPECT_FLOAT_EQ(events[i].position.x, want[i].x);
        EXPECT_FLOAT_EQ(events[i].position.y, want[i].y);
    }
}

TEST_F(WindowTest, KeysQuitAndBackground) {
    Expect(Inject::Key(true, "S"));
    Expect(Inject::Key(true, "S", true));  // auto-repeat is not a new press
    Expect(Inject::Key(false, "S"));
    Expect(Inject::Key(true, "Space"));
    Expect(Inject::Key(true, "Escape"));
    Expect(Inject::Key(true, "3"));
    Expect(Inject::Key(true, "AC Back"));  // a phone's back gesture
    // An unknown key name is refused, so it adds nothing to the list checked below.
    EXPECT_FALSE(Inject::Key(true, "NoSuchKey"));
    // The display may send the window's own focus changes at any poll on a busy machine: only
    // the injected events are judged.
    auto events = Drain();
    std::vector<std::string> keys;
    for (const auto& e : events) {
        if (e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp)
            keys.push_back((e.kind == InputEvent::Kind::KeyDown ? "+" : "-") + e.key);
    }
    // The repeat of S is dropped, and the last entry is AC Back, reported as Escape.
    EXPECT_EQ(keys, (std::vector<std::string>{"+S", "-S", "+Space", "+Escape", "+3", "+Escape"}));

    using Change = SdlEventInjector::WindowChange;
    Expect(Inject::Window(*backend, Change::Close));
    Expect(Inject::Quit());
    Expect(Inject::Window(*backend, Change::Minimized));
    events = Drain();
    std::erase_if(events,
                  [](const InputEvent& e) { return e.kind == InputEvent::Kind::Foreground; });
    // Close and Quit together give one Quit event, and it comes after Background although both
    // were pushed before the minimise.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Background);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::Quit);
}

}  // namespace
}  // namespace cauldron::sdl::test
