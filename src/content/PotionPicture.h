#pragma once

#include <array>
#include <string_view>

#include "platform/Color.h"
#include "platform/Picture.h"

namespace cauldron {

// Composes a potion's picture from a bottle shape and the potion's colour. Bottles are drawn
// once with marker colours, #ff00ff for the liquid, #ff66ff for its highlight and #990099 for its
// shade, and every potion swaps the markers for its own colour and a lighter and darker tone.
class PotionPicture {
  public:
    // The bottle shapes drawn under assets/sprites/potions, by file name without ".svg".
    static constexpr std::array<std::string_view, 5> BottleShapes() {
        return {"flask_round", "flask_tall", "vial", "flask_square", "flask_heart"};
    }
    static bool IsBottleShape(std::string_view shape);

    // "potions/<shape>.svg?ff00ff=<liquid>&ff66ff=<highlight>&990099=<shade>".
    static Picture Compose(std::string_view shape, Color liquid);

    // The liquid's highlight: a good way towards white, so it reads on every liquid.
    static Color Highlight(Color liquid);
    // The liquid's shade: part of the way towards black.
    static Color Shade(Color liquid);
};

}  // namespace cauldron
