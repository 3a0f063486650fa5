#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <SDL.h>

#include "platform/Canvas.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/PicturePainter.h"
#include "platform/sdl/PixelImage.h"
#include "platform/sdl/RasterDiskCache.h"
#include "platform/sdl/SdlDeleter.h"
#include "platform/sdl/TextPainter.h"

namespace cauldron::sdl {

// The canvas on an SDL renderer, a window's or an off-screen one. Pictures are SVG files under
// <assets>/sprites, rasterised at the size they are drawn; labels are set in the system's
// DejaVu Sans through fontconfig. The renderer must outlive the canvas.
class SdlCanvas : public Canvas {
  public:
    struct Options {
        // The game's assets folder: pictures from <assets>/sprites.
        std::filesystem::path assets;
        // Caps of the texture caches. Within them each cache is sized to the screen (see
        // BudgetsFor): what one screen needs, not what an hour of play once showed.
        std::size_t pictureBudgetBytes = std::size_t{128} << 20;
        std::size_t textBudgetBytes = std::size_t{24} << 20;
        // True for a window's renderer: End presents the frame. Such a canvas draws a frame
        // only at its End, and not at all when it is the frame already on the screen.
        bool presents = false;
        // Where large rasters are kept between runs (RasterDiskCache); empty: not kept.
        std::filesystem::path rasterCache;
        // Shows a presenting canvas's finished bitmap (copies it to the window); when empty, the
        // renderer presents.
        std::function<void()> present;
    };

    // What the caches hold and have done, for benchmarks and tests.
    struct Stats {
        PicturePainter::Stats pictures;
        TextPainter::Stats text;
        std::size_t presented = 0;  // frames drawn and shown
        std::size_t unchanged = 0;  // frames left out as the same as the one on the screen
    };

    // `bitmap`, for a software renderer, is the surface it draws on: pictures are then
    // composited into it directly, and a capture between frames is a copy of it.
    SdlCanvas(SDL_Renderer* renderer, Options options, SDL_Surface* bitmap = nullptr);

    Vector2 PixelSize() const override;
    void Begin(Color clear) override;
    void Draw(const PictureDraw& draw) override;
    void Draw(const TextDraw& draw) override;
    void Draw(const RectDraw& draw) override;
    void End() override;
    bool SavePng(const std::string& path, std::string& error) override;
    CanvasCosts Costs() const override;

    struct Budgets {
        std::size_t pictures = 0;
        std::size_t text = 0;
    };
    // The cache budgets for a screen of width x height pixels: room for the pictures of a busy
    // screen (the workshop's layers in a boil take about 2.6 screenfuls of pixels; a frame that
    // needs more grows the picture cache, see PicturePainter::SetBudget), the texts in half a
    // screen, within the caps of `options`.
    static Budgets BudgetsFor(int width, int height, const Options& options);

    // The last finished frame as an ARGB8888 surface; null, with a reason, when there is none.
    // The frame is drawn again off-screen from its recorded commands, which costs one frame of
    // drawing only when asked, where reading every frame back would stall the GPU every frame.
    SurfacePtr Capture(std::string& error);
    // The same frame as plain pixels.
    std::optional<PixelImage> CaptureImage(std::string& error);

    Stats GetStats() const;
    // True when the last frame ended was the one on the screen already, so it was not drawn.
    bool LastFrameUnchanged() const { return lastUnchanged_; }
    // The screen's pixels can no longer be trusted (the window was uncovered, resized or
    // restored): the next frame is drawn whatever it holds.
    void Invalidate() { shownValid_ = false; }
    SDL_Renderer* Renderer() const { return renderer_; }
    // Draws from now on with `renderer` on `bitmap` (its software renderer's surface), a window's
    // new size say. What was cached for the old renderer goes; the old renderer must still be
    // alive during the call.
    void Rebind(SDL_Renderer* renderer, SDL_Surface* bitmap);

  private:
    using Command = std::variant<PictureDraw, TextDraw, RectDraw>;

    void Paint(const Command& command);
    // Rasterises the new pictures of the frame's commands at once.
    void Prefetch();
    // Clears the bitmap before the frame's first draw, unless that draw hides all of it anyway.
    void SettleClear(const PictureDraw* first);
    void Fill(const RectDraw& draw);
    void Clear(Color colour);
    // Hands the heap's free pages back to the system, now and then, after the caches changed.
    void TrimHeap();
    // Seconds at least between two trims: each costs about a millisecond.
    static constexpr int kTrimSeconds = 2;

    SDL_Renderer* renderer_;
    SDL_Surface* bitmap_;
    bool presents_;
    std::function<void()> present_;
    std::filesystem::path sprites_;
    std::size_t pictureBudget_;
    std::size_t textBudget_;
    int budgetWidth_ = 0;  // the screen the caches are sized for
    int budgetHeight_ = 0;
    FontLibrary fonts_;
    std::unique_ptr<RasterDiskCache> disk_;  // outlives the painters
    std::optional<PicturePainter> pictures_;
    std::optional<TextPainter> text_;

    bool inFrame_ = false;
    bool clearPending_ = false;
    bool hasFrame_ = false;
    bool shownValid_ = false;
    bool lastUnchanged_ = false;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    std::size_t presented_ = 0;
    std::size_t unchanged_ = 0;
    double presentSeconds_ = 0.0;
    std::size_t trimmedChurn_ = 0;  // rasters and labels made as of the last trim
    std::chrono::steady_clock::time_point lastTrim_{};
    Color clear_;
    Color lastClear_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Command> current_;
    std::vector<Command> last_;
};

}  // namespace cauldron::sdl
