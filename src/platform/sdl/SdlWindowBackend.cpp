#include "platform/sdl/SdlWindowBackend.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/sdl/Mixer.h"
#include "platform/sdl/SvgLibrary.h"
#include "platform/sdl/WindowGeometry.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// EM_ASM's JavaScript names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
#endif

namespace cauldron::sdl {

namespace {

// The potion flask with its liquid in the game's teal, for the title bar and the task bar.
constexpr const char* kIcon = "potions/flask_round.svg?ff00ff=3aa39a&ff66ff=7fd6cf&990099=24706a";
constexpr int kIconPixels = 64;

// SDL's drivers that show nothing on any screen.
bool IsInvisibleDriver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

// Whether the player named this video driver (SDL_VIDEODRIVER, a comma-separated list).
bool AskedFor(std::string_view driver) {
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string_view asked = hint != nullptr ? hint : "";
    while (!asked.empty()) {
        const std::size_t comma = asked.find(',');
        if (asked.substr(0, comma) == driver)
            return true;
        if (comma == std::string_view::npos)
            break;
        asked.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

SdlWindowBackend::SdlWindowBackend(Key, bool vsync) : pacer_(vsync) {}

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Create(const Options& options,
                                                           std::string& error) {
    // Sound starts at the end of this; its library loads meanwhile.
    PrepareMixer();
    auto backend = std::make_unique<SdlWindowBackend>(Key{}, options.vsync);
    // Audio is left out on purpose: a machine whose sound card fails must still get a window,
    // and SdlAudio starts and, if need be, replaces the audio driver on its own.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    backend->videoStarted_ = true;
    // With no display to reach, SDL falls back to a driver that draws nowhere: the game would
    // run unseen until it is killed. Only a player who asked for such a driver gets one.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver != nullptr && IsInvisibleDriver(driver) && !AskedFor(driver)) {
        error =
            std::string("no display was found (SDL offered only its ") + driver + " video driver)";
        return nullptr;
    }
    backend->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                            SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!backend->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    bool vsync = false;
    SdlCanvas::Options canvas;
    canvas.assets = options.assets;
    canvas.presents = true;
    canvas.rasterCache = options.rasterCache;
    if (options.gpu) {
        const Uint32 flags =
            SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        backend->renderer_.reset(SDL_CreateRenderer(backend->window_.get(), -1, flags));
        if (!backend->renderer_) {
            backend->renderer_.reset(
                SDL_CreateRenderer(backend->window_.get(), -1, SDL_RENDERER_SOFTWARE));
        }
        if (!backend->renderer_) {
            error = std::string("cannot create a renderer: ") + SDL_GetError();
            return nullptr;
        }
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(backend->renderer_.get(), &info) == 0) {
            vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        }
    } else {
        // Else SDL may put the window's pixels in a GL texture, and on Linux it even opens a GL
        // context first to see whether that would be faster: the very cost the bitmap avoids.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!backend->MakeBitmap()) {
            error = std::string("cannot make the window's bitmap: ") + SDL_GetError();
            return nullptr;
        }
        SdlWindowBackend* self = backend.get();
        canvas.present = [self] { self->PresentBitmap(); };
    }
    backend->pacer_ = FramePacer(vsync);
    backend->idleWaits_ = options.idleWaits;
    backend->canvas_ = std::make_unique<SdlCanvas>(backend->renderer_.get(), std::move(canvas),
                                                   backend->bitmap_.get());

    SdlAudio::Options audio;
    audio.assets = options.assets;
    audio.driver = options.audioDriver;
    backend->audio_ = std::make_unique<SdlAudio>(std::move(audio));

