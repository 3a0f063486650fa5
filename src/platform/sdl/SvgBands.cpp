#include "platform/sdl/SvgBands.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/sdl/SdlDeleter.h"
#include "platform/sdl/SvgLibrary.h"

namespace cauldron::sdl {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct Span {
    std::size_t at = 0;
    std::size_t length = 0;
    bool found = false;
};

struct Attribute {
    std::string_view name;
    Span value;
};

// The attributes of the tag whose name ends at `i`, up to its '>' (`end` just past it).
std::optional<std::vector<Attribute>> ParseAttributes(std::string_view svg, std::size_t i,
                                                      std::size_t& end, bool& selfClosing) {
    std::vector<Attribute> out;
    while (true) {
        while (i < svg.size() && IsSpace(svg[i]))
            ++i;
        if (i >= svg.size())
            return std::nullopt;
        if (svg[i] == '>' || (svg[i] == '/' && i + 1 < svg.size() && svg[i + 1] == '>')) {
            selfClosing = svg[i] == '/';
            end = i + (selfClosing ? 2 : 1);
            return out;
        }
        const std::size_t nameAt = i;
        while (i < svg.size() && svg[i] != '=' && !IsSpace(svg[i]) && svg[i] != '>' &&
               svg[i] != '/')
            ++i;
        const std::string_view name = svg.substr(nameAt, i - nameAt);
        while (i < svg.size() && IsSpace(svg[i]))
            ++i;
        if (name.empty() || i >= svg.size() || svg[i] != '=')
            return std::nullopt;
        ++i;
        while (i < svg.size() && IsSpace(svg[i]))
            ++i;
        if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\''))
            return std::nullopt;
        const char quote = svg[i];
        const std::size_t valueAt = i + 1;
        const std::size_t close = svg.find(quote, valueAt);
        if (close == std::string_view::npos)
            return std::nullopt;
        out.push_back(Attribute{name, Span{valueAt, close - valueAt, true}});
        i = close + 1;
    }
}

// The root <svg> element's attributes this needs, where they lie in the text.
struct Root {
    Span width;
    Span height;
    Span viewBox;
    bool other = false;  // an attribute that would move or scale the picture differently
};

// Where the root element's attributes start, past a prologue and comments.
std::optional<std::size_t> RootStart(std::string_view svg) {
    std::size_t at = 0;
    while (true) {
        const std::size_t open = svg.find('<', at);
        if (open == std::string_view::npos)
            return std::nullopt;
        if (svg.compare(open, 4, "<!--") == 0) {
            const std::size_t close = svg.find("-->", open + 4);
            if (close == std::string_view::npos)
                return std::nullopt;
            at = close + 3;
            continue;
        }
        if (svg.compare(open, 4, "<svg") == 0 && open + 4 < svg.size() && IsSpace(svg[open + 4]))
            return open + 4;
        if (svg.compare(open, 2, "<?") == 0 || svg.compare(open, 2, "<!") == 0) {
            at = open + 2;
            continue;
        }
        return std::nullopt;  // some other element first: not a plain SVG file
    }
}

std::optional<Root> ParseRoot(std::string_view svg, std::size_t* rootEnd = nullptr) {
    const std::optional<std::size_t> start = RootStart(svg);
    if (!start)
        return std::nullopt;
    std::size_t end = 0;
    bool selfClosing = false;
    const auto attributes = ParseAttributes(svg, *start, end, selfClosing);
    if (!attributes || selfClosing)
        return std::nullopt;
    Root root;
    for (const Attribute& a : *attributes) {
        if (a.name == "width")
            root.width = a.value;
        else if (a.name == "height")
            root.height = a.value;
        else if (a.name == "viewBox")
            root.viewBox = a.value;
        else if (a.name == "preserveAspectRatio" || a.name == "transform" || a.name == "x" ||
                 a.name == "y" || a.name == "style")
            root.other = true;
    }
    if (rootEnd != nullptr)
        *rootEnd = end;
    return root;
}

