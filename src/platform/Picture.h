#pragma once

#include <string>

namespace cauldron {

// A reference to a picture: an SVG file under assets/sprites, optionally with colours of the
// file swapped for others. Potion bottles are drawn once with a marker colour for the liquid,
// and each potion's picture swaps the marker for that potion's colour.
//
// The key reads "potions/flask_round.svg" or "potions/flask_round.svg?ff00ff=3aa39a&ff66ff=7fd6cf":
// each "from=to" pair replaces the hex colour #from in the file's text by #to.
struct Picture {
    std::string key;

    bool empty() const { return key.empty(); }
    // The file part of the key, relative to assets/sprites.
    std::string File() const;
    bool operator==(const Picture&) const = default;
};

}  // namespace cauldron
