#include "platform/sdl/PicturePainter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sdl/ClipScope.h"
#include "platform/sdl/PixelCompositor.h"
#include "platform/sdl/PixelSnap.h"

namespace cauldron::sdl {

namespace {

std::string SizeKey(const std::string& key, int w, int h) {
    return key + '|' + std::to_string(w) + 'x' + std::to_string(h);
}

SDL_Color ToSdl(const Color& c) {
    return SDL_Color{Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b),
                     Color::ToByte(c.a)};
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

float Round(float v) {
    return std::round(v);
}

// The part of `dest` a horizontal or vertical fill of `amount` leaves showing.
Rect FilledPart(const Rect& dest, float amount, FillMethod method, bool flipX) {
    Rect r = dest;
    if (method == FillMethod::Horizontal) {
        r.w = dest.w * amount;
        if (flipX)
            r.x = dest.x + dest.w - r.w;
    } else if (method == FillMethod::Vertical) {
        r.h = dest.h * amount;
        r.y = dest.y + dest.h - r.h;
    }
    return r;
}

// Where the sweep of a radial fill crosses the unit square's edge, at `turn` (0..1 of a full
// turn) clockwise from straight up, in texture coordinates.
SDL_FPoint RadialEdge(float turn) {
    const float a = turn * 2.0f * std::numbers::pi_v<float>;
    const float dx = std::sin(a);
    const float dy = -std::cos(a);
    const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return SDL_FPoint{0.5f + dx * t, 0.5f + dy * t};
}

// Where a nine-sliced draw's rows and columns of pieces start and end, in whole output pixels.
struct NineLayout {
    std::array<float, 4> dx;
    std::array<float, 4> dy;
};

NineLayout LayoutOf(const PictureDraw& draw) {
    // A dest smaller than two corners shrinks the corners rather than overlapping them.
    const float edge = std::min({draw.slice, draw.dest.w * 0.5f, draw.dest.h * 0.5f});
    const Rect& d = draw.dest;
    return NineLayout{{Round(d.x), Round(d.x + edge), Round(d.x + d.w - edge), Round(d.x + d.w)},
                      {Round(d.y), Round(d.y + edge), Round(d.y + d.h - edge), Round(d.y + d.h)}};
}

// The cache key of a raster's pieces laid out whole: offsets from the layout's corner, so the
// same layout anywhere on screen is one copy.
std::string LayoutKey(const std::string& rasterKey, const NineLayout& layout, bool flipX) {
    std::string key = rasterKey;
    key += "|nine";
    for (const auto* side : {&layout.dx, &layout.dy}) {
        for (std::size_t i = 1; i < 4; ++i) {
            key += ',';
            key += std::to_string(static_cast<int>((*side)[i] - (*side)[0]));
        }
    }
    if (flipX)
        key += ",flipped";
    return key;
}

std::string SliceKey(const Picture& picture, int rasterWidth) {
    return picture.key + "|slice" + std::to_string(rasterWidth);
}

PixelBuffer View(SDL_Surface* surface) {
    return PixelBuffer{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
                       surface->pitch};
}

}  // namespace

PicturePainter::PicturePainter(SDL_Renderer* renderer, std::filesystem::path spritesFolder,
                               std::size_t textureBudgetBytes, SDL_Surface* bitmap,
                               RasterDiskCache* disk)
    : renderer_(renderer),
      bitmap_(bitmap != nullptr && bitmap->format->format == SDL_PIXELFORMAT_ARGB8888 ? bitmap
                                                                                      : nullptr),
      svgs_(std::move(spritesFolder)),
      disk_(disk),
      ceiling_(textureBudgetBytes),
      textures_(textureBudgetBytes) {}

std::string PicturePainter::DiskKey(const std::string& svg, int w, int h, int width) const {
    if (disk_ == nullptr)
        return {};
    // A nine-sliced raster is about as tall as it is wide.
    const long long pixels =
        width > 0 ? static_cast<long long>(width) * width : static_cast<long long>(w) * h;
    if (pixels < RasterDiskCache::kLeastPixels)
        return {};
    return width > 0 ? RasterDiskCache::Key(svg, width, 0) : RasterDiskCache::Key(svg, w, h);
}

SurfacePtr PicturePainter::Rasterise(const Picture& picture, int w, int h, int width,
                                     std::string& keep) {
    std::string diskKey;
    if (disk_ != nullptr) {
        if (const std::string* svg = svgs_.Source(picture))
            diskKey = DiskKey(*svg, w, h, width);
    }
    if (!diskKey.empty()) {
        if (SurfacePtr kept = disk_->Load(diskKey)) {
            ++diskReads_;
            if (width == 0 && kept->h > 0)
                svgs_.LearnAspect(picture, static_cast<float>(kept->w) / kept->h);
            return kept;
        }
    }
    SurfacePtr surface =
        width > 0 ? svgs_.RasterizeWidth(picture, width) : svgs_.RasterizeCovering(picture, w, h);
    if (surface)
        keep = std::move(diskKey);
    return surface;
}

PicturePainter::Stats PicturePainter::GetStats() const {
    Stats s;
    s.rasterizations = rasterizations_;
    s.banded = banded_;
    s.textures = textures_.Size();
    s.textureBytes = textures_.Cost();
    s.missingDraws = missingDraws_;
    s.tintBakes = tintBakes_;
    s.rasterSeconds = rasterSeconds_;
    s.diskReads = diskReads_;
    s.frameBytes = lastFrameBytes_;
    s.peakFrameBytes = peakFrameBytes_;
    s.budgetBytes = textures_.Capacity();
    s.assembled = assembled_;
    return s;
}

void PicturePainter::NextFrame() {
    sizes_.NextFrame();
    ++frame_;
    lastFrameBytes_ = frameBytes_;
    peakFrameBytes_ = std::max(peakFrameBytes_, frameBytes_);
    frameBytes_ = 0;
    Fit(lastFrameBytes_);
    // Fading particles leave a tint a frame behind them; forget those now and then.
    if (frame_ % 30 == 0)
        std::erase_if(tintSeen_, [&](const auto& item) { return item.second.last < frame_ - 1; });
}

void PicturePainter::Fit(std::size_t bytes) {
    if (bytes > textures_.Capacity() / 20 * 17 && textures_.Capacity() < ceiling_)
        textures_.SetCapacity(std::min(ceiling_, bytes / 4 * 5));
}

const PicturePainter::Texture* PicturePainter::Planned(const Texture* tex) {
    if (planning_ != nullptr && tex->plannedOn != frame_) {
        tex->plannedOn = frame_;
        plannedBytes_ += static_cast<std::size_t>(tex->w) * static_cast<std::size_t>(tex->h) * 4;
    }
    return tex;
}

const PicturePainter::Texture* PicturePainter::Used(const Texture* tex) {
    if (tex != nullptr && tex->drawnOn != frame_) {
        tex->drawnOn = frame_;
        frameBytes_ += static_cast<std::size_t>(tex->w) * static_cast<std::size_t>(tex->h) * 4;
    }
    return tex;
}

std::string PicturePainter::BakedKey(const std::string& rasterKey, const PictureDraw& draw) const {
    if (!direct_)
        return {};
    const SDL_Color c = ToSdl(draw.tint);
    if (c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255)
        return {};
    std::string key = rasterKey;
    key += "|tint";
    key += std::to_string((static_cast<std::uint32_t>(c.r) << 24) | (c.g << 16) | (c.b << 8) | c.a);
    return key;
}

const PicturePainter::Texture* PicturePainter::Baked(const Texture& tex, const PictureDraw& draw) {
    if (tex.premultiplied || !tex.pixels)
        return &tex;
    const std::string key = BakedKey(tex.key, draw);
    if (key.empty())
        return &tex;
    if (const Texture* hit = textures_.Find(key))
        return hit;
    Run& run = tintSeen_[key];
    if (run.last < frame_ - 1)
        run.first = frame_;
    run.last = frame_;
    if (frame_ - run.first < kBakeFrames)
        return &tex;
    tintSeen_.erase(key);
    const SDL_Color c = ToSdl(draw.tint);
    SurfacePtr copy(SDL_CreateRGBSurfaceWithFormat(0, tex.w, tex.h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!copy)
        return &tex;
    PixelCompositor::Premultiply(View(tex.pixels.get()), View(copy.get()), c.r, c.g, c.b, c.a);
    Texture baked;
    baked.w = tex.w;
    baked.h = tex.h;
    baked.opaque = tex.opaque && c.a == 255;
    baked.round = tex.round;
    baked.clear = tex.clear;
    baked.premultiplied = true;
    baked.key = key;
    baked.pixels = std::move(copy);
    ++tintBakes_;
    const std::size_t bytes = static_cast<std::size_t>(tex.w) * static_cast<std::size_t>(tex.h) * 4;
    const std::string source = tex.key;
    // The source raster may be evicted by this; only the baked copy is used from here on, and
    // the source is the first to go should room be needed.
    const Texture* stored = &textures_.Insert(key, std::move(baked), bytes);
    textures_.Demote(source);
    return stored;
}

void PicturePainter::SetOutputSize(int width, int height) {
    outputWidth_ = width;
    outputHeight_ = height;
}

bool PicturePainter::Offscreen(const PictureDraw& draw) const {
    if (outputWidth_ <= 0 || outputHeight_ <= 0)
        return false;
    Rect area = draw.dest;
    if (draw.rotationDegrees != 0.0f || draw.wave.amplitude != 0.0f) {
        // Turned about its centre it stays within half its diagonal; a wave lifts columns by
        // its amplitude times the width.
        const float grow = std::max(area.w, area.h) * (1.0f + std::fabs(draw.wave.amplitude));
        area = Rect{area.x - grow, area.y - grow, area.w + 2.0f * grow, area.h + 2.0f * grow};
    }
    Rect shown{0.0f, 0.0f, static_cast<float>(outputWidth_), static_cast<float>(outputHeight_)};
    if (!draw.clip.Empty())
        shown = shown.Intersect(draw.clip);
    return area.Intersect(shown).Empty();
}

void PicturePainter::Want(const std::string& key, const Picture& picture, int w, int h, int width) {
    for (const Request& r : *planning_) {
        if (r.key == key)
            return;
    }
    plannedBytes_ += static_cast<std::size_t>(width > 0 ? width : w) *
                     static_cast<std::size_t>(width > 0 ? width : h) * 4;
    Request r;
    r.key = key;
    r.picture = picture;
    r.w = w;
    r.h = h;
    r.width = width;
    planning_->push_back(std::move(r));
}

void PicturePainter::Plan(const PictureDraw& draw) {
    if (draw.picture.empty() || draw.dest.Empty() || draw.tint.a <= 0.0f)
        return;
    const float fill = std::clamp(draw.fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f || Offscreen(draw))
        return;
    if (draw.slice > 0.0f && draw.sliceSource > 0.0f) {
        const float share = std::min(draw.sliceSource, 0.5f);
        const int width =
            std::clamp(static_cast<int>(std::lround(draw.slice / share)), 1, kMaxRasterSide);
        Sliced(draw.picture, width, draw);
        return;
    }
    const SDL_Rect px = PixelSnap::ToPixels(draw.dest);
    if (px.w <= 0 || px.h <= 0)
        return;
    const bool radial = fill < 1.0f && draw.fillMethod == FillMethod::Radial;
    Covering(draw.picture, std::min(px.w, kMaxRasterSide), std::min(px.h, kMaxRasterSide),
             radial ? nullptr : &draw);
}

std::size_t PicturePainter::Threads(std::size_t jobs) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    constexpr std::size_t kMostThreads = 1;  // a page without shared memory has no threads
#else
    // The backdrop at 1080x1920 in twelve bands is ready 8 ms sooner than in eight (on 15
    // cores); a smaller screen's frame has too little to share for more than eight to matter.
    constexpr std::size_t kMostThreads = 12;
#endif
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min({cores, kMostThreads, jobs});
}

long long PicturePainter::Pixels(const Request& r) {
    return r.width > 0 ? static_cast<long long>(r.width) * r.width
                       : static_cast<long long>(r.w) * r.h;
}

void PicturePainter::RasterizeAll(std::vector<Request>& plan, const RasterDiskCache* disk) {
    const std::size_t most = Threads(std::numeric_limits<std::size_t>::max());
    // A large raster not kept on disk is made in bands, so that the backdrop, several times
    // the work of everything else on the first frame, is spread over the threads too.
    struct Job {
        Request* request;
        int band;  // -1: the whole raster
        long long pixels;
    };
    std::vector<Job> jobs;
    for (Request& r : plan) {
        const bool kept = !r.diskKey.empty() && disk->Has(r.diskKey);
        const int count =
            kept || r.svg.empty() ? 1 : SvgBands::CountFor(Pixels(r), static_cast<int>(most));
        if (count > 1) {
            r.bands = r.width > 0 ? SvgBands::Plan(r.svg, r.width, 0, count)
                                  : SvgBands::PlanCovering(r.svg, r.aspect, r.w, r.h, count);
        }
        if (r.bands) {
            r.surface = SvgBands::Uncleared(r.bands->Width(), r.bands->Height());
            // The disk's copy is made by the bands too, so that the frame does not wait for it.
            if (r.surface && !r.diskKey.empty())
                r.copy = SvgBands::Uncleared(r.bands->Width(), r.bands->Height());
            if (r.surface) {
                r.fresh = true;
                r.bandsMade = std::make_unique<std::atomic<int>>(0);
                const long long share = Pixels(r) / r.bands->Count();
                for (int b = 0; b < r.bands->Count(); ++b)
                    jobs.push_back(Job{&r, b, share});
                continue;
            }
            r.bands.reset();
        }
        jobs.push_back(Job{&r, -1, Pixels(r)});
    }
    // The largest first, so that no thread starts the longest job last.
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const Job& a, const Job& b) { return a.pixels > b.pixels; });
    std::atomic<std::size_t> next{0};
    auto work = [&jobs, &next, disk] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            Request& r = *jobs[i].request;
            if (jobs[i].band >= 0) {
                if (r.bands->Render(jobs[i].band, *r.surface)) {
                    ++*r.bandsMade;
                    if (r.copy) {
                        const int top = r.bands->Top(jobs[i].band);
                        const int rows = r.bands->Top(jobs[i].band + 1) - top;
                        SDL_ConvertPixels(r.surface->w, rows, SDL_PIXELFORMAT_ARGB8888,
                                          static_cast<char*>(r.surface->pixels) +
                                              static_cast<std::ptrdiff_t>(top) * r.surface->pitch,
                                          r.surface->pitch, SDL_PIXELFORMAT_ARGB8888,
                                          static_cast<char*>(r.copy->pixels) +
                                              static_cast<std::ptrdiff_t>(top) * r.copy->pitch,
                                          r.copy->pitch);
                    }
                }
                continue;
            }
            if (!r.diskKey.empty())
                r.surface = disk->Load(r.diskKey);
            if (r.surface)
                continue;
            r.surface = r.width > 0 ? SvgLibrary::Rasterize(r.svg, r.width, 0)
                                    : SvgLibrary::RasterizeCovering(r.svg, r.aspect, r.w, r.h);
            r.fresh = true;
            // In the painter's format here, so that no raster lies waiting in both at once.
            if (r.surface && r.surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
                r.surface.reset(
                    SDL_ConvertSurfaceFormat(r.surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
            }
            if (r.surface && !r.diskKey.empty())
                r.copy.reset(SDL_DuplicateSurface(r.surface.get()));
        }
    };
    const std::size_t threads = Threads(jobs.size());
    std::vector<std::thread> helpers;
    try {
        for (std::size_t t = 1; t < threads; ++t)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No threads to be had (a browser without them): this one does the rest alone.
    }
    work();
    for (std::thread& t : helpers)
        t.join();
    for (Request& r : plan) {
        // A band that failed leaves a hole: the picture is rasterised whole when drawn.
        if (r.bands && *r.bandsMade != r.bands->Count())
            r.surface.reset();
    }
}

