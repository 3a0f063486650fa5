#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "PersistenceFixture.h"
#include "core/GameCurrency.h"
#include "platform/Label.h"

namespace cauldron::testing {
namespace {

constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();

nlohmann::json Prefs(const std::filesystem::path& folder) {
    std::ifstream in(folder / "prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

bool Said(const Workshop& w, const std::string& part) {
    for (const std::string& line : w.h.Log()) {
        if (line.find(part) != std::string::npos)
            return true;
    }
    return false;
}

// Counts at the largest number a file can hold stay there rather than wrap (a signed overflow,
// which the developer build stops at): the launch count of the settings, and an owned
// ingredient's count in the save, which the shop then sells no more of, for nothing paid.
TEST(OutOfRangeValues, CountsAtTheLargestNumberStayThere) {
    DataFolder folder;
    { std::ofstream(folder.path / "prefs.json") << "{\"AmountOfOpensGame\": 2147483647}\n"; }
    nrbf::Save save;
    save.ItemsData = {{kLargest, "Toad Eye"}};
    WriteBytes(folder.SaveFile(), Encoded(save));
    Workshop w(folder.Run());
    EXPECT_EQ(w.Ingredient("Toad Eye").Quantity, kLargest);
    w.Buy({"Toad Eye"});
    EXPECT_EQ(w.Ingredient("Toad Eye").Quantity, kLargest);
    EXPECT_EQ(GameCurrency::Instance->Coins, 500) << "nothing paid for nothing";
    w.Buy({"Bat Wing"});
    EXPECT_EQ(w.Ingredient("Bat Wing").Quantity, 1);
    w.h.Restart();
    EXPECT_EQ(Prefs(folder.path).value("AmountOfOpensGame", 0), kLargest);
    EXPECT_EQ(Decoded(folder.SaveFile()).ItemsData->front(),
              (nrbf::ItemsSaveData{kLargest, "Toad Eye"}));
}

// A wallet's count that is not one (a text) or is below zero is said in the log and taken as
// the new workshop's and as 0, rather than silently as 500 or as a debt.
TEST(OutOfRangeValues, AWalletThatIsNotACountIsSaid) {
    struct Case {
        const char* prefs;
        std::int32_t coins;
        std::int32_t parts;
        const char* said;
    };
    const Case cases[] = {
        {R"({"Coins": "abc", "BoilParts": 2})", 500, 2,
         "\"Coins\" holds the text \"abc\", not a number; it counts as 500"},
        {R"({"Coins": -40, "BoilParts": -3})", 0, 0,
         "\"Coins\" is -40, and a wallet holds no debt; it counts as 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefs);
        DataFolder folder;
        { std::ofstream(folder.path / "prefs.json") << c.prefs; }
        Workshop w(folder.Run());
        EXPECT_EQ(GameCurrency::Instance->Coins, c.coins);
        EXPECT_EQ(GameCurrency::Instance->BoilParts, c.parts);
        EXPECT_TRUE(Said(w, c.said));
    }
}

}  // namespace
}  // namespace cauldron::testing