    backend->SetIcon(options.assets);
    backend->start_ = SDL_GetPerformanceCounter();
    return backend;
}

SdlWindowBackend::~SdlWindowBackend() {
    // Everything that lives on the window goes before SDL's video stops.
    audio_.reset();
    canvas_.reset();
    renderer_.reset();
    bitmap_.reset();
    window_.reset();
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

namespace {

// True when the window's own pixels can be drawn on as ARGB8888: 32 bits a pixel with red, green
// and blue where ARGB8888 has them (what an X server of depth 24 or 32 gives), at the drawable's
// size. Where they have no alpha, the top byte is not looked at.
bool DrawableDirectly(const SDL_Surface* screen, int w, int h) {
    if (screen == nullptr || screen->w != w || screen->h != h || screen->pixels == nullptr)
        return false;
    const Uint32 format = screen->format->format;
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

}  // namespace

void SdlWindowBackend::PixelSize(int& w, int& h) const {
#ifdef __EMSCRIPTEN__
    // In a browser, the page's canvas's backing size (its CSS box times the device pixels to
    // one), which SDL keeps as the window's.
    if (PageCanvas::BackingSize(w, h))
        return;
#endif
    if (fullscreenChange_ && WindowGeometry::Query(window_.get(), w, h))
        return;
    SDL_GetWindowSizeInPixels(window_.get(), &w, &h);
}

bool SdlWindowBackend::MakeBitmap() {
    int w = 0;
    int h = 0;
    PixelSize(w, h);
    w = std::max(w, 1);
    h = std::max(h, 1);
    // The window's pixels already are a whole screenful (shared with the X server, where it
    // can): drawing there, through a bitmap that is only a view of them, rather than on a
    // bitmap of our own copied over keeps one screenful less (8 MB at 1080x1920) and saves the
    // copy. Asking for the window's pixels replaces what SDL held before, so this runs only
    // when there is nothing left to keep on them.
    SurfacePtr bitmap;
    RendererPtr renderer;
    bool onScreen = false;
#ifdef __EMSCRIPTEN__
    // The page's canvas takes the bitmap itself (PageCanvas); SDL's window surface would only
    // be a second, smaller copy of it.
    SDL_Surface* screen = nullptr;
#else
    SDL_Surface* screen = SDL_GetWindowSurface(window_.get());
#endif
    if (DrawableDirectly(screen, w, h)) {
        bitmap.reset(SDL_CreateRGBSurfaceWithFormatFrom(screen->pixels, w, h, 32, screen->pitch,
                                                        SDL_PIXELFORMAT_ARGB8888));
        if (bitmap)
            renderer.reset(SDL_CreateSoftwareRenderer(bitmap.get()));
        onScreen = renderer != nullptr;
    }
    if (!onScreen) {
        bitmap.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!bitmap)
            return false;
        renderer.reset(SDL_CreateSoftwareRenderer(bitmap.get()));
        if (!renderer)
            return false;
    }
    // The copy to the window replaces its pixels whatever their alpha.
    SDL_SetSurfaceBlendMode(bitmap.get(), SDL_BLENDMODE_NONE);
    if (canvas_)
        canvas_->Rebind(renderer.get(), bitmap.get());
    renderer_ = std::move(renderer);
    bitmap_ = std::move(bitmap);
    onScreen_ = onScreen;
    screenStale_ = false;
    return true;
}

void SdlWindowBackend::FitBitmap() {
    if (!bitmap_)
        return;
    int w = 0;
    int h = 0;
    PixelSize(w, h);
    if (w <= 0 || h <= 0)
        return;
    if (!screenStale_ && w == bitmap_->w && h == bitmap_->h)
        return;
    // A bitmap that cannot grow keeps the old one: the frame is then drawn at the old size.
    if (!MakeBitmap())
        log_.Warn(std::string("cannot draw at the window's new size: ") + SDL_GetError());
    canvas_->Invalidate();
}

void SdlWindowBackend::PresentBitmap() {
#ifdef __EMSCRIPTEN__
    page_.Show(*bitmap_);
#else
    if (!onScreen_) {
        SDL_Surface* screen = SDL_GetWindowSurface(window_.get());
        if (screen == nullptr) {
            log_.Warn(std::string("cannot reach the window's pixels: ") + SDL_GetError());
            return;
        }
        // While SDL takes the window for larger than it is (a fullscreen not yet granted), its
        // pixels are the whole screen's and the window shows their top left.
        SDL_BlitSurface(bitmap_.get(), nullptr, screen, nullptr);
    }
    if (SDL_UpdateWindowSurface(window_.get()) != 0 && onScreen_) {
        // SDL let the window's pixels go (a size change not seen yet): draw anew on new ones.
        screenStale_ = true;
        FitBitmap();
    }
#endif
}

void SdlWindowBackend::SetIcon(const std::filesystem::path& assets) {
    // The icon is a nicety: without its picture the window keeps the system's default.
    SvgLibrary svgs(assets / "sprites");
    std::error_code ec;
    if (!std::filesystem::exists(assets / "sprites" / Picture{kIcon}.File(), ec))
        return;
    SurfacePtr icon = svgs.RasterizeCovering(Picture{kIcon}, kIconPixels, kIconPixels);
    if (icon)
        SDL_SetWindowIcon(window_.get(), icon.get());
}

std::string SdlWindowBackend::Title() const {
    const char* title = SDL_GetWindowTitle(window_.get());
    return title != nullptr ? title : "";
}

std::string SdlWindowBackend::RendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_.get(), &info) != 0 || info.name == nullptr)
        return {};
    return info.name;
}

