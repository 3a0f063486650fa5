// Checks the bubbles' palette as players with colour-blindness see it, and shows them a
// screenshot as such a player would see it.
//
//     cauldron-colour-vision report [--data DIR] [--assets DIR]
//         For each kind of dichromacy, the right and wrong colours of one boil that come out
//         alike (CIE76 difference under 20 once simulated) and the shapes that tell them
//         apart. Exits 1 when such a pair wears one shape.
//     cauldron-colour-vision simulate protanopia|deuteranopia|tritanopia IN.png OUT.png

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "content/ContentError.h"
#include "content/ContentLoader.h"
#include "core/BubbleShapes.h"
#include "platform/Perception.h"

namespace {

using cauldron::BubbleShape;
using cauldron::Color;
using cauldron::Perception;

// The test against this is strict: a pair whose simulated difference is exactly 20 still counts as
// distinguishable.
constexpr double kCollapse = 20.0;

int Usage() {
    std::fprintf(stderr,
                 "usage: cauldron-colour-vision report [--data DIR] [--assets DIR]\n"
                 "       cauldron-colour-vision simulate protanopia|deuteranopia|tritanopia "
                 "IN.png OUT.png\n");
    return 2;
}

// Cuts the text to at most seven characters, room for a # and six digits, so the printed pairs
// stay narrow.
std::string Hex(const Color& c) {
    return c.ToHex().substr(0, 7);
}

// Compares each recipe's own colour with each of its wrong colours, once per deficiency, and
// returns 1 if at least one collapsed pair lacks distinct shapes, so a script can rely on the exit
// status.
int Report(int argc, char** argv) {
    std::filesystem::path data = std::filesystem::path(CAULDRON_SOURCE_DIR) / "data";
    std::filesystem::path assets = std::filesystem::path(CAULDRON_SOURCE_DIR) / "assets";
    // Options come in name and value pairs after the command; the i + 1 bound guarantees that
    // argv[i + 1] exists.
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--data") == 0)
            data = argv[i + 1];
        else if (std::strcmp(argv[i], "--assets") == 0)
            assets = argv[i + 1];
        else
            return Usage();
    }
    // Program name, command and complete pairs make an even count. With "report --data", argc is
    // 3: the loop never runs, and this line rejects the option without a value.
    if (argc % 2 != 0)
        return Usage();
    const cauldron::GameContent content = cauldron::ContentLoader::Load(data, assets);
    const cauldron::BubbleShapes& shapes = content.Shapes();
    // Runs across all deficiencies, so one pair of colours can add to it once for each kind, while
    // pairs starts afresh per kind.
    int sharing = 0;
    for (Perception::Deficiency kind : Perception::kDeficiencies) {
        int pairs = 0;
        std::printf("%s:\n", Perception::Name(kind));
        for (const cauldron::FinalResultFormula* recipe : content.Recipes()) {
            const Color own = Perception::Simulate(recipe->PotionColor, kind);
            for (const Color& wrong : recipe->WrongColors) {
                const double seen = Perception::Difference(own, Perception::Simulate(wrong, kind));
                if (seen >= kCollapse)
                    continue;
                // Shapes are looked up by the original colours; the simulated ones serve only to
                // measure the difference.
                const BubbleShape* a = shapes.For(recipe->PotionColor);
                const BubbleShape* b = shapes.For(wrong);
                // Shapes are compared by address, and a colour with no shape counts as not told
                // apart, which prints "-" for it and marks the pair.
                const bool apart = a != nullptr && b != nullptr && a != b;
                sharing += apart ? 0 : 1;
                ++pairs;
                std::printf("  %-22s %s / %s  difference %5.1f (%5.1f in full colour)  %s / %s%s\n",
                            recipe->Name.c_str(), Hex(recipe->PotionColor).c_str(),
                            Hex(wrong).c_str(), seen,
                            Perception::Difference(recipe->PotionColor, wrong),
                            a != nullptr ? a->name.c_str() : "-",
                            b != nullptr ? b->name.c_str() : "-", apart ? "" : "  SAME SHAPE");
            }
        }
        if (pairs == 0)
            std::printf("  no pair of one boil collapses\n");
    }
    // The first format takes no number; printf evaluates the surplus argument and ignores it.
    std::printf(sharing == 0 ? "with the shapes: every such pair is told apart\n"
                             : "with the shapes: %d pair(s) still look alike\n",
                sharing);
    return sharing == 0 ? 0 : 1;
}

int Simulate(int argc, char** argv) {
    if (argc != 5)
        return Usage();
    bool known = false;
    // Only a starting value: it is not used unless the loop finds a matching name and sets known.
    Perception::Deficiency kind = Perception::Deficiency::Protanopia;
    for (Perception::Deficiency k : Perception::kDeficiencies) {
        if (std::strcmp(argv[2], Perception::Name(k)) == 0) {
            kind = k;
            known = true;
        }
    }
    if (!known)
        return Usage();
    SDL_Surface* loaded = IMG_Load(argv[3]);
    if (loaded == nullptr) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[3], IMG_GetError());
        return 1;
    }
    // RGBA32 puts the bytes in memory as red, green, blue, alpha on any byte order, which the
    // indexing below depends on. The conversion makes a new surface, so the loaded one is freed
    // whether or not it succeeds.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (image == nullptr)
        return 1;
    for (int y = 0; y < image->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a row may be padded beyond w * 4.
        auto* row = static_cast<Uint8*>(image->pixels) + y * image->pitch;
        for (int x = 0; x < image->w; ++x) {
            Uint8* p = row + x * 4;
            // Channels are scaled from 0..255 to 0..1, so 51 becomes 0.2. The fixed alpha is only
            // for the calculation: p[3] is never written, and the picture keeps its transparency.
            const Color in{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
            const Color out = Perception::Simulate(in, kind);
            p[0] = Color::ToByte(out.r);
            p[1] = Color::ToByte(out.g);
            p[2] = Color::ToByte(out.b);
        }
    }
    // The result is kept so that the surface is freed once for both outcomes; zero means success.
    const int written = IMG_SavePNG(image, argv[4]);
    SDL_FreeSurface(image);
    if (written != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[4], IMG_GetError());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    // Content that fails to load ends with status 1, the same as a report that finds a shared
    // shape; the message on stderr tells them apart.
    try {
        if (std::strcmp(argv[1], "report") == 0)
            return Report(argc, argv);
        if (std::strcmp(argv[1], "simulate") == 0)
            return Simulate(argc, argv);
    } catch (const cauldron::ContentError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return Usage();
}
