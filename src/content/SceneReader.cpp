/*
 * Turns the parsed scene file into a SceneValues, checking each section as it is read. Read wraps
 * the root object and its "MiniGame" object in JsonEntry views; the mini-game helpers take their
 * values from the second view and write them into the one MiniGameValues they share, while the
 * shop helper returns a struct of its own. The helpers fill separate fields, so their order
 * decides only which fault is reported first. A failed check ends the read by throwing, so the
 * caller gets a complete set of values or none.
 */
#include "content/SceneReader.h"

#include <array>
#include <string>

#include "content/JsonEntry.h"

namespace cauldron {

namespace {

std::string Section(std::string_view path) {
    return "section \"" + std::string(path) + "\"";
}

// Accepts the level ranges in any order: each entry goes to the slot of its own level, and the
// seen flags catch a level that is given twice or left out.
void ReadBubbleCounts(const JsonEntry& miniGame, SceneValues::MiniGameValues& values) {
    const nlohmann::json& list = miniGame.List("BubbleCounts");
    std::array<bool, 4> seen = {false, false, false, false};
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonEntry entry(miniGame.File(),
                              Section("MiniGame.BubbleCounts[" + std::to_string(i) + "]"), list[i],
                              {"Level", "Min", "Max"});
        const std::int32_t level = entry.Int("Level");
        // This has to come before the subtraction and cast below: level 0 would give -1, which
        // wraps to a huge index into the four-element arrays.
        if (level < 1 || level > 4)
            entry.Fail("Level", std::to_string(level) + " is outside 1..4");
        const auto index = static_cast<std::size_t>(level - 1);
        if (seen[index])
            entry.Fail("Level", "level " + std::to_string(level) + " has a range already");
        seen[index] = true;
        SceneValues::BubbleCountRange range{entry.Int("Min"), entry.Int("Max")};
        // The spawn interval and the quality share both divide by the count drawn.
        if (range.Min < 1) {
            entry.Fail("Min", std::to_string(range.Min) +
                                  " can give no bubble; the mini-game needs at least one");
        }
        // Equal bounds pass and fix the count. Since Max is exclusive, Min 3 with Max 4 also draws
        // exactly 3.
        if (range.Max < range.Min) {
            entry.Fail("Max", std::to_string(range.Max) + " is below \"Min\" " +
                                  std::to_string(range.Min));
        }
        values.BubbleCounts[index] = range;
    }
    // Repeated levels have been refused by now, so a gap means fewer than four entries. With
    // levels 1, 2 and 4 given, index 2 is still unset and the message names level 3.
    for (std::size_t index = 0; index < 4; ++index) {
        if (!seen[index]) {
            miniGame.Fail("BubbleCounts", "has no range for level " + std::to_string(index + 1));
        }
    }
}

void ReadBubbles(const JsonEntry& miniGame, SceneValues::MiniGameValues& values) {
    const JsonEntry normal(miniGame.File(), Section("MiniGame.NormalBubble"),
                           miniGame.Object("NormalBubble"), {"BubbleLifeTime", "baseScale"});
    values.NormalBubbleLifeTime = normal.Number("BubbleLifeTime");
    // The negated form refuses NaN too, because a comparison with NaN is false.
    if (!(values.NormalBubbleLifeTime > 0.0f)) {
        normal.Fail("BubbleLifeTime", normal.Shown("BubbleLifeTime") + " is not above 0 seconds");
    }
    values.NormalBubbleBaseScale = normal.Vector("baseScale");
    // The bubble grows in steps of 0.01 until it reaches this size; below one step it never shows.
    if (!(values.NormalBubbleBaseScale.x > 0.01f)) {
        normal.Fail("baseScale", normal.Shown("baseScale") +
                                     " has an x not above 0.01, so the bubble would never show");
    }

    const JsonEntry ad(miniGame.File(), Section("MiniGame.AdBubble"), miniGame.Object("AdBubble"),
                       {"BubbleLifeTime"});
    // Read as a whole number, unlike the normal bubble's lifetime, so 1 is the smallest value that
    // passes.
    values.AdBubbleLifeTime = ad.Int("BubbleLifeTime");
    if (values.AdBubbleLifeTime < 1) {
        ad.Fail("BubbleLifeTime",
                std::to_string(values.AdBubbleLifeTime) + " is not above 0 seconds");
    }
}

void ReadSpawnLine(const JsonEntry& miniGame, SceneValues::MiniGameValues& values) {
    values.AdBubbleDelay = miniGame.Number("AdBubbleDelay");
    // Zero passes and puts the advert bubble at the very start of boiling.
    if (values.AdBubbleDelay < 0.0f) {
        miniGame.Fail("AdBubbleDelay", miniGame.Shown("AdBubbleDelay") + " is below 0 seconds");
    }
    const JsonEntry line(miniGame.File(), Section("MiniGame.SpawnLine"),
                         miniGame.Object("SpawnLine"),
                         {"y", "NormalMinX", "NormalMaxX", "AdMinX", "AdMaxX"});
    values.SpawnY = line.Number("y");
    values.NormalSpawnMinX = line.Number("NormalMinX");
    values.NormalSpawnMaxX = line.Number("NormalMaxX");
    values.AdSpawnMinX = line.Number("AdMinX");
    values.AdSpawnMaxX = line.Number("AdMaxX");
    // Equal ends pass and give a line of zero width; a reversed pair is refused, so users of the
    // range can rely on the minimum not exceeding the maximum.
    if (values.NormalSpawnMaxX < values.NormalSpawnMinX) {
        line.Fail("NormalMaxX", line.Shown("NormalMaxX") + " is left of \"NormalMinX\" " +
                                    line.Shown("NormalMinX"));
    }
    if (values.AdSpawnMaxX < values.AdSpawnMinX) {
        line.Fail("AdMaxX",
                  line.Shown("AdMaxX") + " is left of \"AdMinX\" " + line.Shown("AdMinX"));
    }
}

// Takes the root entry rather than the mini-game's, because "Shop" sits beside "MiniGame" at the
// top level.
SceneValues::ShopValues ReadShop(const JsonEntry& root) {
    const JsonEntry shop(root.File(), Section("Shop"), root.Object("Shop"),
                         {"MinutesToUpdateCap", "Modifier"});
    SceneValues::ShopValues values;
    values.MinutesToUpdateCap = shop.Int("MinutesToUpdateCap");
    if (values.MinutesToUpdateCap < 1) {
        shop.Fail("MinutesToUpdateCap",
                  std::to_string(values.MinutesToUpdateCap) + " is not above 0 minutes");
    }
    values.Modifier = shop.Int("Modifier");
    if (values.Modifier < 1) {
        shop.Fail("Modifier",
                  std::to_string(values.Modifier) + " is not above 0; prices divide by it");
    }
    return values;
}

}  // namespace

SceneValues SceneReader::Read(const ContentFile& file) {
    const JsonEntry root(file, "", file.Root(), {"MiniGame", "Shop"});
    const JsonEntry miniGame(
        file, Section("MiniGame"), root.Object("MiniGame"),
        {"BubbleCounts", "NormalBubble", "AdBubble", "AdBubbleDelay", "SpawnLine"});
    SceneValues values;
    ReadBubbleCounts(miniGame, values.MiniGame);
    ReadBubbles(miniGame, values.MiniGame);
    ReadSpawnLine(miniGame, values.MiniGame);
    values.Shop = ReadShop(root);
    return values;
}

}  // namespace cauldron