// A plain number, or one in pixels.
std::optional<float> Number(std::string_view text) {
    const std::string value(text);
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    std::string_view rest(end, static_cast<std::size_t>(value.c_str() + value.size() - end));
    while (!rest.empty() && IsSpace(rest.back()))
        rest.remove_suffix(1);
    if (end == value.c_str() || !(rest.empty() || rest == "px") || !std::isfinite(v))
        return std::nullopt;
    return static_cast<float>(v);
}

// A length in pixels, more than 0.
std::optional<float> Pixels(std::string_view text) {
    const std::optional<float> v = Number(text);
    if (!v || *v <= 0.0f)
        return std::nullopt;
    return v;
}

// The largest value given anywhere in the text to `property` (as an attribute or in a style),
// at least `least`; nothing when one of them is not a plain number.
std::optional<float> Largest(std::string_view svg, std::string_view property, float least) {
    float most = least;
    std::size_t at = 0;
    while ((at = svg.find(property, at)) != std::string_view::npos) {
        at += property.size();
        std::size_t i = at;
        while (i < svg.size() && IsSpace(svg[i]))
            ++i;
        if (i >= svg.size() || (svg[i] != '=' && svg[i] != ':'))
            return std::nullopt;
        ++i;
        while (i < svg.size() && (IsSpace(svg[i]) || svg[i] == '"' || svg[i] == '\''))
            ++i;
        std::size_t j = i;
        while (j < svg.size() &&
               (std::isdigit(static_cast<unsigned char>(svg[j])) != 0 || svg[j] == '.' ||
                svg[j] == '-' || svg[j] == '+' || svg[j] == 'e' || svg[j] == 'E')) {
            ++j;
        }
        const std::optional<float> v = Number(svg.substr(i, j - i));
        if (!v)
            return std::nullopt;
        most = std::max(most, std::fabs(*v));
    }
    return most;
}

// The attribute's value as a number; `fallback` when it is not given.
std::optional<float> Attr(std::string_view svg, const std::vector<Attribute>& attributes,
                          std::string_view name, std::optional<float> fallback = std::nullopt) {
    for (const Attribute& a : attributes) {
        if (a.name == name)
            return Number(svg.substr(a.value.at, a.value.length));
    }
    return fallback;
}

std::optional<std::array<float, 4>> ViewBox(std::string_view text) {
    std::array<float, 4> out{};
    std::string value(text);
    const char* p = value.c_str();
    for (float& v : out) {
        while (*p != '\0' && (IsSpace(*p) || *p == ','))
            ++p;
        char* end = nullptr;
        const double d = std::strtod(p, &end);
        if (end == p || !std::isfinite(d))
            return std::nullopt;
        v = static_cast<float>(d);
        p = end;
    }
    while (*p != '\0' && (IsSpace(*p) || *p == ','))
        ++p;
    if (*p != '\0' || out[2] <= 0.0f || out[3] <= 0.0f)
        return std::nullopt;
    return out;
}

// Lengths in percent are of the viewBox, which a band changes; only a gradient stop's offset
// may be given so.
bool HasRelativeLengths(std::string_view svg) {
    std::size_t at = 0;
    while ((at = svg.find('%', at)) != std::string_view::npos) {
        const std::size_t quote = svg.find_last_of("\"'", at);
        if (quote == std::string_view::npos || quote == 0)
            return true;
        std::size_t nameEnd = quote - 1;
        while (nameEnd > 0 && IsSpace(svg[nameEnd]))
            --nameEnd;
        if (svg[nameEnd] != '=')
            return true;
        --nameEnd;
        while (nameEnd > 0 && IsSpace(svg[nameEnd]))
            --nameEnd;
        constexpr std::string_view kOffset = "offset";
        if (nameEnd + 1 < kOffset.size() ||
            svg.substr(nameEnd + 1 - kOffset.size(), kOffset.size()) != kOffset) {
            return true;
        }
        // The value must run from that quote to here without closing first.
        if (svg.find(svg[quote], quote + 1) < at)
            return true;
        ++at;
    }
    return false;
}

