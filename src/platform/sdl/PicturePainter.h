#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/DrawCommand.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/OnceLog.h"
#include "platform/sdl/PixelCompositor.h"
#include "platform/sdl/RasterDiskCache.h"
#include "platform/sdl/RasterSizePolicy.h"
#include "platform/sdl/SdlDeleter.h"
#include "platform/sdl/SvgBands.h"
#include "platform/sdl/SvgLibrary.h"

namespace cauldron::sdl {

// Draws picture commands on a renderer: rasterises each SVG at the size it is shown, keeps the
// rasters in a cache bounded in bytes, and applies tint, blend, flip, rotation, clip, fill
// amount, nine-slicing and waves. A picture that cannot be read shows as a magenta and black
// checker.
//
// Given the bitmap of a software renderer, the painter composites pictures into it itself
// (see PixelCompositor) and keeps its rasters as plain pixels; otherwise, or while the renderer
// draws into a texture of its own, it draws through the renderer from textures.
class PicturePainter {
  public:
    // What the painter holds and has done, for benchmarks and tests.
    struct Stats {
        std::size_t rasterizations = 0;  // SVG rasters made since creation
        std::size_t textures = 0;        // textures in the cache now
        std::size_t textureBytes = 0;
        std::size_t missingDraws = 0;  // checker boxes drawn since creation
        std::size_t tintBakes = 0;     // tinted copies made since creation
        std::size_t diskReads = 0;     // of those, read back from the disk cache
        std::size_t banded = 0;        // of those, made in bands on several threads
        double rasterSeconds = 0.0;    // spent rasterising (or reading rasters) since creation
        std::size_t frameBytes = 0;    // bytes of the rasters the last whole frame drew
        std::size_t peakFrameBytes = 0;
        std::size_t budgetBytes = 0;
        std::size_t assembled = 0;  // nine-sliced pictures laid out whole since creation
    };

    // `bitmap`, when given, is the surface `renderer` (a software renderer) draws on. `disk`,
    // when given, keeps large rasters between runs; it must outlive the painter.
    PicturePainter(SDL_Renderer* renderer, std::filesystem::path spritesFolder,
                   std::size_t textureBudgetBytes, SDL_Surface* bitmap = nullptr,
                   RasterDiskCache* disk = nullptr);

    void NextFrame();
    // The output's size in pixels, to leave out what a frame would draw outside it.
    void SetOutputSize(int width, int height);
    // Rasterises, on several threads at once, every picture the draws need that the cache does
    // not hold yet, so that a frame showing many new pictures (the first one, a panel opening)
    // waits for the longest of them rather than for all of them in turn. Drawing them
    // afterwards finds them cached.
    void Prefetch(const std::vector<const PictureDraw*>& draws);
    // Caps the rasters kept, in bytes; the least recently drawn go first. Should one frame
    // draw more than the cap holds, which would rasterise its pictures anew every frame, the
    // cap grows to a quarter over what that frame drew, up to the budget the painter was made
    // with.
    void SetBudget(std::size_t bytes) { textures_.SetCapacity(std::min(bytes, ceiling_)); }
    void Draw(const PictureDraw& draw);
    // True when drawing `draw` sets every pixel of a bitmap of width x height to the picture
    // alone, whatever was there before: an opaque picture, untinted in alpha, covering it all.
    bool Hides(const PictureDraw& draw, int width, int height);
    Stats GetStats() const;

    // Rasters are never made larger than this on a side; bigger pictures are stretched.
    static constexpr int kMaxRasterSide = 4096;
    // Frames in a row a tint must be drawn before the picture is copied with it baked in.
    // Tinting while drawing costs more than the copy, but a tint that keeps changing (a fade,
    // a colour stepping towards a potion's) would fill the cache with copies drawn once or twice.
    static constexpr std::int64_t kBakeFrames = 30;
    // Largest nine-slice layout kept whole, in pixels (1 MiB of raster). The small boxes drawn
    // every frame (the top bar, the panels under the cauldron) pay for their copy many times
    // over; a menu's window at 1080x1920 would keep some 6 MB for a saving it rarely repeats,
    // so it is drawn in pieces.
    static constexpr std::int64_t kMaxLaidOutPixels = 512 * 512;