double SdlWindowBackend::Seconds() {
    const Uint64 elapsed = SDL_GetPerformanceCounter() - start_;
    return static_cast<double>(elapsed) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlWindowBackend::EndFrame(double) {
#ifdef __EMSCRIPTEN__
    // The browser's animation frames pace the game; a sleep here would only freeze the page.
#else
    const double now = Seconds();
    const bool still = idleWaits_ && canvas_->LastFrameUnchanged();
    const bool quiet = idleWaits_ && now - lastInput_ > FramePacer::kQuietAfter;
    const double sleep = pacer_.EndFrame(now, still, quiet);
    if (sleep <= 0.0)
        return;
    const auto ms = static_cast<Uint32>(sleep * 1000.0);
    if (pacer_.Idle()) {
        // Left in the queue for PollEvents; any event ends the wait.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
    } else {
        SDL_Delay(ms);
    }
#endif
}

Vector2 SdlWindowBackend::FromWindow(int x, int y) const {
    // Mouse positions come in window coordinates, which on a high-DPI screen are fewer than
    // the drawable pixels the canvas is in.
    int ww = 0;
    int wh = 0;
    int pw = 0;
    int ph = 0;
    // The display's own word on the size counts in its own coordinates (X11 has no others).
    if (!fullscreenChange_ || !WindowGeometry::Query(window_.get(), ww, wh))
        SDL_GetWindowSize(window_.get(), &ww, &wh);
    SDL_GetRendererOutputSize(renderer_.get(), &pw, &ph);
    const float sx = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

Vector2 SdlWindowBackend::FromTouch(float x, float y) const {
    int pw = 0;
    int ph = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &pw, &ph);
    return {x * static_cast<float>(pw), y * static_cast<float>(ph)};
}

bool SdlWindowBackend::CanFullscreen() const {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({
               return Module.cauldronFullscreenAvailable && Module.cauldronFullscreenAvailable()
                          ? 1
                          : 0;
           }) != 0;
#else
    return true;
#endif
}

void SdlWindowBackend::SetFullscreen(bool on) {
#ifdef __EMSCRIPTEN__
    // SDL's own request waits for the next touch and restyles the canvas; the page's (web/
    // shell.html) asks right away, the tap that asked being still fresh, and makes the whole
    // page fullscreen, whose layout then fits the canvas as on any resize.
    EM_ASM(
        {
            if (Module.cauldronSetFullscreen)
                Module.cauldronSetFullscreen(!!$0);
        },
        on ? 1 : 0);
#else
    if (window_ == nullptr)
        return;
    int w = 0;
    int h = 0;
    PixelSize(w, h);
    // Going back to a window before a fullscreen was confirmed: the size to go back to is the
    // one from before it.
    if (fullscreenChange_ && fullscreenChange_->on) {
        w = fullscreenChange_->windowedWidth;
        h = fullscreenChange_->windowedHeight;
    }
    SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    fullscreenChange_ = FullscreenChange{on, Seconds(), w, h};
    FitBitmap();
#endif
}

bool SdlWindowBackend::FullscreenFollowsSetting() const {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

bool SdlWindowBackend::TakeFullscreenRefusal() {
    const bool refused = fullscreenRefused_;
    fullscreenRefused_ = false;
    return refused;
}

void SdlWindowBackend::CheckFullscreen() {
    if (!fullscreenChange_)
        return;
    int realW = 0;
    int realH = 0;
    if (!WindowGeometry::Query(window_.get(), realW, realH)) {
        // A display that cannot be asked: SDL's word is all there is.
        fullscreenChange_.reset();
        return;
    }
    int sdlW = 0;
    int sdlH = 0;
    SDL_GetWindowSize(window_.get(), &sdlW, &sdlH);
    if (realW == sdlW && realH == sdlH) {
        fullscreenChange_.reset();
        return;
    }
    // A window manager takes a moment to answer.
    if (Seconds() - fullscreenChange_->askedAt < kGrantWait)
        return;
    const FullscreenChange change = *fullscreenChange_;
    fullscreenChange_.reset();
    if (change.on && realW == change.windowedWidth && realH == change.windowedHeight) {
        // Not granted: back to the window, and SDL told the size it really has.
        SDL_SetWindowFullscreen(window_.get(), 0);
        fullscreenRefused_ = true;
        log_.Warn("the display did not make the window fullscreen");
    }
    // SDL's idea of the size goes back to the truth (it keeps the whole screen's after going
    // back to a window on a display without a window manager).
    if (!change.on || fullscreenRefused_) {
        SDL_SetWindowSize(window_.get(), realW, realH);
        // SDL makes the window's pixels anew at that size.
        screenStale_ = true;
    }
    canvas_->Invalidate();
}

void SdlWindowBackend::PollEvents(std::vector<InputEvent>& out) {
    bool quit = false;
    bool background = false;
    const std::size_t before = out.size();
    bool foreground = false;
    auto pointer = [&](InputEvent::Kind kind, Vector2 at) {
        InputEvent e;
        e.kind = kind;
        e.position = at;
        out.push_back(std::move(e));
    };
    // Looking for gamepads takes a moment: not before the first frame is on the screen.
    if (++polls_ == 2)
        pads_.Start();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (pads_.Handle(event, out))
            continue;
        switch (event.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                background = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                foreground = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                    quit = true;
                // What the screen shows may have been lost or changed size: draw it anew.
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED ||
                    event.window.event == SDL_WINDOWEVENT_SHOWN) {
                    canvas_->Invalidate();
                }
                // A new size takes the window's pixels away from under a canvas drawing there.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && onScreen_)
                    screenStale_ = true;
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    background = true;
                    foreground = false;
                }
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED) {
                    foreground = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Touches come as finger events; SDL's mouse copies of them would count twice.
                if (event.button.which == SDL_TOUCH_MOUSEID)
                    break;
                if (event.button.button != SDL_BUTTON_LEFT)
                    break;
                const bool down = event.type == SDL_MOUSEBUTTONDOWN;
                if (down == mouseDown_)
                    break;
                mouseDown_ = down;
                pointer(down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp,
                        FromWindow(event.button.x, event.button.y));
                break;
            }
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_)
                    break;
                pointer(InputEvent::Kind::PointerMove, FromWindow(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEWHEEL: {
                if (event.wheel.which == SDL_TOUCH_MOUSEID)
                    break;
                float x = static_cast<float>(event.wheel.x);
                float y = static_cast<float>(event.wheel.y);
#if SDL_VERSION_ATLEAST(2, 0, 18)
                // Touchpads turn by fractions of a step; whole steps would make them jerky.
                x = event.wheel.preciseX;
                y = event.wheel.preciseY;
#endif
                if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                    x = -x;
                    y = -y;
                }
                int mx = 0;
                int my = 0;
                SDL_GetMouseState(&mx, &my);
                InputEvent e;
                e.kind = InputEvent::Kind::Wheel;
                e.position = FromWindow(mx, my);
                e.wheel = {x, y};
                out.push_back(std::move(e));
                break;
            }
            case SDL_FINGERDOWN:
                // The game has one pointer: the first finger down is it, others are ignored.
                if (fingerDown_)
                    break;
                fingerDown_ = true;
                finger_ = event.tfinger.fingerId;
                pointer(InputEvent::Kind::PointerDown, FromTouch(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (!fingerDown_ || event.tfinger.fingerId != finger_)
                    break;
                pointer(InputEvent::Kind::PointerMove, FromTouch(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (!fingerDown_ || event.tfinger.fingerId != finger_)
                    break;
                fingerDown_ = false;
                pointer(InputEvent::Kind::PointerUp, FromTouch(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (event.key.repeat != 0)
                    break;
                // A phone's back button (or gesture) does what Escape does on a desktop.
                const char* name = event.key.keysym.sym == SDLK_AC_BACK
                                       ? "Escape"
                                       : SDL_GetKeyName(event.key.keysym.sym);
                if (name == nullptr || name[0] == '\0')
                    break;
                InputEvent e;
                e.kind =
                    event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
                e.key = name;
                out.push_back(std::move(e));
                break;
            }
            default:
                break;
        }
    }
    if (out.size() > before)
        lastInput_ = Seconds();
    CheckFullscreen();
    FitBitmap();
    // A close reaches SDL as a window event and again as SDL_QUIT; the game hears it once.
    if (background) {
        InputEvent e;
        e.kind = InputEvent::Kind::Background;
        out.push_back(e);
    }
    // Back in front after the background in the same poll: the later word wins.
    if (foreground) {
        InputEvent e;
        e.kind = InputEvent::Kind::Foreground;
        out.push_back(e);
    }
    if (quit) {
        InputEvent e;
        e.kind = InputEvent::Kind::Quit;
        out.push_back(e);
    }
}

}  // namespace cauldron::sdl
