#include "platform/sdl/FontLibrary.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

namespace cauldron::sdl {

namespace {

bool Readable(const std::string& file) {
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

#ifndef __EMSCRIPTEN__
struct FcDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};

// The file fontconfig picks for the family at the weight, or empty when its best match is some
// other family or weight than asked for.
std::string MatchFile(FcConfig* config, const std::string& family, bool bold) {
    std::unique_ptr<FcPattern, FcDeleter> pattern(FcPatternCreate());
    if (!pattern)
        return {};
    const auto* name = reinterpret_cast<const FcChar8*>(family.c_str());
    FcPatternAddString(pattern.get(), FC_FAMILY, name);
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, FcDeleter> match(FcFontMatch(config, pattern.get(), &result));
    if (!match || result != FcResultMatch)
        return {};

    bool sameFamily = false;
    FcChar8* found = nullptr;
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &found) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(found, name) == 0)
            sameFamily = true;
    }
    int weight = 0;
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
    const bool rightWeight = bold ? weight >= FC_WEIGHT_BOLD : weight < FC_WEIGHT_DEMIBOLD;
    FcChar8* file = nullptr;
    if (!sameFamily || !rightWeight ||
        FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return {};
    }
    return reinterpret_cast<const char*>(file);
}
#endif

std::uint64_t FontKey(bool bold, int pixels, int outline) {
    return (static_cast<std::uint64_t>(pixels) << 24) | (static_cast<std::uint64_t>(outline) << 1) |
           (bold ? 1u : 0u);
}

}  // namespace

FontLibrary::Files FontLibrary::Lookup(const std::string& family) {
    static std::mutex mutex;
    static std::unordered_map<std::string, Files> known;
    // Held through the lookup, so that two libraries made at once load fontconfig only once.
    std::lock_guard lock(mutex);
    if (auto it = known.find(family); it != known.end())
        return it->second;
    Files files;
#ifndef __EMSCRIPTEN__
    std::unique_ptr<FcConfig, FcDeleter> config(FcInitLoadConfigAndFonts());
    if (config) {
        files.regular = MatchFile(config.get(), family, false);
        files.bold = MatchFile(config.get(), family, true);
    }
#endif
    // The browser build has no fontconfig: its page packages the fallback files themselves.
    known[family] = files;
    return files;
}

FontLibrary::FontLibrary(const std::string& family) : family_(family) {
    // TTF_Init counts its callers, so each library may start and stop it on its own.
    ttfStarted_ = TTF_Init() == 0;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    try {
        lookup_ = std::async(std::launch::async, [family] { return Lookup(family); });
    } catch (const std::system_error&) {
        // No thread to be had: the first font looks the family up itself.
    }
#endif
}

FontLibrary::~FontLibrary() {
    fonts_.clear();
    if (ttfStarted_)
        TTF_Quit();
    // A lookup still under way is waited for by its future.
}

void FontLibrary::Resolve() {
    if (resolved_)
        return;
    resolved_ = true;
    const Files files = lookup_.valid() ? lookup_.get() : Lookup(family_);
    regular_ = Readable(files.regular) ? files.regular : kFallbackRegular;
    bold_ = Readable(files.bold) ? files.bold : kFallbackBold;
    if (!Readable(bold_)) {
        bold_ = regular_;
        syntheticBold_ = true;
    }
}

const std::string& FontLibrary::RegularFile() {
    Resolve();
    return regular_;
}

const std::string& FontLibrary::BoldFile() {
    Resolve();
    return bold_;
}

TTF_Font* FontLibrary::Get(bool bold, int pixels, int outline) {
    if (!ttfStarted_)
        return nullptr;
    Resolve();
    pixels = std::clamp(pixels, 1, kMaxPixels);
    outline = std::clamp(outline, 0, pixels);
    const std::uint64_t key = FontKey(bold, pixels, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUse = frame_;
        return it->second.font.get();
    }
    FontPtr font(TTF_OpenFont(bold ? bold_.c_str() : regular_.c_str(), pixels));
    if (!font)
        return nullptr;
    if (bold && syntheticBold_)
        TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
    if (outline > 0)
        TTF_SetFontOutline(font.get(), outline);
    TTF_Font* raw = font.get();
    fonts_[key] = Open{std::move(font), frame_};
    return raw;
}

void FontLibrary::Trim() {
    ++frame_;
    if (fonts_.size() <= kKeepOpen)
        return;
    std::vector<std::pair<std::int64_t, std::uint64_t>> byAge;
    for (const auto& [key, open] : fonts_)
        byAge.emplace_back(open.lastUse, key);
    std::sort(byAge.begin(), byAge.end());
    for (std::size_t i = 0; i < byAge.size() && fonts_.size() > kKeepOpen; ++i) {
        // Fonts asked for in the frame just ended may still back a layout being drawn.
        if (byAge[i].first >= frame_ - 1)
            break;
        fonts_.erase(byAge[i].second);
    }
}

}  // namespace cauldron::sdl