  private:
    // A picture rasterised at one size: its pixels (ARGB8888, straight alpha) when the painter
    // composites them itself, else a texture of the renderer.
    struct Texture {
        SurfacePtr pixels;
        TexturePtr texture;
        int w = 0;
        int h = 0;
        bool opaque = false;                 // nothing under it shows through anywhere
        bool round = false;                  // looks the same at any turn
        PixelCompositor::Margins clear;      // fully clear rows and columns at its edges
        bool premultiplied = false;          // tinted and weighted by alpha already (see Baked)
        std::string key;                     // its place in the cache
        mutable std::int64_t drawnOn = 0;    // the frame it was last drawn on
        mutable std::int64_t plannedOn = 0;  // the frame Prefetch last counted it in
    };

    // A raster that a frame needs and the cache lacks, made apart from the cache (Prefetch).
    struct Request {
        std::string key;
        Picture picture;
        int w = 0;  // covering w x h,
        int h = 0;
        int width = 0;  // or, when positive, this wide (nine-sliced)
        std::string svg;
        float aspect = 0.0f;
        std::string diskKey;  // its name on disk, when it is large enough to keep there
        SurfacePtr surface;
        bool fresh = false;             // rasterised now, not read from disk
        std::optional<SvgBands> bands;  // when it is made in bands, into surface
        std::unique_ptr<std::atomic<int>> bandsMade;
        SurfacePtr copy;  // of surface, made beside it, for the disk (when diskKey is set)
    };
    // Threads worth starting for `jobs` jobs.
    static std::size_t Threads(std::size_t jobs);
    static long long Pixels(const Request& r);
    static void RasterizeAll(std::vector<Request>& plan, const RasterDiskCache* disk);
    // The disk name of a raster of `svg` (covering w x h, or `width` wide); empty when it is too
    // small to be worth keeping there or there is no disk cache.
    std::string DiskKey(const std::string& svg, int w, int h, int width) const;
    // The raster of the picture covering w x h, or `width` wide: read from disk when it is kept
    // there, else rasterised; `keep` is then set to the name to keep it under on disk, if any.
    SurfacePtr Rasterise(const Picture& picture, int w, int h, int width, std::string& keep);
    // Notes in planning_ the raster `draw` needs, if the cache lacks it.
    void Plan(const PictureDraw& draw);
    // True when nothing of `draw` can land on the output or inside its clip.
    bool Offscreen(const PictureDraw& draw) const;
    void Want(const std::string& key, const Picture& picture, int w, int h, int width);
    // Counts a raster the frame being planned will draw; returns it.
    const Texture* Planned(const Texture* tex);
    // Makes room for `bytes` drawn in one frame, within the ceiling.
    void Fit(std::size_t bytes);

    // The texture of the picture covering w x h (rasterised now if needed); null when the
    // picture cannot be drawn. Given the draw, a copy with its tint baked in is taken when
    // there is one, so that the plain raster it was made from is not kept up for nothing.
    const Texture* Covering(const Picture& picture, int w, int h, const PictureDraw* draw);
    const Texture* Sliced(const Picture& picture, int rasterWidth, const PictureDraw& draw);
    // The cache key of the raster under `rasterKey` with the draw's tint baked in; empty when
    // this draw is not one to bake.
    std::string BakedKey(const std::string& rasterKey, const PictureDraw& draw) const;
    // Caches a raster under `key`; `keep`, when not empty, also writes it to disk under that name
    // (`copy`, when given, is a copy of the raster made for that already).
    const Texture* Store(const std::string& key, SurfacePtr surface, const std::string& keep = {},
                         SurfacePtr copy = nullptr);
    // Counts `tex` into this frame's working set; returns it.
    const Texture* Used(const Texture* tex);

