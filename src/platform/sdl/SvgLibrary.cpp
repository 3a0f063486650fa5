/*
 * Turns a picture's key into recoloured SVG text, and SVG text into surfaces of an asked size. The
 * calls that take a Picture go through Load, which reads, checks and recolours the file on a cache
 * miss and keeps the result. A failed load is kept too, as an entry with empty text, so callers
 * test the text rather than the pointer and the file is not read again while that entry stays
 * cached. The static functions work only on the text they are given and touch no cache.
 */
#include "platform/sdl/SvgLibrary.h"

#include <SDL_image.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/OutsideFile.h"
#include "platform/sdl/AssetPath.h"

namespace cauldron::sdl {

namespace {

// Source texts are a few kilobytes each; this holds every picture of the game many times over.
constexpr std::size_t kSourceBudgetBytes = 8u << 20;

// The cast matters: a byte of 0x80 or more may be a negative char, which isxdigit must not be
// given.
bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsHexColor(std::string_view s) {
    if (s.size() != 3 && s.size() != 6)
        return false;
    for (char c : s) {
        if (!IsHex(c))
            return false;
    }
    return true;
}

// Compares digits as written, so the short form "fff" does not match "ffffff".
bool SameHex(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Everything after the first '?' of the key: "a.svg?f00=0f0" gives "f00=0f0". Without a '?' the
// result is empty, which ApplyColorSwaps takes as no pairs.
std::string SwapsOf(const Picture& picture) {
    const auto q = picture.key.find('?');
    return q == std::string::npos ? std::string() : picture.key.substr(q + 1);
}

}  // namespace

SvgLibrary::SvgLibrary(std::filesystem::path spritesFolder)
    : folder_(std::move(spritesFolder)), sources_(kSourceBudgetBytes) {}

std::optional<std::string> SvgLibrary::ApplyColorSwaps(std::string_view svg,
                                                       std::string_view swaps) {
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    while (!swaps.empty()) {
        const auto amp = swaps.find('&');
        const std::string_view pair = swaps.substr(0, amp);
        swaps = amp == std::string_view::npos ? std::string_view() : swaps.substr(amp + 1);
        // An empty piece, as from "&&", is passed over rather than refused.
        if (pair.empty())
            continue;
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos)
            return std::nullopt;
        const std::string_view from = pair.substr(0, eq);
        const std::string_view to = pair.substr(eq + 1);
        if (!IsHexColor(from) || !IsHexColor(to))
            return std::nullopt;
        pairs.emplace_back(from, to);
    }
    std::string out;
    out.reserve(svg.size());
    std::size_t i = 0;
    // One pass over the source, and what is written is never looked at again; that is why
    // "f00=0f0&0f0=f00" exchanges the two colours instead of merging them.
    while (i < svg.size()) {
        if (svg[i] == '#') {
            std::size_t digits = 0;
            // Takes the whole run of hex digits first, so a pair from "ff0" leaves "#ff0000"
            // alone.
            while (i + 1 + digits < svg.size() && IsHex(svg[i + 1 + digits]))
                ++digits;
            const std::string_view colour = svg.substr(i + 1, digits);
            bool swapped = false;
            // When two pairs name the same source colour, the first one wins.
            for (const auto& [from, to] : pairs) {
                if (SameHex(colour, from)) {
                    out += '#';
                    out += to;
                    swapped = true;
                    break;
                }
            }
            if (!swapped) {
                out += svg.substr(i, digits + 1);
            }
            // Steps over '#' and its digits; a '#' with none after it is copied alone and the scan
            // still moves on by one.
            i += digits + 1;
            continue;
        }
        out += svg[i];
        ++i;
    }
    return out;
}

SvgLibrary::Entry* SvgLibrary::Load(const Picture& picture) {
    if (Entry* hit = sources_.Find(picture.key))
        return hit;
    Entry entry;
    const std::string file = picture.File();
    const auto path = AssetPath::Resolve(folder_, file);
    std::string text;
    if (!path) {
        log_.Warn("picture \"" + picture.key + "\" names no file under the sprites folder");
    } else {
        OutsideFile::Contents file = OutsideFile::Read(*path, kLargestFile);
        if (file.status == OutsideFile::Status::Missing) {
            log_.Warn("picture file missing: " + path->string());
        } else if (file.status == OutsideFile::Status::Failed) {
            log_.Warn("picture file not read: " + path->string() + ": " + file.error);
        } else {
            text = std::move(file.bytes);
        }
    }
    // Text is non-empty only if the path resolved and the read succeeded, so path may be
    // dereferenced below.
    if (!text.empty()) {
        // The stream reads straight from text without copying it, so text must stay unchanged
        // while rw is in use.
        RwPtr rw(SDL_RWFromConstMem(text.data(), static_cast<int>(text.size())));
        if (!rw || IMG_isSVG(rw.get()) == 0) {
            log_.Warn("picture file is not an SVG: " + path->string());
        } else if (auto swapped = ApplyColorSwaps(text, SwapsOf(picture))) {
            entry.svg = std::move(*swapped);
        } else {
            log_.Warn("picture \"" + picture.key + "\" has malformed colour swaps");
        }
    }
    // The flat 64 and the key give even an empty, failed entry a cost against the budget.
    const std::size_t cost = entry.svg.size() + picture.key.size() + 64;
    return &sources_.Insert(picture.key, std::move(entry), cost);
}

const std::string* SvgLibrary::Source(const Picture& picture) {
    Entry* entry = Load(picture);
    return entry->svg.empty() ? nullptr : &entry->svg;
}

SurfacePtr SvgLibrary::Rasterize(const std::string& svg, int width, int height) {
    RwPtr rw(SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size())));
    if (!rw || IMG_isSVG(rw.get()) == 0)
        return nullptr;
    return SurfacePtr(IMG_LoadSizedSVG_RW(rw.get(), width, height));
}