struct Extent {
    float top = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
};

// What of the viewBox a shape's geometry covers, for the shapes whose bounds follow from their
// attributes alone.
std::optional<Extent> Bounds(std::string_view svg, std::string_view name,
                             const std::vector<Attribute>& attributes) {
    for (const Attribute& a : attributes) {
        if (a.name == "transform" || a.name == "style" || a.name == "class")
            return std::nullopt;
    }
    if (name == "rect") {
        const auto x = Attr(svg, attributes, "x", 0.0f);
        const auto y = Attr(svg, attributes, "y", 0.0f);
        const auto w = Attr(svg, attributes, "width");
        const auto h = Attr(svg, attributes, "height");
        if (x && y && w && h && *w >= 0.0f && *h >= 0.0f)
            return Extent{*y, *y + *h, *x, *x + *w};
    } else if (name == "circle") {
        const auto cx = Attr(svg, attributes, "cx", 0.0f);
        const auto cy = Attr(svg, attributes, "cy", 0.0f);
        const auto r = Attr(svg, attributes, "r");
        if (cx && cy && r && *r >= 0.0f)
            return Extent{*cy - *r, *cy + *r, *cx - *r, *cx + *r};
    } else if (name == "ellipse") {
        const auto cx = Attr(svg, attributes, "cx", 0.0f);
        const auto cy = Attr(svg, attributes, "cy", 0.0f);
        const auto rx = Attr(svg, attributes, "rx");
        const auto ry = Attr(svg, attributes, "ry");
        if (cx && cy && rx && ry && *rx >= 0.0f && *ry >= 0.0f)
            return Extent{*cy - *ry, *cy + *ry, *cx - *rx, *cx + *rx};
    } else if (name == "line") {
        const auto x1 = Attr(svg, attributes, "x1", 0.0f);
        const auto y1 = Attr(svg, attributes, "y1", 0.0f);
        const auto x2 = Attr(svg, attributes, "x2", 0.0f);
        const auto y2 = Attr(svg, attributes, "y2", 0.0f);
        if (x1 && y1 && x2 && y2) {
            return Extent{std::min(*y1, *y2), std::max(*y1, *y2), std::min(*x1, *x2),
                          std::max(*x1, *x2)};
        }
    }
    return std::nullopt;
}

// The shapes after the root's tag that a band may leave out: simple ones, drawn straight in
// the root's units (inside no transform, pattern, symbol or other element that would place
// them elsewhere or draw them more than once). `reach` is added to each side, for strokes.
std::vector<SvgBands::Shape> Shapes(std::string_view svg, std::size_t from, float reach) {
    std::vector<SvgBands::Shape> out;
    std::vector<bool> placed;  // the open elements: true for one that moves what is inside
    int moved = 0;
    std::size_t at = from;
    while ((at = svg.find('<', at)) != std::string_view::npos) {
        if (svg.compare(at, 4, "<!--") == 0) {
            const std::size_t close = svg.find("-->", at);
            if (close == std::string_view::npos)
                return {};
            at = close + 3;
            continue;
        }
        if (svg.compare(at, 9, "<![CDATA[") == 0) {
            const std::size_t close = svg.find("]]>", at);
            if (close == std::string_view::npos)
                return {};
            at = close + 3;
            continue;
        }
        if (svg.compare(at, 2, "<?") == 0 || svg.compare(at, 2, "<!") == 0) {
            const std::size_t close = svg.find('>', at);
            if (close == std::string_view::npos)
                return {};
            at = close + 1;
            continue;
        }
        if (svg.compare(at, 2, "</") == 0) {
            const std::size_t close = svg.find('>', at);
            if (close == std::string_view::npos)
                return {};
            if (placed.empty())
                break;  // the root's end
            moved -= placed.back() ? 1 : 0;
            placed.pop_back();
            at = close + 1;
            continue;
        }
        std::size_t i = at + 1;
        while (i < svg.size() && !IsSpace(svg[i]) && svg[i] != '>' && svg[i] != '/')
            ++i;
        const std::string_view name = svg.substr(at + 1, i - at - 1);
        std::size_t end = 0;
        bool selfClosing = false;
        const auto attributes = ParseAttributes(svg, i, end, selfClosing);
        if (!attributes)
            return {};
        if (!selfClosing) {
            bool moves = name != "g";
            for (const Attribute& a : *attributes)
                moves |= a.name == "transform";
            placed.push_back(moves);
            moved += moves ? 1 : 0;
        } else if (moved == 0) {
            if (const auto e = Bounds(svg, name, *attributes)) {
                out.push_back(SvgBands::Shape{at, end, e->top - reach, e->bottom + reach,
                                              e->right - e->left + 2.0f * reach});
            }
        }
        at = end;
    }
    return out;
}

