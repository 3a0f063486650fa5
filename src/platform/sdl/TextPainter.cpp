/*
 * Draws rich-text labels by laying the text out, placing the block in its box and copying one
 * texture per visible run of a style. Draw asks Layout for a layout that fits, and Layout tries
 * sizes through LayoutAt; Draw then calls Render for each segment, first for the outline and then
 * for the fill. Layouts, fitted sizes and textures are cached under string keys, so a label that
 * stays the same from frame to frame mostly costs lookups and copies.
 */
#include "platform/sdl/TextPainter.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/sdl/ClipScope.h"

namespace cauldron::sdl {

namespace {

// Layouts are small; this many covers every label of several screens.
constexpr std::size_t kLayoutCount = 512;
// A text too large for its box shrinks by this factor a step, to at most this share of its size.
constexpr float kFitStep = 0.92f;
constexpr float kSmallestFit = 0.5f;

// 0 is left, 1 centre and 2 the remaining, right-hand values, as Place expects them.
int Horizontal(TextAlignment a) {
    switch (a) {
        case TextAlignment::TopLeft:
        case TextAlignment::Left:
        case TextAlignment::BottomLeft:
            return 0;
        case TextAlignment::Top:
        case TextAlignment::Center:
        case TextAlignment::Bottom:
            return 1;
        default:
            return 2;
    }
}

// The same numbering downwards: 0 top, 1 middle, 2 bottom.
int Vertical(TextAlignment a) {
    switch (a) {
        case TextAlignment::TopLeft:
        case TextAlignment::Top:
        case TextAlignment::TopRight:
            return 0;
        case TextAlignment::Left:
        case TextAlignment::Center:
        case TextAlignment::Right:
            return 1;
        default:
            return 2;
    }
}

// Where a block of `size` starts inside [start, start + room) for an alignment 0, 1 or 2.
int Place(float start, float room, int size, int alignment) {
    // A block larger than its room is not clamped. With start 10, room 100 and size 120, alignment
    // 0 starts at 10, 1 at 0 and 2 at -10, so the excess falls after, on both sides or before.
    if (alignment == 0)
        return static_cast<int>(std::lround(start));
    if (alignment == 1)
        return static_cast<int>(std::lround(start + (room - size) * 0.5f));
    return static_cast<int>(std::lround(start + room - size));
}

// Hundredths as a whole number for cache keys: 36.0 and 36.004 both give "3600", so tiny float
// differences share an entry.
std::string Number(float v) {
    return std::to_string(std::lround(v * 100.0f));
}

}  // namespace

// Layouts and fitted sizes are inserted at cost 1, so their limit counts entries; textures are
// charged in bytes against the given budget.
TextPainter::TextPainter(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t textureBudgetBytes)
    : renderer_(renderer),
      fonts_(fonts),
      layouts_(kLayoutCount),
      fitted_(kLayoutCount),
      textures_(textureBudgetBytes) {}

TextPainter::Stats TextPainter::GetStats() const {
    Stats s;
    s.layouts = layoutCount_;
    s.renders = renderCount_;
    s.textures = textures_.Size();
    s.textureBytes = textures_.Cost();
    return s;
}

// 8% of the em size, at least one pixel: 36 gives 3, and 5 gives 0.4, raised to 1.
int TextPainter::OutlinePixels(int pixels) {
    return std::max(1, static_cast<int>(std::lround(pixels * 0.08f)));
}

const TextLayout& TextPainter::Layout(const TextDraw& draw) {
    const TextLayout& asked = LayoutAt(draw, draw.fontSize);
    // A pixel over is rounding, not overflow.
    const auto fits = [&](const TextLayout& l) {
        return static_cast<float>(l.height) <= draw.dest.h + 1.0f &&
               static_cast<float>(l.width) <= draw.dest.w + 1.0f;
    };
    // An empty box sets no limit, so the asked size stands.
    if (draw.dest.Empty() || fits(asked))
        return asked;
    std::string key = Number(draw.fontSize);
    key += draw.bold ? "|b|" : "|r|";
    key += Number(draw.dest.w);
    key += 'x';
    key += Number(draw.dest.h);
    key += '|';
    key += Number(draw.canvasScale);
    key += '|';
    key += draw.text;
    // Only the size is remembered here; the layout itself comes from LayoutAt, which builds it
    // again if it is no longer cached.
    if (const float* known = fitted_.Find(key))
        return LayoutAt(draw, *known);
    const float smallest = draw.fontSize * kSmallestFit;
    float pixels = draw.fontSize;
    const TextLayout* layout = &asked;
    // From 36 the sizes tried are 33, 30, 27, 24, 22, 20 and 18, half the start, where the loop
    // ends. Text that still overflows there is returned as it is.
    while (pixels > smallest && !fits(*layout)) {
        pixels = std::max(smallest, std::floor(pixels * kFitStep));
        layout = &LayoutAt(draw, pixels);
    }
    fitted_.Insert(key, pixels, 1);
    return *layout;
}

// Divides by draw.fontSize, which must therefore be above zero; Draw returns early otherwise. At
// 18 pixels for an asked 36 the canvas scale is halved, so explicit sizes halve as well.
const TextLayout& TextPainter::LayoutAt(const TextDraw& draw, float pixels) {
    TextLayout::Params params;
    params.pixels = pixels;
    params.bold = draw.bold;
    // Rounded down so that lines stay inside the box. A wrapping box narrower than one pixel gives
    // 0, which means no wrapping.
    params.wrapWidth = draw.wrap ? std::max(0, static_cast<int>(std::floor(draw.dest.w))) : 0;
    // Runs of a size of their own shrink with the rest.
    params.canvasScale = draw.canvasScale * (pixels / draw.fontSize);
    std::string key = Number(params.pixels);
    key += params.bold ? "|b|" : "|r|";
    key += std::to_string(params.wrapWidth);
    key += '|';
    key += Number(params.canvasScale);
    key += '|';
    key += draw.text;
    if (const TextLayout* hit = layouts_.Find(key))
        return *hit;
    ++layoutCount_;
    return layouts_.Insert(key, TextLayout::Build(draw.text, params, fonts_), 1);
}

// Gives the cached texture of one run, making it on a miss, or null when it cannot. Failures are
// not cached, so the next draw tries again.
const TextPainter::Texture* TextPainter::Render(const std::string& text, bool bold, int pixels,
                                                int outline, const Color& colour) {
    // Alpha is left out of the key: it is applied as a modulation, so fading costs no renders.
    const SDL_Color c{Color::ToByte(colour.r), Color::ToByte(colour.g), Color::ToByte(colour.b),
                      255};
    // The outline width is part of the key because the outline and the fill of one run are
    // separate textures.
    std::string key = std::to_string(pixels);
    key += bold ? 'b' : 'r';
    key += std::to_string(outline);
    key += '|';
    key += std::to_string((c.r << 16) | (c.g << 8) | c.b);
    key += '|';
    key += text;
    if (const Texture* hit = textures_.Find(key))
        return hit;
    TTF_Font* font = fonts_.Get(bold, pixels, outline);
    if (font == nullptr) {
        log_.Warn(std::string("no font to draw text with: ") + TTF_GetError());
        return nullptr;
    }
    if (text.empty())
        return nullptr;  // SDL_ttf answers "" with an error, not a surface
    ++renderCount_;
    SurfacePtr surface(TTF_RenderUTF8_Blended(font, text.c_str(), c));
    if (!surface) {
        log_.Warn(std::string("cannot render text: ") + TTF_GetError());
        return nullptr;
    }
    Texture tex;
    tex.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!tex.texture)
        return nullptr;
    SDL_SetTextureBlendMode(tex.texture.get(), SDL_BLENDMODE_BLEND);
    tex.w = surface->w;
    tex.h = surface->h;
    // Charged at four bytes a pixel, plus the key.
    const std::size_t bytes = static_cast<std::size_t>(tex.w) * static_cast<std::size_t>(tex.h) * 4;
    return &textures_.Insert(key, std::move(tex), bytes + key.size());
}

