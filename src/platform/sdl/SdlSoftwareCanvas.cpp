/*
 * Draws into a bitmap in memory by forwarding each canvas call to an inner SdlCanvas. The
 * constructor builds bitmap, renderer and inner canvas in that order, each resting on the one
 * before, and stops at the first failure with the reason kept. Without an inner canvas, drawing
 * calls do nothing and saving reports that reason.
 */
#include "platform/sdl/SdlSoftwareCanvas.h"

#include <cstdint>
#include <utility>

namespace cauldron::sdl {

SdlSoftwareCanvas::SdlSoftwareCanvas(int width, int height, SdlCanvas::Options options) {
    if (width <= 0 || height <= 0) {
        error_ = "a canvas needs a positive size";
        return;
    }
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface_) {
        error_ = SDL_GetError();
        return;
    }
    renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_) {
        error_ = SDL_GetError();
        return;
    }
    // Overrides the caller's setting, since there is no window to show the frame in.
    options.presents = false;
    canvas_ = std::make_unique<SdlCanvas>(renderer_.get(), std::move(options), surface_.get());
}

Vector2 SdlSoftwareCanvas::PixelSize() const {
    if (!surface_)
        return {};
    return {static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
}

void SdlSoftwareCanvas::Begin(Color clear) {
    if (canvas_)
        canvas_->Begin(clear);
}

void SdlSoftwareCanvas::Draw(const PictureDraw& draw) {
    if (canvas_)
        canvas_->Draw(draw);
}

void SdlSoftwareCanvas::Draw(const TextDraw& draw) {
    if (canvas_)
        canvas_->Draw(draw);
}

void SdlSoftwareCanvas::Draw(const RectDraw& draw) {
    if (canvas_)
        canvas_->Draw(draw);
}

void SdlSoftwareCanvas::End() {
    if (canvas_)
        canvas_->End();
}

bool SdlSoftwareCanvas::SavePng(const std::string& path, std::string& error) {
    if (!canvas_) {
        error = error_;
        return false;
    }
    return canvas_->SavePng(path, error);
}

std::uint32_t SdlSoftwareCanvas::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h)
        return 0;
    // The pitch counts bytes, so the row is found with a byte pointer before indexing whole
    // pixels. With a pitch of 40, pixel (3, 2) starts at byte 2 * 40 + 3 * 4 = 92.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

}  // namespace cauldron::sdl
