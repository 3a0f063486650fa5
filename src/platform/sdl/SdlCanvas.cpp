#include "platform/sdl/SdlCanvas.h"

#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/sdl/ClipScope.h"
#include "platform/sdl/PixelSnap.h"

namespace cauldron::sdl {

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, Options options, SDL_Surface* bitmap)
    : renderer_(renderer),
      bitmap_(bitmap),
      presents_(options.presents),
      present_(std::move(options.present)),
      sprites_(options.assets / "sprites"),
      pictureBudget_(options.pictureBudgetBytes),
      textBudget_(options.textBudgetBytes) {
    if (!options.rasterCache.empty())
        disk_ = std::make_unique<RasterDiskCache>(options.rasterCache);
    pictures_.emplace(renderer_, sprites_, pictureBudget_, bitmap_, disk_.get());
    text_.emplace(renderer_, fonts_, textBudget_);
}

void SdlCanvas::Rebind(SDL_Renderer* renderer, SDL_Surface* bitmap) {
    // The painters' textures belong to the old renderer: they go while it still exists.
    pictures_.reset();
    text_.reset();
    renderer_ = renderer;
    bitmap_ = bitmap;
    pictures_.emplace(renderer_, sprites_, pictureBudget_, bitmap_, disk_.get());
    text_.emplace(renderer_, fonts_, textBudget_);
    shownValid_ = false;
    budgetWidth_ = 0;
    budgetHeight_ = 0;
}

SdlCanvas::Budgets SdlCanvas::BudgetsFor(int width, int height, const Options& options) {
    constexpr std::size_t kPictureScreens = 3;
    constexpr std::size_t kLeast = std::size_t{4} << 20;
    const std::size_t screen = static_cast<std::size_t>(std::max(width, 0)) *
                               static_cast<std::size_t>(std::max(height, 0)) * 4;
    Budgets b;
    b.pictures = std::min(std::max(screen * kPictureScreens, kLeast), options.pictureBudgetBytes);
    // A label is quick to set again; half a screen holds every label of a busy panel.
    b.text = std::min(std::max(screen / 2, kLeast / 2), options.textBudgetBytes);
    return b;
}

Vector2 SdlCanvas::PixelSize() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlCanvas::Clear(Color colour) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Color::ToByte(colour.r), Color::ToByte(colour.g),
                           Color::ToByte(colour.b), 255);
    SDL_RenderClear(renderer_);
}

void SdlCanvas::Begin(Color clear) {
    pictures_->NextFrame();
    fonts_.Trim();
    current_.clear();
    clear_ = clear;
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    if (width_ != budgetWidth_ || height_ != budgetHeight_) {
        Options caps;
        caps.pictureBudgetBytes = pictureBudget_;
        caps.textBudgetBytes = textBudget_;
        const Budgets budgets = BudgetsFor(width_, height_, caps);
        pictures_->SetBudget(budgets.pictures);
        text_->SetBudget(budgets.text);
        budgetWidth_ = width_;
        budgetHeight_ = height_;
    }
    pictures_->SetOutputSize(width_, height_);
    // A software frame usually starts with the backdrop covering every pixel, and clearing a
    // bitmap costs as much as copying the backdrop; a window's clear costs next to nothing.
    clearPending_ = bitmap_ != nullptr;
    if (!clearPending_ && !presents_)
        Clear(clear);
    inFrame_ = true;
}

void SdlCanvas::SettleClear(const PictureDraw* first) {
    if (!clearPending_)
        return;
    clearPending_ = false;
    if (first == nullptr || !pictures_->Hides(*first, width_, height_))
        Clear(clear_);
}

// Commands are kept and drawn at End, when the whole frame is known: its new pictures are
// rasterised together, and a window's frame that is the one on the screen is not drawn at all.
void SdlCanvas::Draw(const PictureDraw& draw) {
    current_.emplace_back(draw);
}

void SdlCanvas::Draw(const TextDraw& draw) {
    current_.emplace_back(draw);
}

void SdlCanvas::Draw(const RectDraw& draw) {
    current_.emplace_back(draw);
}

void SdlCanvas::Prefetch() {
    std::vector<const PictureDraw*> draws;
    for (const Command& command : current_) {
        if (const auto* p = std::get_if<PictureDraw>(&command))
            draws.push_back(p);
    }
    pictures_->Prefetch(draws);
}

void SdlCanvas::Fill(const RectDraw& draw) {
    if (draw.dest.Empty() || draw.color.a <= 0.0f)
        return;
    ClipScope scope(renderer_, draw.clip);
    if (!scope.Visible())
        return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Color::ToByte(draw.color.r), Color::ToByte(draw.color.g),
                           Color::ToByte(draw.color.b), Color::ToByte(draw.color.a));
    const SDL_Rect r = PixelSnap::ToPixels(draw.dest);
    if (r.w > 0 && r.h > 0)
        SDL_RenderFillRect(renderer_, &r);
}

