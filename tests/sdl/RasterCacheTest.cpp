// Rasters made ahead of drawing: several at once for a frame's new pictures, and large ones
// kept on disk between runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "CanvasFixture.h"
#include "platform/sdl/RasterDiskCache.h"

namespace cauldron::sdl::test {
namespace {

namespace fs = std::filesystem;

PictureDraw Pic(const std::string& key, Rect dest) {
    PictureDraw d;
    d.picture = Picture{key};
    d.dest = dest;
    return d;
}

// Each step right adds 7 and each row down adds 13, so neighbouring pixels differ and a shifted or
// skewed copy shows. The largest sum for 300 x 250 is 299 * 7 + 249 * 13 = 5330, which never
// reaches the alpha byte: every pixel stays opaque.
SurfacePtr Gradient(int w, int h) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888));
    for (int y = 0; y < h; ++y) {
        // The pitch counts bytes and may exceed four times the width, so the row is found on a
        // char pointer before the cast to pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = 0xff000000u | static_cast<std::uint32_t>(x * 7 + y * 13);
    }
    return s;
}

// Compares row by row, width times four bytes each, so padding at the end of a row doesn't count.
// The four bytes a pixel are fixed here: both surfaces must have a 32-bit format.
bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h || a.format->format != b.format->format)
        return false;
    for (int y = 0; y < a.h; ++y) {
        if (std::memcmp(static_cast<const char*>(a.pixels) + y * a.pitch,
                        static_cast<const char*>(b.pixels) + y * b.pitch,
                        static_cast<std::size_t>(a.w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

class DiskCacheTest : public ::testing::Test {
  protected:
    // Must stay declared before the folder, whose initialiser asks it for the root.
    TestAssets assets;  // a temporary folder, removed after
    fs::path folder = assets.Root() / "cache";
};

TEST_F(DiskCacheTest, KeepsARasterAndRefusesAnyFileThatIsNotExactlyOne) {
    const SurfacePtr raster = Gradient(300, 250);
    const std::string key = RasterDiskCache::Key("<svg/>", 300, 250);
    {
        RasterDiskCache cache(folder);
        EXPECT_EQ(cache.Load(key), nullptr);
        cache.Save(key, *raster);
        // Flushed before the load, so the result doesn't depend on when the save reaches the disk.
        cache.Flush();
        const SurfacePtr back = cache.Load(key);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(SamePixels(*back, *raster));
    }
    // Another run finds it; a changed picture or size is another name.
    EXPECT_NE(RasterDiskCache(folder).Load(key), nullptr);
    EXPECT_NE(RasterDiskCache::Key("<svg />", 300, 250), key);
    EXPECT_NE(RasterDiskCache::Key("<svg/>", 300, 251), key);

    const fs::path file = folder / (key + ".raster");
    // The exact bytes of the saved file. Each damaged version below starts from these and changes
    // one thing, so a refusal can be put down to that change.
    std::string good;
    {
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Overwrites the file under its usual name and tells whether the load is refused. The
    // temporary stream closes at the end of its statement, so all bytes are written before the
    // load. A new cache object is used each time, so nothing an earlier one remembers can answer.
    auto damaged = [&](std::string bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return RasterDiskCache(folder).Load(key) == nullptr;
    };
    std::string wider = good;
    wider[8] = static_cast<char>(wider[8] + 1);  // the header's width no longer fits the size
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string badFormat = good;
    badFormat[16] = 0;
    EXPECT_TRUE(damaged(good.substr(0, good.size() - 1)));  // cut short
    EXPECT_TRUE(damaged(good + "x"));                       // grown
    EXPECT_TRUE(damaged(wider));
    EXPECT_TRUE(damaged(badMagic));
    EXPECT_TRUE(damaged(badFormat));
    EXPECT_TRUE(damaged(""));
    // The untouched bytes go last through the same helper, which shows that the refusals came from
    // the damage and not from the rewriting.
    EXPECT_FALSE(damaged(good));
}

TEST_F(DiskCacheTest, TheLeastRecentlyUsedGoFirstOnceTheFolderPassesItsBudget) {
    const SurfacePtr raster = Gradient(256, 256);  // 256 KiB a file: three fit
    // The budget is 819200 bytes and a raster's pixels take 256 * 256 * 4 = 262144. Three come to
    // 786432 and fit; a fourth makes 1048576, so saving it must push out one file, and one is
    // enough.
    RasterDiskCache cache(folder, 800u << 10);
    auto save = [&](const std::string& key) {
        cache.Save(key, *raster);
        cache.Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // file times apart
    };
    save("a");
    save("b");
    save("c");
    // This load must count as a use. If only the time of writing counted, "a" would be the one to
    // go when "d" is saved.
    ASSERT_NE(cache.Load("a"), nullptr);  // used again: b is now the oldest
    // Keeps the use of "a" and the writing of "d" apart in time too.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    save("d");
    EXPECT_NE(cache.Load("a"), nullptr);
    EXPECT_EQ(cache.Load("b"), nullptr);
    EXPECT_NE(cache.Load("c"), nullptr);
    EXPECT_NE(cache.Load("d"), nullptr);
}

class AheadTest : public CanvasFixture {};

TEST_F(AheadTest, AFramesNewPicturesAreEachRasterisedOnceAndWhatIsOutOfSightNot) {
    const std::vector<std::string> colours = {"#ff0000", "#00ff00", "#0000ff", "#ffff00"};
    for (std::size_t i = 0; i < colours.size(); ++i)
        assets.SolidSprite("p" + std::to_string(i) + ".svg", colours[i]);
    assets.SolidSprite("below.svg", "#ffffff");
    assets.SolidSprite("clipped.svg", "#ffffff");
    // The second frame draws the same again and must add nothing to the count.
    for (int frame = 0; frame < 2; ++frame) {
        Frame([&](auto& c) {
            for (std::size_t i = 0; i < colours.size(); ++i) {
                const float x = 40.0f * static_cast<float>(i);
                // Both draws of a picture have one size, so a single 40 x 40 raster serves them,
                // even though neither exists when the frame begins.
                c.Draw(Pic("p" + std::to_string(i) + ".svg", {x, 0, 40, 40}));
                c.Draw(Pic("p" + std::to_string(i) + ".svg", {x, 100, 40, 40}));  // twice
            }
            c.Draw(Pic("below.svg", {0, kHeight + 10.0f, 40, 40}));
            PictureDraw clipped = Pic("clipped.svg", {0, 150, 40, 40});
            // The picture spans x 0 to 40 and the clip x 100 to 150, so nothing of it can be seen
            // although its dest is on the bitmap.
            clipped.clip = Rect{100, 100, 50, 50};
            c.Draw(clipped);
        });
    }
    // Four visible pictures drawn twice in two frames are 16 draws but 4 rasters. Rasterising the
    // two hidden pictures as well would make it 6.
    EXPECT_EQ(Canvas().Inner().GetStats().pictures.rasterizations, colours.size());
    EXPECT_TRUE(LooksLike(At(20, 20), Rgb{255, 0, 0}));
    // The fourth picture covers x 120 to 160, and its second draw y 100 to 140, so this point is
    // yellow.
    EXPECT_TRUE(LooksLike(At(140, 120), Rgb{255, 255, 0}));
    EXPECT_TRUE(LooksLike(At(20, 170), Rgb{0, 0, 0}));
}

// A frame that draws more than the cache holds would rasterise its pictures anew every frame;
// the cache grows to hold it instead.
TEST_F(AheadTest, AFrameLargerThanTheCacheGrowsItRatherThanRasterisingEveryFrame) {
    constexpr int kPictures = 5;  // 1.4 MB each at 600x600, beyond the 4 MB of a small screen
    for (int i = 0; i < kPictures; ++i)
        assets.SolidSprite("p" + std::to_string(i) + ".svg", "#808080");
    // The five rasters take about 7.2 MB together. Were the cache held to 4 MB, later frames would
    // have to rasterise again what had been dropped; the count must stay at 5 over all four
    // frames.
    for (int frame = 0; frame < 4; ++frame) {
        Frame([&](auto& c) {
            for (int i = 0; i < kPictures; ++i)
                c.Draw(Pic("p" + std::to_string(i) + ".svg", {0, 0, 600, 600}));
        });
    }
    const auto stats = Canvas().Inner().GetStats().pictures;
    EXPECT_EQ(stats.rasterizations, static_cast<std::size_t>(kPictures));
    EXPECT_GE(stats.budgetBytes, stats.frameBytes);
}

TEST_F(AheadTest, ALargePictureIsReadBackFromDiskByTheNextRunAsItWasDrawn) {
    assets.Sprite("big.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='300'>"
                  "<rect width='300' height='300' fill='#203040'/>"
                  "<circle cx='150' cy='150' r='120' fill='#e08020'/></svg>");
    const fs::path folder = assets.Root() / "cache";
    // Each call builds its own canvas and destroys it on return, so the second call starts with
    // nothing in memory and shares only the folder with the first.
    auto run = [&](std::size_t& reads) {
        SdlCanvas::Options options;
        options.assets = assets.Root();
        options.rasterCache = folder;
        SdlSoftwareCanvas canvas(kWidth, kHeight, options);
        canvas.Begin(Color::Black());
        canvas.Draw(Pic("big.svg", {0, 0, 300, 300}));
        canvas.End();
        reads = canvas.Inner().GetStats().pictures.diskReads;
        // The canvas ends with this call, so its frame is copied out first.
        return SurfacePtr(SDL_DuplicateSurface(canvas.Surface()));
    };
    std::size_t firstReads = 0;
    std::size_t secondReads = 0;
    const SurfacePtr first = run(firstReads);
    const SurfacePtr second = run(secondReads);
    EXPECT_EQ(firstReads, 0u);
    EXPECT_EQ(secondReads, 1u);
    EXPECT_TRUE(SamePixels(*first, *second));
}

// The backdrop of a first start is made in bands on several threads; it is kept on disk under
// the name of the whole raster it stands for, and a later start reads it back as it was drawn.
TEST_F(AheadTest, ALargePictureIsMadeInBandsAndKeptOnDiskUnderTheWholeRastersName) {
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='300' viewBox='0 0 300 300'>"
        "<rect width='300' height='300' fill='#203040'/>"
        "<circle cx='150' cy='150' r='120' fill='#e08020'/></svg>";
    assets.Sprite("big.svg", svg);
    const fs::path folder = assets.Root() / "cache";
    struct Run {
        PicturePainter::Stats stats;
        SurfacePtr frame;
    };
    // The result is declared outside the inner block so that it outlives the canvas: the stats and
    // a copy of the frame are taken while the canvas exists, and the caller looks at the folder
    // only after it is gone.
    auto run = [&] {
        SdlCanvas::Options options;
        options.assets = assets.Root();
        options.rasterCache = folder;
        Run out;
        {
            SdlSoftwareCanvas canvas(kWidth, kHeight, options);
            canvas.Begin(Color::Black());
            // The picture reaches from -100 to 500 on both axes, so part of it lies off the
            // bitmap. The raster kept is still the full 600 x 600.
            canvas.Draw(Pic("big.svg", {-100, -100, 600, 600}));
            canvas.End();
            out.stats = canvas.Inner().GetStats().pictures;
            out.frame.reset(SDL_DuplicateSurface(canvas.Surface()));
        }  // its rasters are on disk once it is gone
        return out;
    };
    const Run first = run();
    // With one hardware thread no bands are expected. The call may also return 0 when the number
    // is unknown, which counts as one thread here.
    const bool threads = std::thread::hardware_concurrency() > 1;
    EXPECT_EQ(first.stats.banded, threads ? 1u : 0u);
    EXPECT_EQ(first.stats.diskReads, 0u);
    // The key is made from the picture's text and the full size alone, so neither the bands nor
    // the visible part may affect the name.
    EXPECT_TRUE(fs::exists(folder / (RasterDiskCache::Key(svg, 600, 600) + ".raster")));
    const Run second = run();
    EXPECT_EQ(second.stats.diskReads, 1u);
    // The raster comes from disk this time, so no bands are made, whatever the number of threads.
    EXPECT_EQ(second.stats.banded, 0u);
    EXPECT_TRUE(SamePixels(*first.frame, *second.frame));
    // The picture as it is: blue in the corner, the orange circle in the middle.
    auto at = [&](int x, int y) {
        const auto* row =
            static_cast<const std::uint8_t*>(first.frame->pixels) + y * first.frame->pitch;
        Rgb c;
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        SDL_GetRGB(reinterpret_cast<const std::uint32_t*>(row)[x], first.frame->format, &r, &g, &b);
        c.r = r;
        c.g = g;
        c.b = b;
        return c;
    };
    // The picture is drawn at twice its size from -100, so (5, 5) is 52.5, 52.5 in its own units.
    // That is about 138 from the centre, outside the radius of 120.
    EXPECT_TRUE(LooksLike(at(5, 5), Rgb{0x20, 0x30, 0x40}));
    // This point is 147.5, 147.5 in the picture's units, close to the centre of the circle.
    EXPECT_TRUE(LooksLike(at(195, 195), Rgb{0xe0, 0x80, 0x20}));
}

}  // namespace
}  // namespace cauldron::sdl::test
