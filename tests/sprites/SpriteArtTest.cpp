// Checks on the icon, potion, bubble and UI pictures that a look at them would not catch:
// 9-slice pieces must stretch without seams, tinted pieces must stay colourless, bottles must
// carry their liquid markers and nothing else may, and only what nanosvg draws may be used.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/PixelImage.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSprites = fs::path(CAULDRON_SOURCE_DIR) / "assets" / "sprites";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

struct Pixel {
    int r, g, b, a;
};

// A picture rasterised the way the game does it, as straight RGBA pixels.
class Raster {
  public:
    Raster(const std::string& svg, int width, int height) {
        image_ = cauldron::sdl::PixelImage::RasterizeSvg(svg, width, height, error_);
    }
    bool Ok() const { return image_.has_value(); }
    const std::string& Error() const { return error_; }
    int Width() const { return image_->width; }
    int Height() const { return image_->height; }
    Pixel At(int x, int y) const {
        const uint32_t p = image_->At(x, y);
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                static_cast<int>(p & 0xff), static_cast<int>(p >> 24)};
    }

  private:
    std::optional<cauldron::sdl::PixelImage> image_;
    std::string error_;
};

bool Near(Pixel a, Pixel b) {
    const int tolerance = 2;
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

struct NineSlice {
    const char* file;
    int width, height;
    int borderX, borderY;  // borderY 0: the piece only stretches sideways
};

constexpr std::array<NineSlice, 11> kNineSlices{{
    {"ui/panel.svg", 256, 256, 48, 48},
    {"ui/book_page.svg", 256, 256, 64, 64},
    {"ui/dialogue_box.svg", 256, 256, 48, 48},
    {"ui/button.svg", 256, 128, 40, 40},
    {"ui/button_green.svg", 256, 128, 40, 40},
    {"ui/button_red.svg", 256, 128, 40, 40},
    {"ui/row.svg", 128, 128, 32, 32},
    {"ui/progress_frame.svg", 512, 64, 24, 24},
    {"ui/progress_fill.svg", 512, 64, 24, 0},
    {"ui/book_panel.svg", 256, 256, 64, 64},
    {"ui/recipe_row.svg", 256, 256, 40, 40},
}};

// Stretching repeats the middle columns of the top and bottom strips and the middle rows of the
// side strips, and fills the centre with its colour, so each of those must be one colour along
// the direction it stretches in. Checked at the drawn size and at a scaled-down one.
TEST(SpriteArt, NineSlicePiecesStretchWithoutSeams) {
    for (const NineSlice& piece : kNineSlices) {
        for (double scale : {1.0, 0.75}) {
            SCOPED_TRACE(std::string(piece.file) + " at scale " + std::to_string(scale));
            const int w = static_cast<int>(piece.width * scale);
            const int h = static_cast<int>(piece.height * scale);
            const Raster raster(ReadFile(kSprites / piece.file), w, h);
            ASSERT_TRUE(raster.Ok()) << raster.Error();
            ASSERT_EQ(raster.Width(), w);
            // A pixel column or row that straddles the slice line may blend; skip one either side.
            const int bx = static_cast<int>(piece.borderX * scale) + 1;
            const int by = piece.borderY ? static_cast<int>(piece.borderY * scale) + 1 : 0;
            int seams = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = bx; x < w - bx; ++x)
                    seams += !Near(raster.At(x, y), raster.At(bx, y));
            }
            for (int x = 0; by && x < w; ++x) {
                for (int y = by; y < h - by; ++y)
                    seams += !Near(raster.At(x, y), raster.At(x, by));
            }
            EXPECT_EQ(seams, 0);
        }
    }
}