void PicturePainter::Prefetch(const std::vector<const PictureDraw*>& draws) {
    direct_ = bitmap_ != nullptr && SDL_GetRenderTarget(renderer_) == nullptr;
    std::vector<Request> plan;
    planning_ = &plan;
    plannedBytes_ = 0;
    for (const PictureDraw* draw : draws)
        Plan(*draw);
    planning_ = nullptr;
    // Room first, so that storing the frame's new rasters does not push out those it draws,
    // and so that they never sit beside a full cache of rasters that are about to go.
    Fit(plannedBytes_);
    std::size_t incoming = 0;
    for (const Request& r : plan) {
        incoming += static_cast<std::size_t>(r.width > 0 ? r.width : r.w) *
                    static_cast<std::size_t>(r.width > 0 ? r.width : r.h) * 4;
    }
    textures_.MakeRoom(incoming);
    // A single new picture is as quick drawn in its turn, unless it is worth banding.
    const int most = static_cast<int>(Threads(std::numeric_limits<std::size_t>::max()));
    if (plan.empty() || (plan.size() == 1 && SvgBands::CountFor(Pixels(plan[0]), most) < 2))
        return;
    for (Request& r : plan) {
        if (const std::string* svg = svgs_.Source(r.picture)) {
            r.svg = *svg;
            r.diskKey = DiskKey(r.svg, r.w, r.h, r.width);
        }
        r.aspect = svgs_.Aspect(r.picture);
    }
    const auto start = std::chrono::steady_clock::now();
    RasterizeAll(plan, disk_);
    for (Request& r : plan) {
        if (!r.surface)
            continue;  // drawn in turn, where its failure is logged and shown
        if (r.width == 0 && r.surface->h > 0)
            svgs_.LearnAspect(r.picture, static_cast<float>(r.surface->w) / r.surface->h);
        if (!r.fresh)
            ++diskReads_;
        if (r.bands)
            ++banded_;
        Store(r.key, std::move(r.surface), r.fresh ? r.diskKey : std::string(), std::move(r.copy));
    }
    rasterSeconds_ += SecondsSince(start);
}