// A width of 0 is refused because the height passed on is 0 too, and with both sides 0 SDL_image
// would use the picture's own size.
SurfacePtr SvgLibrary::RasterizeWidth(const Picture& picture, int width) {
    Entry* entry = Load(picture);
    if (entry->svg.empty() || width <= 0)
        return nullptr;
    return Rasterize(entry->svg, width, 0);
}

float SvgLibrary::Aspect(const Picture& picture) {
    return Load(picture)->aspect;
}

// The first positive aspect stays; later measurements, rounded to other pixel sizes, do not
// replace it.
void SvgLibrary::LearnAspect(const Picture& picture, float aspect) {
    Entry* entry = Load(picture);
    if (entry->aspect <= 0.0f)
        entry->aspect = aspect;
}

SurfacePtr SvgLibrary::RasterizeCovering(const Picture& picture, int width, int height) {
    Entry* entry = Load(picture);
    if (entry->svg.empty())
        return nullptr;
    // The aspect goes by reference, so what this raster teaches is stored in the cached entry.
    return RasterizeCovering(entry->svg, entry->aspect, width, height);
}

SurfacePtr SvgLibrary::RasterizeCovering(const std::string& svg, float& aspect, int width,
                                         int height) {
    if (svg.empty() || width <= 0 || height <= 0)
        return nullptr;
    // SDL_image fits the picture inside the asked size; to cover the dest instead, ask for the
    // bound side only. The aspect is learnt from the first raster, so a later one rarely needs
    // the second try.
    const float want = static_cast<float>(width) / static_cast<float>(height);
    // For an aspect of 1.5, a 300x100 target (want 3) is bound by width and gives 300x200, while
    // 100x100 (want 1) is bound by height and gives 150x100. An unknown aspect tries the width
    // first.
    const bool widthBound = aspect <= 0.0f || want >= aspect;
    SurfacePtr surface = widthBound ? Rasterize(svg, width, 0) : Rasterize(svg, 0, height);
    if (!surface)
        return nullptr;
    if (aspect <= 0.0f && surface->h > 0) {
        aspect = static_cast<float>(surface->w) / static_cast<float>(surface->h);
    }
    // Reached when the first guess left a side short: with an unknown aspect of 1.5 and a 100x100
    // target, width 100 gives about 67 rows, so the raster is made again by height.
    if (surface->w < width) {
        surface = Rasterize(svg, width, 0);
    } else if (surface->h < height) {
        surface = Rasterize(svg, 0, height);
    }
    return surface;
}

}  // namespace cauldron::sdl
