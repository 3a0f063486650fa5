#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include <SDL_ttf.h>

#include "platform/sdl/SdlDeleter.h"

namespace cauldron::sdl {

// The faces labels are set in: the regular and bold files of one family found through
// fontconfig, opened by SDL_ttf at each pixel size asked for. Fonts stay open for at least the
// frame they were asked for in; Trim closes the ones not used lately.
class FontLibrary {
  public:
    // The files of a family as fontconfig resolves them; a file is empty when fontconfig
    // offers some other family instead (FcFontMatch always answers something).
    struct Files {
        std::string regular;
        std::string bold;
    };

    static constexpr const char* kFamily = "DejaVu Sans";
    static constexpr const char* kFallbackRegular =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kFallbackBold =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Sizes are clamped to this, so one absurd label cannot ask FreeType for giant glyphs.
    static constexpr int kMaxPixels = 1024;

    explicit FontLibrary(const std::string& family = kFamily);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face with an em of `pixels` output pixels, bold or regular, its glyphs grown by an
    // outline of `outline` pixels. Null when no font file could be opened at all.
    TTF_Font* Get(bool bold, int pixels, int outline = 0);

    // Called once per frame: closes fonts unused for a while beyond a small number kept open.
    void Trim();

    const std::string& RegularFile() const { return regular_; }
    const std::string& BoldFile() const { return bold_; }

    // What fontconfig has for `family` (cached for the process: the lookup reads its caches).
    static Files Lookup(const std::string& family);

  private:
    struct Open {
        FontPtr font;
        std::int64_t lastUse = 0;
    };

    static constexpr std::size_t kKeepOpen = 48;

    std::string regular_;
    std::string bold_;
    bool syntheticBold_ = false;  // no bold file: SDL_ttf emboldens the regular face
    bool ttfStarted_ = false;
    std::int64_t frame_ = 0;
    std::unordered_map<std::uint64_t, Open> fonts_;
};

}  // namespace cauldron::sdl