void PicturePainter::Draw(const PictureDraw& draw) {
    if (draw.picture.empty() || draw.dest.Empty() || draw.tint.a <= 0.0f)
        return;
    const float fill = std::clamp(draw.fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f || Offscreen(draw))
        return;
    const bool sliced = draw.slice > 0.0f && draw.sliceSource > 0.0f;

    Rect clip = draw.clip;
    if (sliced && fill < 1.0f && draw.fillMethod != FillMethod::Radial) {
        // Nine pieces cannot each be cut by the fill; clipping to the filled part does it.
        const Rect part = FilledPart(draw.dest, fill, draw.fillMethod, draw.flipX);
        clip = clip.Empty() ? part : clip.Intersect(part);
        if (clip.Empty())
            return;
    }
    ClipScope scope(renderer_, clip);
    if (!scope.Visible())
        return;
    // A capture draws the frame again into a texture of the renderer's: that goes through the
    // renderer, since only the bitmap's own pixels are at hand here.
    direct_ = bitmap_ != nullptr && SDL_GetRenderTarget(renderer_) == nullptr;
    clip_ = clip.Empty() ? SDL_Rect{0, 0, 0, 0} : PixelSnap::ToPixels(clip);
    if (direct_) {
        // Whatever the renderer was asked to draw before must be on the bitmap first.
        SDL_RenderFlush(renderer_);
    }

    if (sliced) {
        // Rasterise where the border is exactly `slice` pixels, so the corners are copied 1:1.
        const float share = std::min(draw.sliceSource, 0.5f);
        const int width =
            std::clamp(static_cast<int>(std::lround(draw.slice / share)), 1, kMaxRasterSide);
        if (const Texture* whole = LaidOut(draw, width)) {
            DrawLaidOut(draw, *whole);
            return;
        }
        const Texture* tex = Sliced(draw.picture, width, draw);
        if (tex == nullptr) {
            DrawChecker(draw);
            return;
        }
        tex = Baked(*tex, draw);
        if (fill < 1.0f && draw.fillMethod == FillMethod::Radial) {
            log_.Warn("radial fill of a nine-sliced picture is drawn whole: " + draw.picture.key);
        }
        // Counted as drawn there: the pieces' raster, or the layout made of them.
        DrawNineSlice(draw, *tex);
        return;
    }

    const SDL_Rect px = PixelSnap::ToPixels(draw.dest);
    if (px.w <= 0 || px.h <= 0)
        return;
    const bool radial = fill < 1.0f && draw.fillMethod == FillMethod::Radial;
    const Texture* tex = Covering(draw.picture, std::min(px.w, kMaxRasterSide),
                                  std::min(px.h, kMaxRasterSide), radial ? nullptr : &draw);
    if (tex == nullptr) {
        DrawChecker(draw);
        return;
    }
    if (radial) {
        DrawRadial(draw, *Used(tex));
    } else {
        DrawWhole(draw, *Used(Baked(*tex, draw)));
    }
}