// The raster size SDL_image gives a picture of root size w x h asked for by one side.
struct Sized {
    float scale = 1.0f;
    int w = 0;
    int h = 0;
};

Sized SizeFor(float rootWidth, float rootHeight, int width, int height) {
    Sized s;
    s.scale =
        width > 0 ? static_cast<float>(width) / rootWidth : static_cast<float>(height) / rootHeight;
    s.w = static_cast<int>(std::ceil(rootWidth * s.scale));
    s.h = static_cast<int>(std::ceil(rootHeight * s.scale));
    return s;
}

void AppendNumber(std::string& out, float v) {
    // Fixed point: every SVG reader takes it. (No std::to_chars for floats on every library
    // the game is built with.) A millionth of a unit is far below what a band could show.
    std::array<char, 64> buffer{};
    const int n = std::snprintf(buffer.data(), buffer.size(), "%.6f", static_cast<double>(v));
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size())
        return;
    for (int i = 0; i < n; ++i)
        out +=
            buffer[static_cast<std::size_t>(i)] == ',' ? '.' : buffer[static_cast<std::size_t>(i)];
}

}  // namespace

SurfacePtr SvgBands::Uncleared(int width, int height) {
    constexpr int kLongestSide = 16384;
    if (width <= 0 || height <= 0 || width > kLongestSide || height > kLongestSide)
        return nullptr;
    const std::size_t pitch = static_cast<std::size_t>(width) * 4;
    void* pixels = SDL_SIMDAlloc(pitch * static_cast<std::size_t>(height));
    if (pixels == nullptr)
        return nullptr;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        pixels, width, height, 32, static_cast<int>(pitch), SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        SDL_SIMDFree(pixels);
        return nullptr;
    }
    // The pixels become the surface's own, as if SDL had allocated them: it frees the aligned
    // pixels of a surface it owns with SDL_SIMDFree.
    surface->flags = (surface->flags & ~static_cast<Uint32>(SDL_PREALLOC)) | SDL_SIMD_ALIGNED;
    return surface;
}

int SvgBands::CountFor(long long pixels, int threads) {
    if (threads < 2 || pixels < 2 * kLeastPixels)
        return 1;
    return static_cast<int>(std::min<long long>(threads, pixels / kLeastPixels));
}

