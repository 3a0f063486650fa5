// The cost of a frame on the software canvas: the renderer headless runs and screenshots use,
// and the one a machine without a GPU falls back to.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/SdlSoftwareCanvas.h"

namespace cauldron::sdl {
namespace {

// Icons shaped like the game's: round, outlined, with transparent corners.
class BenchAssets {
  public:
    // The constructor's table of fills is sized by this count. Raising it without adding colours
    // leaves null pointers at the table's end, which would then be streamed into the pictures.
    static constexpr int kIcons = 8;

    // The process id in the folder name keeps two runs at the same time from writing to, or
    // removing, each other's icons.
    BenchAssets() {
        root_ =
            std::filesystem::temp_directory_path() / ("cauldron-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(root_ / "sprites");
        const char* fills[kIcons] = {"#b3364a", "#6b8f3a", "#3aa39a", "#e0a526",
                                     "#6a3d7a", "#b8642c", "#34466e", "#f3e2b8"};
        for (int i = 0; i < kIcons; ++i) {
            // The stream is a temporary, closed at the end of this statement, so each icon is
            // complete on disk before a canvas can ask for it.
            std::ofstream(root_ / "sprites" / Name(i))
                << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                   "viewBox=\"0 0 256 256\"><circle cx=\"128\" cy=\"128\" r=\"110\" fill=\""
                << fills[i]
                << "\" stroke=\"#2a1a10\" stroke-width=\"10\"/><ellipse cx=\"96\" cy=\"90\" "
                   "rx=\"30\" ry=\"18\" fill=\"#ffffff\" fill-opacity=\"0.5\"/></svg>";
        }
    }
    ~BenchAssets() {
        // The overload taking an error code reports a failed removal instead of throwing, which
        // from a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    static std::string Name(int i) { return "icon" + std::to_string(i) + ".svg"; }
    const std::filesystem::path& Root() const { return root_; }

  private:
    std::filesystem::path root_;
};

// The icons are written on the first call, shared by every benchmark after it, and removed when
// the program exits.
const BenchAssets& Assets() {
    static const BenchAssets assets;
    return assets;
}

// Hands the canvas back even when it is not valid. SkipWithError only marks the run, so the caller
// must still test Valid() and return before drawing.
std::unique_ptr<SdlSoftwareCanvas> MakeCanvas(benchmark::State& state) {
    SdlCanvas::Options options;
    options.assets = Assets().Root();
    auto canvas = std::make_unique<SdlSoftwareCanvas>(static_cast<int>(state.range(0)),
                                                      static_cast<int>(state.range(1)), options);
    if (!canvas->Valid())
        state.SkipWithError(canvas->Error().c_str());
    return canvas;
}

// The layout depends on the index alone, so every run draws the same frame. The remainder keeps
// each 64-pixel picture inside the canvas: at 540 wide, picture 20 lands at x = 740 % 476 = 264.
// Both sides must be larger than 64, or the remainder has a zero or negative divisor.
std::vector<PictureDraw> Pictures(int width, int height, bool tinted, bool turned) {
    std::vector<PictureDraw> out;
    for (int i = 0; i < 300; ++i) {
        PictureDraw d;
        d.picture = Picture{BenchAssets::Name(i % BenchAssets::kIcons)};
        d.dest = {static_cast<float>((i * 37) % (width - 64)),
                  static_cast<float>((i * 53) % (height - 64)), 64, 64};
        // Alpha alternates between 0.5 for even pictures and 1.0 for odd ones, so both translucent
        // and opaque tints are drawn.
        if (tinted)
            d.tint = {1.0f, 0.8f, 0.6f, 0.5f + 0.5f * static_cast<float>(i % 2)};
        // Smoke and bubbles turn as they rise; the icons are not round, so every turn counts.
        if (turned)
            d.rotationDegrees = static_cast<float>((i * 37) % 360);
        out.push_back(d);
    }
    return out;
}

// The last label starts at 40 + 44 * 19 = 876 and ends at 916, so all twenty fit the 960-pixel
// height of the smaller size.
std::vector<TextDraw> Labels(int width) {
    std::vector<TextDraw> out;
    for (int i = 0; i < 20; ++i) {
        TextDraw t;
        t.text = i % 2 == 0 ? "Moonpetal <color=#e0a526>" + std::to_string(120 + i) + "$</color>"
                            : "A <b>bold</b> brew of the night, bubbling over the rim";
        t.dest = {20.0f, 40.0f + 44.0f * static_cast<float>(i), static_cast<float>(width - 40),
                  40.0f};
        t.fontSize = 28.0f;
        t.alignment = i % 3 == 0 ? TextAlignment::Center : TextAlignment::Left;
        out.push_back(t);
    }
    return out;
}

void Run(benchmark::State& state, bool tinted, bool pictures, bool labels, bool turned = false) {
    auto canvas = MakeCanvas(state);
    if (!canvas->Valid())
        return;
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    // Both lists are built before the timed loop, so making the strings and vectors is not
    // measured.
    const auto picks = Pictures(w, h, tinted, turned);
    const auto texts = Labels(w);
    auto frame = [&] {
        canvas->Begin(Color{0.14f, 0.19f, 0.31f, 1.0f});
        if (pictures) {
            for (const auto& d : picks)
                canvas->Draw(d);
        }
        if (labels) {
            for (const auto& t : texts)
                canvas->Draw(t);
        }
        canvas->End();
    };
    frame();  // fills the caches: what is measured is a frame of cached pictures and labels
    // Taken after the warm-up frame, so the differences below count only work done inside the
    // timed loop. They are totals over all iterations, not figures per frame.
    const auto before = canvas->Inner().GetStats();
    for (auto _ : state)
        frame();
    const auto after = canvas->Inner().GetStats();
    state.counters["rasters"] =
        static_cast<double>(after.pictures.rasterizations - before.pictures.rasterizations);
    state.counters["text_renders"] = static_cast<double>(after.text.renders - before.text.renders);
}

void BM_Pictures(benchmark::State& state) {
    Run(state, false, true, false);
}
void BM_PicturesTinted(benchmark::State& state) {
    Run(state, true, true, false);
}
void BM_PicturesTintedAndTurned(benchmark::State& state) {
    Run(state, true, true, false, true);
}
void BM_Labels(benchmark::State& state) {
    Run(state, false, false, true);
}
void BM_PicturesAndLabels(benchmark::State& state) {
    Run(state, false, true, true);
}

// The first time a picture is shown: parse and rasterise one 64 px icon.
void BM_RasteriseIcon(benchmark::State& state) {
    SdlCanvas::Options options;
    options.assets = Assets().Root();
    SdlSoftwareCanvas canvas(128, 128, options);
    int size = 64;
    for (auto _ : state) {
        canvas.Begin(Color::Black());
        PictureDraw d;
        d.picture = Picture{BenchAssets::Name(0)};
        // A fresh size each time defeats the cache; the ladder would too, so step widely.
        d.dest = {0, 0, static_cast<float>(size), 64};
        // The width climbs from 64 to 127 and starts again, so it stays within the 128-pixel
        // canvas and repeats after 64 iterations.
        size = size >= 127 ? 64 : size + 1;
        canvas.Draw(d);
        canvas.End();
    }
}

// Width comes first and height second, the order in which MakeCanvas and Run read the ranges. A
// benchmark that goes through Run needs both.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Pictures)->Apply(Sizes);
BENCHMARK(BM_PicturesTinted)->Apply(Sizes);
BENCHMARK(BM_PicturesTintedAndTurned)->Apply(Sizes);
BENCHMARK(BM_Labels)->Apply(Sizes);
BENCHMARK(BM_PicturesAndLabels)->Apply(Sizes);
BENCHMARK(BM_RasteriseIcon)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cauldron::sdl