// These are tinted at run time by colour modulation, so any hue drawn into them would shift
// every potion colour they show.
TEST(SpriteArt, TintedPiecesAreColourless) {
    for (const char* file : {"bubbles/bubble.svg", "bubbles/burst.svg", "bubbles/spark.svg",
                             "ui/progress_fill.svg", "fx/ember.svg", "cauldron/boil_bubble.svg"}) {
        SCOPED_TRACE(file);
        const Raster raster(ReadFile(kSprites / file), 128, 128);
        ASSERT_TRUE(raster.Ok()) << raster.Error();
        int coloured = 0;
        for (int y = 0; y < raster.Height(); ++y) {
            for (int x = 0; x < raster.Width(); ++x) {
                const Pixel p = raster.At(x, y);
                if (p.a == 0)
                    continue;
                coloured += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 3;
            }
        }
        EXPECT_EQ(coloured, 0);
    }
}

// Swapping the markers must recolour every bit of liquid (a mistyped marker would stay magenta
// in the game), and the liquid must be the bulk of the bottle so its colour is what one sees.
TEST(SpriteArt, BottleLiquidFollowsItsMarkers) {
    for (const char* shape : {"flask_round", "flask_tall", "vial", "flask_square", "flask_heart"}) {
        SCOPED_TRACE(shape);
        std::string svg = ReadFile(kSprites / "potions" / (std::string(shape) + ".svg"));
        ASSERT_NE(svg.find("#ff00ff"), std::string::npos);
        ASSERT_NE(svg.find("#ff66ff"), std::string::npos);
        for (std::string_view marker : {"#ff00ff", "#ff66ff", "#990099"})
            ReplaceAll(svg, marker, "#00ff00");
        const Raster raster(svg, 128, 128);
        ASSERT_TRUE(raster.Ok()) << raster.Error();
        int opaque = 0, liquid = 0, magenta = 0;
        for (int y = 0; y < raster.Height(); ++y) {
            for (int x = 0; x < raster.Width(); ++x) {
                const Pixel p = raster.At(x, y);
                if (p.a < 128)
                    continue;
                ++opaque;
                liquid += p.g > 200 && p.r < 80 && p.b < 80;
                magenta += p.r > 150 && p.b > 150 && p.g < 100;
            }
        }
        EXPECT_EQ(magenta, 0);
        EXPECT_GT(liquid * 100, opaque * 35) << liquid << " liquid pixels of " << opaque;
    }
}

std::vector<fs::path> OurPictures() {
    std::vector<fs::path> files;
    for (const char* folder : {"ingredients", "potions", "bubbles", "ui"}) {
        for (const auto& entry : fs::directory_iterator(kSprites / folder)) {
            if (entry.path().extension() == ".svg")
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The rules nanosvg sets: what it does not know it drops or draws grey, silently.
TEST(SpriteArt, PicturesUseOnlyWhatTheRasteriserDraws) {
    const auto files = OurPictures();
    ASSERT_GT(files.size(), 50u);
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.string());
        const std::string svg = ReadFile(path);
        for (std::string_view banned : {"<text", "<clipPath", "<mask", "<use", "<filter",
                                        "<pattern", "<image", "rgba(", "hsl(", "font-"}) {
            EXPECT_EQ(svg.find(banned), std::string::npos) << banned;
        }
        const std::string root = svg.substr(0, svg.find('>'));
        for (std::string_view attribute : {" width=", " height=", " viewBox="}) {
            EXPECT_NE(root.find(attribute), std::string::npos) << attribute;
        }
        for (size_t at = svg.find("Gradient "); at != std::string::npos;
             at = svg.find("Gradient ", at + 1)) {
            const std::string tag = svg.substr(at, svg.find('>', at) - at);
            EXPECT_NE(tag.find("gradientUnits=\"userSpaceOnUse\""), std::string::npos) << tag;
        }
        const bool bottle = path.parent_path().filename() == "potions" && path.stem() != "failed";
        if (!bottle) {
            for (std::string_view marker : {"#ff00ff", "#ff66ff", "#990099"}) {
                EXPECT_EQ(svg.find(marker), std::string::npos)
                    << marker << " is kept for bottle liquid";
            }
        }
        const Raster raster(svg, 96, 96);
        EXPECT_TRUE(raster.Ok()) << raster.Error();
    }
}

}  // namespace
