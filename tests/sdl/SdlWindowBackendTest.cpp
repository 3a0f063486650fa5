#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TestAssets.h"
#include "platform/sdl/SdlWindowBackend.h"

namespace cauldron::sdl::test {
namespace {

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SdlWindowBackend::Options options;
        options.assets = assets.Root();
        std::string error;
        backend = SdlWindowBackend::Create(options, error);
        ASSERT_NE(backend, nullptr) << error;
        Drain();
    }

    std::vector<InputEvent> Drain() {
        std::vector<InputEvent> events;
        backend->PollEvents(events);
        return events;
    }

    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }

    void Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        Push(e);
    }

    TestAssets assets;
    std::unique_ptr<SdlWindowBackend> backend;
};

TEST_F(WindowTest, OpensAPortraitCanvasAndDrawsIt) {
    ASSERT_NE(backend->GetCanvas(), nullptr);
    const Vector2 size = backend->GetCanvas()->PixelSize();
    EXPECT_EQ(size.x, 540.0f);
    EXPECT_EQ(size.y, 960.0f);
    EXPECT_TRUE(backend->RealTime());
    EXPECT_STREQ(SDL_GetWindowTitle(backend->Window()), "Cauldron");

    Canvas& canvas = *backend->GetCanvas();
    canvas.Begin(Color{0.1f, 0.2f, 0.3f, 1.0f});
    canvas.Draw(RectDraw{{0, 0, 270, 960}, Color::White(), {}});
    canvas.End();
    backend->EndFrame(1.0 / 60.0);
    std::string error;
    SurfacePtr shot = backend->WindowCanvas().Capture(error);
    ASSERT_NE(shot, nullptr) << error;
    EXPECT_EQ(shot->w, 540);
    auto pixel = [&](int x, int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shot->pixels) +
                                               y * shot->pitch)[x] &
               0xffffffu;
    };
    EXPECT_EQ(pixel(100, 500), 0xffffffu);
    EXPECT_EQ(pixel(400, 500), 0x1a334du);

    const double t0 = backend->Seconds();
    SDL_Delay(5);
    EXPECT_GT(backend->Seconds(), t0);
}

TEST_F(WindowTest, MouseAndTouchBecomeOnePointer) {
    Mouse(SDL_MOUSEMOTION, 5, 5);  // not pressed: no move reported
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Mouse(SDL_MOUSEMOTION, 30, 40);
    Mouse(SDL_MOUSEBUTTONDOWN, 30, 40, 0, SDL_BUTTON_RIGHT);  // other buttons are not taps
    Mouse(SDL_MOUSEBUTTONUP, 50, 60);
    Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID);  // SDL's copy of a touch
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    SDL_Event second = finger;
    second.tfinger.fingerId = 8;  // a second finger while the first is down is ignored
    Push(second);
    finger.type = SDL_FINGERUP;
    finger.tfinger.x = 0.75f;
    Push(finger);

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
    ASSERT_EQ(events.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].kind, want[i].kind);
        EXPECT_FLOAT_EQ(events[i].position.x, want[i].x);
        EXPECT_FLOAT_EQ(events[i].position.y, want[i].y);
    }
}

TEST_F(WindowTest, KeysQuitAndBackground) {
    Key(SDL_KEYDOWN, SDLK_s);
    Key(SDL_KEYDOWN, SDLK_s, 1);  // auto-repeat is not a new press
    Key(SDL_KEYUP, SDLK_s);
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Key(SDL_KEYDOWN, SDLK_3);
    auto events = Drain();
    std::vector<std::string> keys;
    for (const auto& e : events) {
        keys.push_back((e.kind == InputEvent::Kind::KeyDown ? "+" : "-") + e.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"+S", "-S", "+Space", "+Escape", "+3"}));

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(backend->Window());
    Push(close);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    SDL_Event minimised = close;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(minimised);
    events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Background);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::Quit);
}

}  // namespace
}  // namespace cauldron::sdl::test
