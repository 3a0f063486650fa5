#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PersistenceFixture.h"
#include "core/GameCurrency.h"
#include "core/Potion.h"
#include "nrbf/SaveReader.h"
#include "persistence/UnsavedProgressNotice.h"
#include "platform/Label.h"

namespace cauldron::testing {
namespace {

const std::string kBanner = "Canvas/UnsavedProgress/Window";

// A potion's name that the file holds once and every potion refers to, while a reader holds
// a copy of it per potion: the memory the reading needs grows much faster than the file, so
// that the limit is reached with tens of thousands of potions rather than hundreds.
const std::string kLongName(400, 'Z');

// Whether the game's next start would read the save `base` holds with `potions` more owned
// potions (the decode is the reader's own: its size and its memory rule).
bool Reads(nrbf::Save save, std::size_t potions) {
    save.PotioneData->insert(save.PotioneData->end(), potions,
                             nrbf::PotioneSaveData{kLongName, 3, 55});
    const auto bytes = Encoded(save);
    return bytes.size() <= nrbf::SaveCodec::kLargestFile &&
           std::holds_alternative<nrbf::Save>(nrbf::SaveCodec::Decode(bytes));
}

// The most potions beside the rest of `base` that a save may hold and still read: its reader
// refuses a file that needs more memory than its size allows (twice the size and 8 MiB).
std::size_t MostPotions(const nrbf::Save& base) {
    std::size_t readable = 0;
    std::size_t refused = 1;
    while (Reads(base, refused)) {
        readable = refused;
        refused *= 2;
    }
    while (refused - readable > 1) {
        const std::size_t middle = readable + (refused - readable) / 2;
        (Reads(base, middle) ? readable : refused) = middle;
    }
    return readable;
}

// Whatever the game writes, it reads. A workshop one potion past what a save can hold is not
// saved: the files stay those of the last save, the player is told, and nothing the same
// action changed in the settings (the coins) goes out without the save. One potion sold, and
// the save that goes out is one the next start reads.
TEST(SaveSizeLimit, TheGameWritesNoSaveItWouldRefuse) {
    DataFolder folder;
    Workshop w(folder.Run());
    w.Buy({"Toad Eye"});
    const nrbf::Save base = Decoded(folder.SaveFile());
    const std::size_t most = MostPotions(base);
    ASSERT_GT(most, 1000u);

    const FinalResultFormula& tonic = w.Recipe("Swamp Tonic");
    auto& potions = w.Potions().existingPotions;
    for (std::size_t i = 0; i < most; ++i) {
        Potion p = Potion::FromRecipe(tonic);
        p.Name = kLongName;
        p.QualityLvl = 3;
        p.PotionPrice = 55;
        potions.push_back(p);
    }
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(Decoded(folder.SaveFile()).PotioneData->size(), most);

    // One more, with the coins it cost: neither reaches the disk.
    const auto before = FileBytes(folder.SaveFile());
    const auto prefsBefore = FileBytes(folder.path / "prefs.json");
    potions.push_back(potions.back());
    GameCurrency::Instance->UseCoins(10);
    EXPECT_FALSE(w.Save());
    w.h.Frames(1);
    EXPECT_EQ(FileBytes(folder.SaveFile()), before);
    EXPECT_EQ(FileBytes(folder.path / "prefs.json"), prefsBefore);
    ASSERT_TRUE(w.h.Shown(kBanner));
    EXPECT_NE(w.h.Get<Label>(kBanner + "/Message").text.find("more than a save file can keep"),
              std::string::npos);

    // Sold again: the save goes out, with the coins, and the next start reads it.
    potions.pop_back();
    GameCurrency::Instance->AddCoins(25);
    EXPECT_TRUE(w.Save());
    w.h.Frames(1);
    EXPECT_FALSE(w.h.Shown(kBanner));
    EXPECT_EQ(Decoded(folder.SaveFile()).PotioneData->size(), most);
    EXPECT_NE(FileBytes(folder.path / "prefs.json"), prefsBefore);
}

}  // namespace
}  // namespace cauldron::testing