std::optional<SvgBands> SvgBands::Plan(const std::string& svg, int width, int height, int count) {
    if (count < 2 || (width > 0) == (height > 0) || width < 0 || height < 0)
        return std::nullopt;
    std::size_t rootEnd = 0;
    const std::optional<Root> root = ParseRoot(svg, &rootEnd);
    if (!root || root->other || !root->width.found || !root->height.found || !root->viewBox.found)
        return std::nullopt;
    const auto w = Pixels(std::string_view(svg).substr(root->width.at, root->width.length));
    const auto h = Pixels(std::string_view(svg).substr(root->height.at, root->height.length));
    const auto view = ViewBox(std::string_view(svg).substr(root->viewBox.at, root->viewBox.length));
    if (!w || !h || !view)
        return std::nullopt;
    // A viewBox of another shape than the root is fitted inside it, centred: left alone.
    const double across = static_cast<double>(*w) * (*view)[3];
    const double down = static_cast<double>(*h) * (*view)[2];
    if (std::fabs(across - down) > 1e-6 * across || HasRelativeLengths(svg))
        return std::nullopt;
    const Sized sized = SizeFor(*w, *h, width, height);
    if (sized.w <= 0 || sized.h <= 0)
        return std::nullopt;
    SvgBands bands;
    bands.svg_ = &svg;
    bands.heightAt_ = root->height.at;
    bands.heightLength_ = root->height.length;
    bands.viewBoxAt_ = root->viewBox.at;
    bands.viewBoxLength_ = root->viewBox.length;
    bands.rootHeight_ = *h;
    std::copy(view->begin(), view->end(), bands.view_);
    bands.scale_ = sized.scale;
    bands.widthBound_ = width > 0;
    bands.asked_ = width > 0 ? width : height;
    bands.width_ = sized.w;
    bands.height_ = sized.h;
    bands.count_ = std::min(count, sized.h);
    if (bands.count_ < 2)
        return std::nullopt;
    // A stroke reaches out half its width, a mitred corner up to its miter limit times that.
    const auto stroke = Largest(svg, "stroke-width", 1.0f);
    const auto miter = Largest(svg, "stroke-miterlimit", 4.0f);
    if (stroke && miter)
        bands.shapes_ = Shapes(svg, rootEnd, *stroke * *miter);
    bands.Divide();
    return bands;
}

std::optional<SvgBands> SvgBands::PlanCovering(const std::string& svg, float& aspect, int width,
                                               int height, int count) {
    if (width <= 0 || height <= 0)
        return std::nullopt;
    // The same choice SvgLibrary::RasterizeCovering makes, on the sizes its rasters would have.
    const std::optional<Root> root = ParseRoot(svg);
    if (!root || !root->width.found || !root->height.found)
        return std::nullopt;
    const auto w = Pixels(std::string_view(svg).substr(root->width.at, root->width.length));
    const auto h = Pixels(std::string_view(svg).substr(root->height.at, root->height.length));
    if (!w || !h)
        return std::nullopt;
    const float want = static_cast<float>(width) / static_cast<float>(height);
    const bool widthBound = aspect <= 0.0f || want >= aspect;
    const Sized first = widthBound ? SizeFor(*w, *h, width, 0) : SizeFor(*w, *h, 0, height);
    if (first.w <= 0 || first.h <= 0)
        return std::nullopt;
    if (aspect <= 0.0f)
        aspect = static_cast<float>(first.w) / static_cast<float>(first.h);
    if (first.w < width)
        return Plan(svg, width, 0, count);
    if (first.h < height)
        return Plan(svg, 0, height, count);
    return widthBound ? Plan(svg, width, 0, count) : Plan(svg, 0, height, count);
}

void SvgBands::Divide() {
    // Rows cost what is drawn across them: a layer the width of the picture (the shapes this
    // cannot see), and every shape it can see as wide as it is. A band is cut where the rows
    // above it hold its share of the whole, so that a band through the window and its candles
    // is not three times the work of one through a plain wall.
    const auto rows = static_cast<std::size_t>(height_);
    std::vector<double> change(rows + 1, 0.0);
    const float perRoot = view_[3] / rootHeight_;
    auto row = [&](float y) {
        const double at = std::floor(static_cast<double>(y - view_[1]) / perRoot * scale_);
        return static_cast<std::size_t>(std::clamp(at, 0.0, static_cast<double>(rows)));
    };
    for (const Shape& f : shapes_) {
        const std::size_t from = row(f.top);
        const std::size_t to = std::max(row(f.bottom) + 1, from + 1);
        change[std::min(from, rows)] += f.width;
        change[std::min(to, rows)] -= f.width;
    }
    std::vector<double> before(rows + 1, 0.0);  // the weight of the rows above each row
    double across = 0.0;
    for (std::size_t y = 0; y < rows; ++y) {
        across += change[y];
        before[y + 1] = before[y] + view_[2] + std::max(across, 0.0);
    }
    tops_.assign(static_cast<std::size_t>(count_) + 1, 0);
    tops_.back() = height_;
    for (int b = 1; b < count_; ++b) {
        const double share = before[rows] * b / count_;
        const auto at = std::lower_bound(before.begin(), before.end(), share) - before.begin();
        // At least a row each, in order.
        const int least = tops_[static_cast<std::size_t>(b - 1)] + 1;
        const int most = height_ - (count_ - b);
        tops_[static_cast<std::size_t>(b)] = std::clamp(static_cast<int>(at), least, most);
    }
}