void TextPainter::Draw(const TextDraw& draw) {
    // Only a count of exactly 0 hides the text; a negative count means all of it.
    if (draw.text.empty() || draw.color.a <= 0.0f || draw.visibleCharacters == 0)
        return;
    if (draw.fontSize <= 0.0f)
        return;
    ClipScope scope(renderer_, draw.clip);
    // Leaves before any layout or rendering is spent on a label that is clipped away.
    if (!scope.Visible())
        return;
    const TextLayout& layout = Layout(draw);
    const int visible = draw.visibleCharacters < 0 ? INT_MAX : draw.visibleCharacters;
    const int horizontal = Horizontal(draw.alignment);
    const int top = Place(draw.dest.y, draw.dest.h, layout.height, Vertical(draw.alignment));
    const bool outlined = draw.outline.a > 0.0f;

    for (const TextLayout::Segment& s : layout.segments) {
        // Stopping here relies on segments being in the order of their first characters.
        if (s.firstChar >= visible)
            break;
        if (!s.ink)
            continue;
        // With firstChar 10, 8 characters and 14 visible, the first 4 are kept. At least one is
        // always left at this point, so an empty partial can stand for the whole segment. Each cut
        // length is a texture of its own.
        const std::string partial = s.firstChar + s.chars <= visible
                                        ? std::string()
                                        : TextLayout::Prefix(s.text, visible - s.firstChar);
        const std::string& text = partial.empty() ? s.text : partial;
        // A segment with ink may still begin with spaces, and the cut may have kept nothing else.
        if (text.find_first_not_of(' ') == std::string::npos)
            continue;

        const TextLayout::Line& line = layout.lines[static_cast<std::size_t>(s.line)];
        // Aligned by the full line's width, not the visible part's, so a line being typed out does
        // not shift.
        const int x = Place(draw.dest.x, draw.dest.w, line.width, horizontal) + s.x;
        const int y = top + s.y;
        Color fillColour = s.hasColor ? s.color : draw.color;
        // The run's own alpha and the label's multiply: 0.5 and 0.5 give 0.25.
        const float alpha = (s.hasColor ? s.color.a : 1.0f) * draw.color.a;

        // The outline goes down first so that the fill covers its middle. Its texture is larger by
        // o pixels on each side, hence the shift by o up and left.
        if (outlined) {
            const int o = OutlinePixels(s.pixels);
            if (const Texture* tex = Render(text, s.bold, s.pixels, o, draw.outline)) {
                SDL_SetTextureAlphaMod(tex->texture.get(), Color::ToByte(draw.outline.a * alpha));
                const SDL_Rect dst{x - o, y - o, tex->w, tex->h};
                SDL_RenderCopy(renderer_, tex->texture.get(), nullptr, &dst);
            }
        }
        if (const Texture* tex = Render(text, s.bold, s.pixels, 0, fillColour)) {
            // Set before every copy because the cached texture is shared and may still carry the
            // alpha of another draw.
            SDL_SetTextureAlphaMod(tex->texture.get(), Color::ToByte(alpha));
            const SDL_Rect dst{x, y, tex->w, tex->h};
            SDL_RenderCopy(renderer_, tex->texture.get(), nullptr, &dst);
        }
    }
}

}  // namespace cauldron::sdl