void SdlCanvas::Paint(const Command& command) {
    if (const auto* p = std::get_if<PictureDraw>(&command))
        pictures_->Draw(*p);
    if (const auto* t = std::get_if<TextDraw>(&command))
        text_->Draw(*t);
    if (const auto* r = std::get_if<RectDraw>(&command))
        Fill(*r);
}

void SdlCanvas::End() {
    if (!inFrame_)
        return;
    inFrame_ = false;
    if (presents_) {
        // A still screen (nothing moving, nobody touching) is not drawn again: presenting the
        // same pixels sixty times a second costs a software GL stack several cores.
        lastUnchanged_ = hasFrame_ && shownValid_ && width_ == shownWidth_ &&
                         height_ == shownHeight_ && clear_ == lastClear_ && current_ == last_;
        if (lastUnchanged_) {
            ++unchanged_;
            current_.clear();
            return;
        }
    }
    Prefetch();
    if (bitmap_ != nullptr) {
        SettleClear(current_.empty() ? nullptr : std::get_if<PictureDraw>(&current_.front()));
    } else if (presents_) {
        Clear(clear_);
    }
    for (const Command& command : current_)
        Paint(command);
    if (presents_) {
        shownValid_ = true;
        shownWidth_ = width_;
        shownHeight_ = height_;
        ++presented_;
    }
    last_.swap(current_);
    current_.clear();
    lastClear_ = clear_;
    hasFrame_ = true;
    if (presents_) {
        const auto start = std::chrono::steady_clock::now();
        if (present_) {
            present_();
        } else {
            SDL_RenderPresent(renderer_);
        }
        presentSeconds_ +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        TrimHeap();
    }
}

void SdlCanvas::TrimHeap() {
#ifdef __GLIBC__
    // Rasters and labels of a few hundred kilobytes and less live in the heap; once the caches
    // have let some go, the pages between the ones still held are free but stay counted against
    // the game until glibc is asked to hand them back (about 3 MB of a long run at 1080x1920).
    // Asked after the frame is shown, and only when the caches have changed since: a screen at
    // rest is never trimmed again.
    const PicturePainter::Stats pictures = pictures_->GetStats();
    const std::size_t churn = pictures.rasterizations + pictures.tintBakes + pictures.assembled +
                              text_->GetStats().renders;
    if (churn == trimmedChurn_)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastTrim_ < std::chrono::seconds(kTrimSeconds))
        return;
    malloc_trim(0);
    trimmedChurn_ = churn;
    lastTrim_ = now;
#endif
}

SurfacePtr SdlCanvas::Capture(std::string& error) {
    if (!hasFrame_) {
        error = "no frame has been drawn yet";
        return nullptr;
    }
    if (width_ <= 0 || height_ <= 0) {
        error = "the canvas has no pixels";
        return nullptr;
    }
    if (bitmap_ != nullptr && !inFrame_) {
        // The bitmap still holds the finished frame, exactly as it was drawn.
        SurfacePtr copy(SDL_ConvertSurfaceFormat(bitmap_, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!copy)
            error = SDL_GetError();
        return copy;
    }
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        error = SDL_GetError();
        return nullptr;
    }
    // Draw into a texture of its own so that a frame under way on the screen is not disturbed.
    TexturePtr target;
    if (SDL_RenderTargetSupported(renderer_) == SDL_TRUE) {
        target.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, width_, height_));
    }
    if (!target && inFrame_) {
        error = "this renderer cannot capture while a frame is being drawn";
        return nullptr;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (target && SDL_SetRenderTarget(renderer_, target.get()) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Clear(lastClear_);
    for (const Command& command : last_)
        Paint(command);
    const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                          surface->pixels, surface->pitch);
    if (target)
        SDL_SetRenderTarget(renderer_, previous);
    if (read != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    return surface;
}

std::optional<PixelImage> SdlCanvas::CaptureImage(std::string& error) {
    SurfacePtr frame = Capture(error);
    if (!frame)
        return std::nullopt;
    return PixelImage::FromSurface(frame.get(), error);
}

bool SdlCanvas::SavePng(const std::string& path, std::string& error) {
    SurfacePtr frame = Capture(error);
    if (!frame)
        return false;
    if (IMG_SavePNG(frame.get(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

CanvasCosts SdlCanvas::Costs() const {
    const PicturePainter::Stats pictures = pictures_->GetStats();
    CanvasCosts costs;
    costs.rasterSeconds = pictures.rasterSeconds;
    costs.rasters = pictures.rasterizations;
    costs.presentSeconds = presentSeconds_;
    return costs;
}

SdlCanvas::Stats SdlCanvas::GetStats() const {
    return Stats{pictures_->GetStats(), text_->GetStats(), presented_, unchanged_};
}

}  // namespace cauldron::sdl