bool PicturePainter::Hides(const PictureDraw& draw, int width, int height) {
    if (bitmap_ == nullptr || draw.picture.empty() || !draw.clip.Empty())
        return false;
    if ((draw.slice > 0.0f && draw.sliceSource > 0.0f) || draw.fillAmount < 1.0f)
        return false;
    if (draw.rotationDegrees != 0.0f || draw.blend != BlendMode::Alpha ||
        Color::ToByte(draw.tint.a) != 255) {
        return false;
    }
    const SDL_Rect px = PixelSnap::ToPixels(draw.dest);
    if (px.x > 0 || px.y > 0 || px.x + px.w < width || px.y + px.h < height)
        return false;
    const Texture* tex = Covering(draw.picture, std::min(px.w, kMaxRasterSide),
                                  std::min(px.h, kMaxRasterSide), nullptr);
    return tex != nullptr && tex->opaque;
}

const PicturePainter::Texture* PicturePainter::Covering(const Picture& picture, int w, int h,
                                                        const PictureDraw* draw) {
    const RasterSizePolicy::Size wanted{w, h};
    std::string key = SizeKey(picture.key, w, h);
    const bool exact = textures_.Contains(key);
    const RasterSizePolicy::Size size = sizes_.Choose(picture.key, wanted, exact);
    if (!exact && size != wanted)
        key = SizeKey(picture.key, size.w, size.h);
    if (draw != nullptr) {
        if (const std::string baked = BakedKey(key, *draw); !baked.empty()) {
            if (const Texture* hit = textures_.Find(baked))
                return Planned(hit);
        }
    }
    if (const Texture* hit = textures_.Find(key))
        return Planned(hit);
    if (planning_ != nullptr) {
        Want(key, picture, size.w, size.h, 0);
        return nullptr;
    }
    const auto start = std::chrono::steady_clock::now();
    std::string keep;
    SurfacePtr surface = Rasterise(picture, size.w, size.h, 0, keep);
    const Texture* stored = surface ? Store(key, std::move(surface), keep) : nullptr;
    rasterSeconds_ += SecondsSince(start);
    return stored;
}

