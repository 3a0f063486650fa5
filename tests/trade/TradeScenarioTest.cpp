#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/Harness.h"
#include "trade/UI_SellShop.h"

namespace cauldron::testing {
namespace {

#ifdef CAULDRON_BINARY
// The game itself, started the way a player's first run goes: buy the two ingredients of Swamp
// Tonic (20 and 24 coins), brew it, take it and sell it; the coins it ends with are in the
// settings file when the game has closed.
TEST(TradeScenario, ABoughtBrewedAndSoldPotionPaysIntoTheStoredWallet) {
    const std::filesystem::path data = FreshTempFolder("trade-scenario");
    const std::filesystem::path script = std::filesystem::path(CAULDRON_SOURCE_DIR) /
                                         "tests/trade/scenarios/buy_brew_take_sell.script";
    const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") +
                                CAULDRON_BINARY + "' --headless --seed 7 --script '" +
                                script.string() + "' --data-dir '" + data.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::ifstream in(data / "prefs.json");
    ASSERT_TRUE(in) << "no prefs.json";
    const nlohmann::json prefs = nlohmann::json::parse(in);
    // The brew is worth 48 (110 % of 44); what it sells for depends on the bubbles missed.
    const int paid = 20 + 24;
    const int coins = prefs.at("Coins").get<int>();
    bool soldAtAQualityPrice = false;
    for (int quality = 1; quality <= 4; ++quality) {
        soldAtAQualityPrice |= coins == 500 - paid + UI_SellShop::SalePrice(48, quality);
    }
    EXPECT_TRUE(soldAtAQualityPrice) << "coins " << coins;
    std::filesystem::remove_all(data);
}
#endif

}  // namespace
}  // namespace cauldron::testing
