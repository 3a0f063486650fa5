#pragma once

#include <cstdint>
#include <future>
#include <string>
#include <unordered_map>

#include <SDL_ttf.h>

#include "platform/sdl/SdlDeleter.h"

namespace cauldron::sdl {

// The faces labels are set in: the regular and bold files of one family found through
// fontconfig, opened by SDL_ttf at each pixel size asked for. Fonts stay open for at least the
// frame they were asked for in; Trim closes the ones not used lately.
//
// Loading fontconfig's configuration and caches takes 5 to 20 ms, a good part of a start: the
// family is looked up on a thread of its own from the library's creation, and the first font
// asked for waits for it, by when the scene is built and the first frame's pictures are made.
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

    const std::string& RegularFile();
    const std::string& BoldFile();

    // What fontconfig has for `family` (cached for the process: the lookup reads its caches).
    // Any thread.
    static Files Lookup(const std::string& family);

  private:
    struct Open {
        FontPtr font;
        std::int64_t lastUse = 0;
    };

    static constexpr std::size_t kKeepOpen = 48;

    // Settles the files once the lookup is done (waiting for it if need be).
    void Resolve();

    std::future<Files> lookup_;  // valid until Resolve has taken its answer
    std::string family_;
    bool resolved_ = false;
    std::string regular_;
    std::string bold_;
    bool syntheticBold_ = false;  // no bold file: SDL_ttf emboldens the regular face
    bool ttfStarted_ = false;
    std::int64_t frame_ = 0;
    std::unordered_map<std::uint64_t, Open> fonts_;
};

}  // namespace cauldron::sdl
