#include "content/PotionPicture.h"

#include <algorithm>
#include <string>

namespace cauldron {

namespace {

// Six lower-case hex digits: the swap form that the picture key uses, without alpha.
std::string Rgb(Color colour) {
    return colour.ToHex().substr(1, 6);
}

}  // namespace

bool PotionPicture::IsBottleShape(std::string_view shape) {
    const auto shapes = BottleShapes();
    return std::find(shapes.begin(), shapes.end(), shape) != shapes.end();
}

Color PotionPicture::Highlight(Color liquid) {
    return Color::Lerp(liquid, Color::White(), 0.45f);
}

Color PotionPicture::Shade(Color liquid) {
    return Color::Lerp(liquid, Color::Black(), 0.35f);
}

Picture PotionPicture::Compose(std::string_view shape, Color liquid) {
    return Picture{"potions/" + std::string(shape) + ".svg?ff00ff=" + Rgb(liquid) +
                   "&ff66ff=" + Rgb(Highlight(liquid)) + "&990099=" + Rgb(Shade(liquid))};
}

}  // namespace cauldron