bool SvgBands::Render(int band, SDL_Surface& into) const {
    if (band < 0 || band >= count_ || into.w != width_ || into.h != height_ ||
        into.format->format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    const int top = tops_[static_cast<std::size_t>(band)];
    const int bottom = tops_[static_cast<std::size_t>(band) + 1];
    // A few rows more on either side: the rasteriser gives a clear pixel the colour of its
    // opaque neighbours, above and below too (and, for the second row of a raster, not the row
    // above it), so the rows kept must see the same neighbours as in the whole.
    const int from = std::max(0, top - 2);
    const int to = std::min(height_, bottom + 1);
    const int rows = to - from;
    const float perRoot = view_[3] / rootHeight_;  // viewBox units to one of the root's
    const float tall = static_cast<float>(rows) / scale_;
    const std::string& svg = *svg_;
    std::string text;
    text.reserve(svg.size() + 64);
    auto height = [&] { AppendNumber(text, tall); };
    auto viewBox = [&] {
        AppendNumber(text, view_[0]);
        text += ' ';
        AppendNumber(text, view_[1] + static_cast<float>(from) / scale_ * perRoot);
        text += ' ';
        AppendNumber(text, view_[2]);
        text += ' ';
        AppendNumber(text, tall * perRoot);
    };
    const bool heightFirst = heightAt_ < viewBoxAt_;
    const std::size_t firstAt = heightFirst ? heightAt_ : viewBoxAt_;
    const std::size_t firstEnd = firstAt + (heightFirst ? heightLength_ : viewBoxLength_);
    const std::size_t secondAt = heightFirst ? viewBoxAt_ : heightAt_;
    const std::size_t secondEnd = secondAt + (heightFirst ? viewBoxLength_ : heightLength_);
    text.append(svg, 0, firstAt);
    heightFirst ? height() : viewBox();
    text.append(svg, firstEnd, secondAt - firstEnd);
    heightFirst ? viewBox() : height();
    // The shapes wholly above or below the rows drawn, with two rows to spare for smoothing.
    const float pixel = perRoot / scale_;
    const float above = view_[1] + static_cast<float>(from - 2) * pixel;
    const float below = view_[1] + static_cast<float>(to + 2) * pixel;
    std::size_t copied = secondEnd;
    for (const Shape& shape : shapes_) {
        if (shape.bottom >= above && shape.top <= below)
            continue;
        text.append(svg, copied, shape.at - copied);
        copied = shape.end;
    }
    text.append(svg, copied, std::string::npos);

    // Asked by the same side as the whole, so that its scale is the whole's: exactly so by the
    // width (the root's width is kept), to the last bit of a float by the height.
    const SurfacePtr got =
        widthBound_ ? SvgLibrary::Rasterize(text, asked_, 0) : SvgLibrary::Rasterize(text, 0, rows);
    if (!got || got->h < rows || got->w < width_ || got->w > width_ + (widthBound_ ? 0 : 1))
        return false;
    const int keep = bottom - top;
    const auto* source = static_cast<const char*>(got->pixels) +
                         static_cast<std::ptrdiff_t>(top - from) * got->pitch;
    auto* dest = static_cast<char*>(into.pixels) + static_cast<std::ptrdiff_t>(top) * into.pitch;
    return SDL_ConvertPixels(width_, keep, got->format->format, source, got->pitch,
                             SDL_PIXELFORMAT_ARGB8888, dest, into.pitch) == 0;
}

}  // namespace cauldron::sdl