    // The raster with the draw's tint baked in, when the painter composites itself and this
    // tint has been drawn on every frame for kBakeFrames; otherwise the raster itself, tinted as
    // it is drawn.
    const Texture* Baked(const Texture& tex, const PictureDraw& draw);

    void DrawWhole(const PictureDraw& draw, const Texture& tex);
    // The `src` part of the raster over `dst` with the draw's wave running across it.
    void DrawWaved(const PictureDraw& draw, const Texture& tex, const SDL_Rect& src,
                   const SDL_FRect& dst);
    void DrawRadial(const PictureDraw& draw, const Texture& tex);
    void DrawNineSlice(const PictureDraw& draw, const Texture& tex);
    // The nine pieces of a sliced picture laid out once at the size shown, mirrored when the
    // draw is, when the same layout was drawn on the frame before too: a panel that keeps its
    // size is then copied one to one instead of stretching its edges and middle every frame.
    // Null when the layout is new (or too large): the pieces are drawn one by one then.
    const Texture* Assembled(const PictureDraw& draw, const Texture& tex,
                             const std::array<int, 4>& sx, const std::array<int, 4>& sy);
    // The laid-out copy for a sliced draw at `rasterWidth`, if one is kept: then the sliced
    // raster itself is not needed (and may have been evicted).
    const Texture* LaidOut(const PictureDraw& draw, int rasterWidth);
    void DrawLaidOut(const PictureDraw& draw, const Texture& whole);
    void DrawChecker(const PictureDraw& draw);
    // Draws the `src` part of the raster onto `dst`, turned by `degrees` about `pivot` (output
    // pixels) and mirrored in place when the draw is flipped.
    void Piece(const PictureDraw& draw, const Texture& tex, const SDL_Rect& src,
               const SDL_FRect& dst, float degrees, SDL_FPoint pivot);
    // What Piece composites into the bitmap for the same arguments.
    PixelCompositor::Blit DirectBlit(const PictureDraw& draw, const Texture& tex,
                                     const SDL_Rect& src, const SDL_FRect& dst, float degrees,
                                     SDL_FPoint pivot) const;
    void Prepare(const PictureDraw& draw, const Texture& tex, SDL_Texture* texture) const;
    // The renderer's texture for the raster: its own, or one made for this draw only when the
    // painter keeps plain pixels.
    SDL_Texture* TextureOf(const Texture& tex);

    SDL_Renderer* renderer_;
    SDL_Surface* bitmap_;
    // Set for the draw under way: composite into bitmap_ rather than through the renderer.
    bool direct_ = false;
    SDL_Rect clip_{0, 0, 0, 0};  // the draw's clip in output pixels; empty = none
    TexturePtr scratch_;
    SvgLibrary svgs_;
    RasterDiskCache* disk_;
    std::size_t ceiling_;
    LruCache<Texture> textures_;
    RasterSizePolicy sizes_;
    TexturePtr checker_;
    std::size_t rasterizations_ = 0;
    std::size_t missingDraws_ = 0;
    std::size_t tintBakes_ = 0;
    double rasterSeconds_ = 0.0;
    std::size_t diskReads_ = 0;
    std::size_t banded_ = 0;
    std::int64_t frame_ = 1;
    std::vector<Request>* planning_ = nullptr;  // set while Prefetch looks for misses
    std::size_t plannedBytes_ = 0;              // what the frame being planned draws
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    std::size_t frameBytes_ = 0;
    std::size_t lastFrameBytes_ = 0;
    std::size_t peakFrameBytes_ = 0;
    std::size_t assembled_ = 0;
    // The unbroken run of frames each baking candidate (raster and tint, or nine-slice layout)
    // was drawn on.
    struct Run {
        std::int64_t first = 0;
        std::int64_t last = 0;
    };
    std::unordered_map<std::string, Run> tintSeen_;
    OnceLog log_;
};

}  // namespace cauldron::sdl