const PicturePainter::Texture* PicturePainter::Sliced(const Picture& picture, int rasterWidth,
                                                      const PictureDraw& draw) {
    const std::string key = SliceKey(picture, rasterWidth);
    if (const std::string baked = BakedKey(key, draw); !baked.empty()) {
        if (const Texture* hit = textures_.Find(baked))
            return Planned(hit);
    }
    if (const Texture* hit = textures_.Find(key))
        return Planned(hit);
    if (planning_ != nullptr) {
        Want(key, picture, 0, 0, rasterWidth);
        return nullptr;
    }
    const auto start = std::chrono::steady_clock::now();
    std::string keep;
    SurfacePtr surface = Rasterise(picture, 0, 0, rasterWidth, keep);
    const Texture* stored = surface ? Store(key, std::move(surface), keep) : nullptr;
    rasterSeconds_ += SecondsSince(start);
    return stored;
}

const PicturePainter::Texture* PicturePainter::Store(const std::string& key, SurfacePtr surface,
                                                     const std::string& keep, SurfacePtr copy) {
    ++rasterizations_;
    // A raster read back from disk is in the painter's format already: no second copy of it.
    SurfacePtr argb =
        surface->format->format == SDL_PIXELFORMAT_ARGB8888
            ? std::move(surface)
            : SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    surface.reset();
    if (!argb) {
        log_.Warn("cannot convert the raster of " + key + ": " + SDL_GetError());
        return nullptr;
    }
    if (!keep.empty() && copy && copy->w == argb->w && copy->h == argb->h)
        disk_->Keep(keep, std::move(copy));
    else if (!keep.empty())
        disk_->Save(keep, *argb);
    Texture tex;
    tex.w = argb->w;
    tex.h = argb->h;
    tex.opaque = PixelCompositor::Opaque(View(argb.get()));
    tex.round = PixelCompositor::Round(View(argb.get()));
    tex.clear = PixelCompositor::ClearMargins(View(argb.get()));
    tex.key = key;
    if (bitmap_ != nullptr) {
        tex.pixels = std::move(argb);
    } else {
        tex.texture.reset(SDL_CreateTextureFromSurface(renderer_, argb.get()));
        if (!tex.texture) {
            log_.Warn("cannot make a texture for " + key + ": " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(tex.texture.get(), SDL_ScaleModeLinear);
    }
    const std::size_t bytes = static_cast<std::size_t>(tex.w) * static_cast<std::size_t>(tex.h) * 4;
    return &textures_.Insert(key, std::move(tex), bytes);
}

SDL_Texture* PicturePainter::TextureOf(const Texture& tex) {
    if (tex.texture)
        return tex.texture.get();
    scratch_.reset(SDL_CreateTextureFromSurface(renderer_, tex.pixels.get()));
    if (scratch_)
        SDL_SetTextureScaleMode(scratch_.get(), SDL_ScaleModeLinear);
    return scratch_.get();
}

void PicturePainter::Prepare(const PictureDraw& draw, const Texture& tex,
                             SDL_Texture* texture) const {
    const SDL_Color c = ToSdl(draw.tint);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // Covering a picture with no see-through pixel is a plain copy, much the cheaper blit.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (draw.blend == BlendMode::Additive) {
        mode = SDL_BLENDMODE_ADD;
    } else if (tex.opaque && c.a == 255) {
        mode = SDL_BLENDMODE_NONE;
    }
    SDL_SetTextureBlendMode(texture, mode);
}

PixelCompositor::Blit PicturePainter::DirectBlit(const PictureDraw& draw, const Texture& tex,
                                                 const SDL_Rect& src, const SDL_FRect& dst,
                                                 float degrees, SDL_FPoint pivot) const {
    const SDL_Color c = ToSdl(draw.tint);
    PixelCompositor::Blit blit;
    blit.source = PixelRect{src.x, src.y, src.w, src.h};
    blit.x = dst.x;
    blit.y = dst.y;
    blit.w = dst.w;
    blit.h = dst.h;
    blit.degrees = degrees;
    blit.pivotX = pivot.x;
    blit.pivotY = pivot.y;
    blit.flipX = draw.flipX;
    blit.r = c.r;
    blit.g = c.g;
    blit.b = c.b;
    blit.a = c.a;
    blit.additive = draw.blend == BlendMode::Additive;
    blit.opaque = tex.opaque;
    blit.premultiplied = tex.premultiplied;
    const PixelRect content{tex.clear.left, tex.clear.top, tex.w - tex.clear.left - tex.clear.right,
                            tex.h - tex.clear.top - tex.clear.bottom};
    return PixelCompositor::Trimmed(blit, content);
}

void PicturePainter::Piece(const PictureDraw& draw, const Texture& tex, const SDL_Rect& src,
                           const SDL_FRect& dst, float degrees, SDL_FPoint pivot) {
    if (direct_) {
        const PixelCompositor::Blit blit = DirectBlit(draw, tex, src, dst, degrees, pivot);
        if (SDL_MUSTLOCK(bitmap_) && SDL_LockSurface(bitmap_) != 0)
            return;
        PixelCompositor::Draw(View(bitmap_), PixelRect{clip_.x, clip_.y, clip_.w, clip_.h},
                              View(tex.pixels.get()), blit);
        if (SDL_MUSTLOCK(bitmap_))
            SDL_UnlockSurface(bitmap_);
        return;
    }
    SDL_Texture* texture = TextureOf(tex);
    if (texture == nullptr)
        return;
    Prepare(draw, tex, texture);
    if (degrees == 0.0f && !draw.flipX) {
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
        return;
    }
    const SDL_FPoint centre{pivot.x - dst.x, pivot.y - dst.y};
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, degrees, &centre,
                      draw.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void PicturePainter::DrawWhole(const PictureDraw& draw, const Texture& tex) {
    const SDL_FRect dst = PixelSnap::ToFloatPixels(draw.dest);
    const float fill = std::clamp(draw.fillAmount, 0.0f, 1.0f);
    SDL_Rect src{0, 0, tex.w, tex.h};
    SDL_FRect part = dst;
    if (fill >= 1.0f) {
        // A raster keeps the picture's aspect, so it may overshoot the dest by a pixel or two.
        // Where the overshoot is clear pixels, leaving them out copies the rest one to one,
        // sharper and much cheaper than squeezing it all by a pixel.
        const int extraW = tex.w - static_cast<int>(dst.w);
        const int extraH = tex.h - static_cast<int>(dst.h);
        constexpr int kMostExtra = 2;
        if (extraW >= 0 && extraH >= 0 && extraW + extraH > 0 && extraW <= kMostExtra &&
            extraH <= kMostExtra && extraW <= tex.clear.left + tex.clear.right &&
            extraH <= tex.clear.top + tex.clear.bottom) {
            const int left = std::clamp(extraW / 2, extraW - tex.clear.right, tex.clear.left);
            const int top = std::clamp(extraH / 2, extraH - tex.clear.bottom, tex.clear.top);
            src = SDL_Rect{left, top, tex.w - extraW, tex.h - extraH};
        }
    } else {
        // Cut source and dest at the same share, rounded to whole source pixels so that the
        // two cuts agree.
        if (draw.fillMethod == FillMethod::Horizontal) {
            src.w = static_cast<int>(std::lround(tex.w * fill));
            part.w = Round(dst.w * static_cast<float>(src.w) / static_cast<float>(tex.w));
            if (draw.flipX)
                part.x = dst.x + dst.w - part.w;
        } else {
            src.h = static_cast<int>(std::lround(tex.h * fill));
            src.y = tex.h - src.h;
            part.h = Round(dst.h * static_cast<float>(src.h) / static_cast<float>(tex.h));
            part.y = dst.y + dst.h - part.h;
        }
        if (src.w <= 0 || src.h <= 0 || part.w <= 0.0f || part.h <= 0.0f)
            return;
    }
    if (fill >= 1.0f && draw.wave.amplitude != 0.0f && draw.rotationDegrees == 0.0f) {
        DrawWaved(draw, tex, src, dst);
        return;
    }
    // A round picture shown whole and unstretched looks the same turned: most particles are
    // soft dots, and turning is by far the dearest way to draw a picture.
    const bool unturned = tex.round && fill >= 1.0f && dst.w == dst.h;
    // Rotate about the centre of the whole picture, also when only a part of it is drawn.
    Piece(draw, tex, src, part, unturned ? 0.0f : draw.rotationDegrees,
          SDL_FPoint{dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f});
}

void PicturePainter::DrawWaved(const PictureDraw& draw, const Texture& tex, const SDL_Rect& src,
                               const SDL_FRect& dst) {
    // The picture goes down in narrow upright strips, each moved by the wave at its middle: the
    // same few lines serve the bitmap and a window's renderer, and at a strip or two of pixels
    // the steps are finer than the eye follows.
    constexpr float kStripPixels = 2.0f;
    const int strips = std::clamp(static_cast<int>(std::ceil(dst.w / kStripPixels)), 1, src.w);
    const WaveDistortion& wave = draw.wave;
    const float lift = wave.amplitude * dst.w;
    std::vector<PixelCompositor::Blit> direct;
    for (int i = 0; i < strips; ++i) {
        // Whole source columns, split evenly; the dest follows them exactly so strips meet.
        const int x0 = src.x + i * src.w / strips;
        const int x1 = src.x + (i + 1) * src.w / strips;
        if (x1 <= x0)
            continue;
        const float left = dst.x + dst.w * static_cast<float>(x0 - src.x) / src.w;
        const float right = dst.x + dst.w * static_cast<float>(x1 - src.x) / src.w;
        const float u = (static_cast<float>(x0 + x1) * 0.5f - src.x) / src.w;
        // Output y grows downwards; a positive wave lifts the column.
        const float dy = -lift * std::sin(wave.frequency * u + wave.phase);
        const SDL_Rect part{x0, src.y, x1 - x0, src.h};
        const SDL_FRect to{left, dst.y + dy, right - left, dst.h};
        const SDL_FPoint middle{to.x + to.w * 0.5f, to.y + to.h * 0.5f};
        if (direct_) {
            direct.push_back(DirectBlit(draw, tex, part, to, 0.0f, middle));
        } else {
            Piece(draw, tex, part, to, 0.0f, middle);
        }
    }
    // On the bitmap the strips go down together, a row across all of them at a time: a strip
    // or two of pixels each is far too little work to set up on its own.
    if (direct.empty() || (SDL_MUSTLOCK(bitmap_) && SDL_LockSurface(bitmap_) != 0))
        return;
    PixelCompositor::DrawStrips(View(bitmap_), PixelRect{clip_.x, clip_.y, clip_.w, clip_.h},
                                View(tex.pixels.get()), direct);
    if (SDL_MUSTLOCK(bitmap_))
        SDL_UnlockSurface(bitmap_);
}

void PicturePainter::DrawRadial(const PictureDraw& draw, const Texture& tex) {
    const float fill = std::clamp(draw.fillAmount, 0.0f, 1.0f);
    // The sweep's outline in texture coordinates: from the top centre clockwise through the
    // corners it passes, ending where the fill amount points.
    std::vector<SDL_FPoint> rim{{0.5f, 0.0f}};
    constexpr std::array<std::pair<float, SDL_FPoint>, 4> corners{{
        {0.125f, {1.0f, 0.0f}},
        {0.375f, {1.0f, 1.0f}},
        {0.625f, {0.0f, 1.0f}},
        {0.875f, {0.0f, 0.0f}},
    }};
    for (const auto& [turn, point] : corners) {
        if (turn < fill)
            rim.push_back(point);
    }
    rim.push_back(RadialEdge(fill));

    const SDL_FRect dst = PixelSnap::ToFloatPixels(draw.dest);
    const float cx = dst.x + dst.w * 0.5f;
    const float cy = dst.y + dst.h * 0.5f;
    const float a = draw.rotationDegrees * std::numbers::pi_v<float> / 180.0f;
    const float cosA = std::cos(a);
    const float sinA = std::sin(a);
    const SDL_Color colour = ToSdl(draw.tint);
    auto vertex = [&](SDL_FPoint uv) {
        // A flipped picture is a mirrored one: its sweep runs mirrored too.
        const float u = draw.flipX ? 1.0f - uv.x : uv.x;
        const float x = dst.x + u * dst.w - cx;
        const float y = dst.y + uv.y * dst.h - cy;
        return SDL_Vertex{{cx + x * cosA - y * sinA, cy + x * sinA + y * cosA}, colour, uv};
    };
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(rim.size() + 1);
    vertices.push_back(vertex({0.5f, 0.5f}));
    for (const SDL_FPoint& p : rim)
        vertices.push_back(vertex(p));
    std::vector<int> indices;
    for (std::size_t i = 1; i + 1 < vertices.size(); ++i) {
        indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    }
    // The sweep is drawn by the renderer, from a texture, also when the painter composites
    // everything else itself.
    SDL_Texture* texture = TextureOf(tex);
    if (texture == nullptr)
        return;
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(
        texture, draw.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void PicturePainter::DrawNineSlice(const PictureDraw& draw, const Texture& tex) {
    const float share = std::min(draw.sliceSource, 0.5f);
    const int border =
        std::clamp(static_cast<int>(std::lround(share * tex.w)), 0, std::min(tex.w, tex.h) / 2);
    const std::array<int, 4> sx{0, border, tex.w - border, tex.w};
    const std::array<int, 4> sy{0, border, tex.h - border, tex.h};
    const NineLayout layout = LayoutOf(draw);
    const std::array<float, 4>& dx = layout.dx;
    const std::array<float, 4>& dy = layout.dy;
    const SDL_FPoint centre{(dx[0] + dx[3]) * 0.5f, (dy[0] + dy[3]) * 0.5f};
    if (direct_ && draw.rotationDegrees == 0.0f) {
        if (const Texture* whole = Assembled(draw, tex, sx, sy)) {
            DrawLaidOut(draw, *whole);
            return;
        }
    }
    Used(&tex);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Mirrored, the left column of the dest shows the right column of the source.
            const int scol = draw.flipX ? 2 - col : col;
            const SDL_Rect src{sx[scol], sy[row], sx[scol + 1] - sx[scol], sy[row + 1] - sy[row]};
            const SDL_FRect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0.0f || dst.h <= 0.0f)
                continue;
            Piece(draw, tex, src, dst, draw.rotationDegrees, centre);
        }
    }
}

const PicturePainter::Texture* PicturePainter::LaidOut(const PictureDraw& draw, int rasterWidth) {
    if (!direct_ || draw.rotationDegrees != 0.0f)
        return nullptr;
    const NineLayout layout = LayoutOf(draw);
    const std::string raster = SliceKey(draw.picture, rasterWidth);
    // Laid out from the tint's baked copy once there is one (see Baked), else from the raster.
    if (const std::string baked = BakedKey(raster, draw); !baked.empty()) {
        if (const Texture* hit = textures_.Find(LayoutKey(baked, layout, draw.flipX)))
            return hit;
    }
    return textures_.Find(LayoutKey(raster, layout, draw.flipX));
}

void PicturePainter::DrawLaidOut(const PictureDraw& draw, const Texture& whole) {
    const NineLayout layout = LayoutOf(draw);
    // Mirrored already, piece by piece, as DrawNineSlice mirrors them.
    PictureDraw unflipped = draw;
    unflipped.flipX = false;
    const SDL_Rect src{0, 0, whole.w, whole.h};
    const SDL_FRect dst{layout.dx[0], layout.dy[0], static_cast<float>(whole.w),
                        static_cast<float>(whole.h)};
    const SDL_FPoint centre{(layout.dx[0] + layout.dx[3]) * 0.5f,
                            (layout.dy[0] + layout.dy[3]) * 0.5f};
    Piece(unflipped, *Used(&whole), src, dst, 0.0f, centre);
}

const PicturePainter::Texture* PicturePainter::Assembled(const PictureDraw& draw,
                                                         const Texture& tex,
                                                         const std::array<int, 4>& sx,
                                                         const std::array<int, 4>& sy) {
    if (!tex.pixels)
        return nullptr;
    const NineLayout layout = LayoutOf(draw);
    const std::array<float, 4>& dx = layout.dx;
    const std::array<float, 4>& dy = layout.dy;
    const int w = static_cast<int>(dx[3] - dx[0]);
    const int h = static_cast<int>(dy[3] - dy[0]);
    if (w <= 0 || h <= 0 || w > kMaxRasterSide || h > kMaxRasterSide ||
        std::int64_t{w} * h > kMaxLaidOutPixels) {
        return nullptr;
    }
    const std::string key = LayoutKey(tex.key, layout, draw.flipX);
    if (const Texture* hit = textures_.Find(key))
        return hit;
    // A layout that keeps changing (a panel growing open) is drawn in pieces until it settles,
    // as a tint is before it is baked.
    Run& run = tintSeen_[key];
    if (run.last < frame_ - 1)
        run.first = frame_;
    run.last = frame_;
    if (frame_ - run.first < kBakeFrames)
        return nullptr;
    tintSeen_.erase(key);
    SurfacePtr whole(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!whole)
        return nullptr;
    SDL_FillRect(whole.get(), nullptr, 0);
    const PixelRect content{tex.clear.left, tex.clear.top, tex.w - tex.clear.left - tex.clear.right,
                            tex.h - tex.clear.top - tex.clear.bottom};
    // Each piece exactly as Piece would draw it, moved by whole pixels: the pieces tile the
    // layout without overlapping, so copying their filtered pixels and blending the result
    // once gives the same pixels as blending each piece on its own.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int scol = draw.flipX ? 2 - col : col;
            const auto c = static_cast<std::size_t>(col);
            const auto r = static_cast<std::size_t>(row);
            const auto sc = static_cast<std::size_t>(scol);
            PixelCompositor::Blit blit;
            blit.source = PixelRect{sx[sc], sy[r], sx[sc + 1] - sx[sc], sy[r + 1] - sy[r]};
            blit.x = dx[c] - dx[0];
            blit.y = dy[r] - dy[0];
            blit.w = dx[c + 1] - dx[c];
            blit.h = dy[r + 1] - dy[r];
            if (blit.source.w <= 0 || blit.source.h <= 0 || blit.w <= 0.0f || blit.h <= 0.0f)
                continue;
            blit.flipX = draw.flipX;
            blit.replace = true;
            PixelCompositor::Draw(View(whole.get()), {}, View(tex.pixels.get()),
                                  PixelCompositor::Trimmed(blit, content));
        }
    }
    Texture laid;
    laid.w = w;
    laid.h = h;
    laid.opaque = PixelCompositor::Opaque(View(whole.get()));
    laid.clear = PixelCompositor::ClearMargins(View(whole.get()));
    laid.premultiplied = tex.premultiplied;
    laid.key = key;
    laid.pixels = std::move(whole);
    ++assembled_;
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    const std::string source = tex.key;
    // The sliced raster may be evicted by this; only the laid-out copy is used from here on, and
    // the raster is the first to go should room be needed.
    const Texture* stored = &textures_.Insert(key, std::move(laid), bytes);
    textures_.Demote(source);
    return stored;
}

void PicturePainter::DrawChecker(const PictureDraw& draw) {
    ++missingDraws_;
    if (!checker_) {
        SurfacePtr cells(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!cells)
            return;
        for (int y = 0; y < 4; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(cells->pixels) +
                                                         y * cells->pitch);
            for (int x = 0; x < 4; ++x)
                row[x] = (x + y) % 2 == 0 ? 0xffff00ffu : 0xff000000u;
        }
        checker_.reset(SDL_CreateTextureFromSurface(renderer_, cells.get()));
        if (!checker_)
            return;
        SDL_SetTextureScaleMode(checker_.get(), SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(checker_.get(), SDL_BLENDMODE_NONE);
    }
    const SDL_FRect dst = PixelSnap::ToFloatPixels(draw.dest);
    SDL_RenderCopyExF(renderer_, checker_.get(), nullptr, &dst, draw.rotationDegrees, nullptr,
                      SDL_FLIP_NONE);
}

}  // namespace cauldron::sdl
