#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PersistenceFixture.h"

namespace cauldron::testing {
namespace {

#if defined(CAULDRON_BINARY) && defined(CAULDRON_SAVE_TOOL)
std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// Standard output of a command, and its exit status.
std::string Output(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    status = ::pclose(pipe);
    return out;
}

// The game run from a script, as a player's session: it buys, brews and quits; the save tool
// reads the file it left, and the next start of the game is where the player left off.
TEST(SaveScenario, AScriptedSessionLeavesASaveThatTheToolPrintsAndTheGameRestores) {
    DataFolder folder;
    const std::string script =
        std::string(CAULDRON_SOURCE_DIR) + "/tests/persistence/scenarios/buy_brew_quit.script";
    const std::string run = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                            Quoted(CAULDRON_BINARY) + " --headless --seed 3 --script " +
                            Quoted(script) + " --data-dir " + Quoted(folder.path.string());
    ASSERT_EQ(std::system(run.c_str()), 0) << run;

    int status = -1;
    const std::string dump =
        Output(Quoted(CAULDRON_SAVE_TOOL) + " dump " + Quoted(folder.SaveFile().string()), status);
    ASSERT_EQ(status, 0) << dump;
    for (const char* line :
         {"ItemsData.Count=1\n", "ItemsData[0].Name=\"Bat Wing\"\n", "ItemsData[0].Quantity=1\n",
          "PotioneData.Count=1\n", "PotioneData[0].Name=\"Swamp Tonic\"\n",
          "ItemsCapData.Count=3\n", "ItemsCapData[0].Name=\"Bat Wing\"\n"}) {
        EXPECT_NE(dump.find(line), std::string::npos) << line << "in:\n" << dump;
    }

    Workshop w(folder.Run());
    ASSERT_EQ(w.Potions().existingPotions.size(), 1u);
    EXPECT_EQ(w.Potions().existingPotions[0].Name, "Swamp Tonic");
    EXPECT_TRUE(w.h.Shown(kPotionRows + "Swamp Tonic"));
    EXPECT_TRUE(w.h.Shown(kIngredientRows + "Bat Wing"));
    EXPECT_EQ(w.Ingredient("Bat Wing").Quantity, 1);
    EXPECT_TRUE(w.Recipe("Swamp Tonic").IsDiscovered);
}
#endif

}  // namespace
}  // namespace cauldron::testing
