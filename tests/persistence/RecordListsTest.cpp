/*
 * Exercises the two save lists that copy character and achievement records between the game's
 * objects and the save data. The first tests call Apply, Write and Clear directly on small local
 * records, without a save file. The last one plugs the lists into a real save manager and follows
 * them through a save, a second run, a load and a reset. The lists work on the caller's own
 * containers, so the tests change and inspect those containers while a list is in use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PersistenceFixture.h"
#include "persistence/AchivementsSaveList.h"
#include "persistence/CharactersSaveList.h"

namespace cauldron::testing {
namespace {

// The records of the roster and the achievements book, with the fields the save uses, until
// those subsystems bring their own.
struct Character {
    // A stage is held twice, as this value and as the text in TaskState that goes to the file;
    // loading and resetting have to change both together.
    enum class TaskStages { AtStart, InProgress, Finish, InReload };
    std::string CharacterName;
    std::int32_t TaskID = 1;
    std::string TaskDelay;
    std::string TaskState = "AtStart";
    TaskStages taskStages = TaskStages::AtStart;
    bool IsDiscovered = false;
};

struct Achivement {
    std::string AchivementName;
    bool IsRewarded = false;
};

Character Newcomer(const char* name) {
    Character c;
    c.CharacterName = name;
    return c;
}

Achivement Unrewarded(const char* name) {
    Achivement a;
    a.AchivementName = name;
    return a;
}

TEST(SavedCharacters, AStageComesBackAsItsStageAndAnUnknownOneChangesNothing) {
    Character zombie{
        "Zombie", 2, "12/23/2026 11:00:00", "InProgress", Character::TaskStages::InProgress, true};
    Character knight = Newcomer("Knight");
    Character mage{"Mage", 4, "", "InReload", Character::TaskStages::InReload, true};
    // A container of pointers here and one of plain objects in the last test: the list has to
    // accept either.
    std::vector<Character*> roster{&zombie, &knight, &mage};
    CharactersSaveList list(roster);

    // Fields run task number, delay, name, stage, discovered. "Sleeping" is no stage, and
    // "Necromancer" is nobody in the roster.
    list.Apply({{3, "12/24/2026 09:30:00", "Knight", "Finish", true},
                {7, "x", "Mage", "Sleeping", false},
                {9, "y", "Necromancer", "Finish", true}});
    EXPECT_EQ(knight.TaskID, 3);
    EXPECT_EQ(knight.TaskDelay, "12/24/2026 09:30:00");
    EXPECT_EQ(knight.TaskState, "Finish");
    EXPECT_EQ(knight.taskStages, Character::TaskStages::Finish);
    EXPECT_TRUE(knight.IsDiscovered);
    // The rest of an element with a stage of no name still applies.
    EXPECT_EQ(mage.TaskID, 7);
    // Both forms keep the old stage, so the text never disagrees with the enum.
    EXPECT_EQ(mage.TaskState, "InReload");
    EXPECT_EQ(mage.taskStages, Character::TaskStages::InReload);

    std::vector<nrbf::CharacterSaveData> written;
    list.Write(written);
    // Records follow roster order, not the order applied. The unknown stage is not carried back
    // out, and the unmatched name has added no fourth record.
    EXPECT_EQ(written, (std::vector<nrbf::CharacterSaveData>{
                           {2, "12/23/2026 11:00:00", "Zombie", "InProgress", true},
                           {3, "12/24/2026 09:30:00", "Knight", "Finish", true},
                           {7, "x", "Mage", "InReload", false}}));

    list.Clear();
    for (const Character* c : roster) {
        SCOPED_TRACE(c->CharacterName);
        EXPECT_EQ(c->TaskID, 1);
        EXPECT_EQ(c->TaskState, "AtStart");
        EXPECT_EQ(c->taskStages, Character::TaskStages::AtStart);
        // Zombie is the one character a new game already knows; Knight, discovered by the load
        // above, is hidden again.
        EXPECT_EQ(c->IsDiscovered, c->CharacterName == "Zombie");
    }
    EXPECT_EQ(knight.TaskDelay, "12/24/2026 09:30:00") << "the reset keeps task delays";
}

TEST(SavedAchivements, RewardsGoByNameToEveryAchievementOfThatName) {
    std::vector<Achivement> book{
        Unrewarded("Herbalist"), {"Pyromancer", true}, Unrewarded("Herbalist")};
    AchivementsSaveList list(book);
    // The false for Pyromancer must overwrite its true: a load replaces the flag and does not
    // merge it. The name that matches nothing is passed over.
    list.Apply({{"Herbalist", true}, {"Pyromancer", false}, {"Nobody", true}});
    EXPECT_TRUE(book[0].IsRewarded);
    EXPECT_FALSE(book[1].IsRewarded);
    EXPECT_TRUE(book[2].IsRewarded);
    list.Clear();
    std::vector<nrbf::AchivementsSaveData> written;
    list.Write(written);
    // Duplicates are not merged on writing: three entries in the book give three records, in book
    // order.
    EXPECT_EQ(written, (std::vector<nrbf::AchivementsSaveData>{
                           {"Herbalist", false}, {"Pyromancer", false}, {"Herbalist", false}}));
}

// Once the roster and the book plug into the save manager, their lists are written and read
// like the others: a character left in stage "Finish" is written back the same way.
TEST(SavedCharacters, PluggedIntoTheManagerTheyAreWrittenAndLoaded) {
    DataFolder folder;
    // Declared before the workshops so that they outlive the lists built on them.
    std::vector<Character> roster{Newcomer("Zombie"), Newcomer("Knight")};
    std::vector<Achivement> book{Unrewarded("Herbalist")};
    auto plugIn = [&](Workshop& w) {
        w.Manager().charactersSave =
            std::make_shared<CharactersSaveList<std::vector<Character>>>(roster);
        w.Manager().achivementsSave =
            std::make_shared<AchivementsSaveList<std::vector<Achivement>>>(book);
    };
    {
        Workshop w(folder.Run());
        plugIn(w);
        roster[1] = {"Knight", 2, "12/23/2026 12:00:00", "Finish", Character::TaskStages::Finish,
                     true};
        book[0].IsRewarded = true;
        // The word does not limit what is written: the achievement's reward goes into the file
        // with the characters.
        ASSERT_TRUE(w.Save("Character"));
    }
    // Back to newcomers, so any progress found after loading must have come from the file.
    roster = {Newcomer("Zombie"), Newcomer("Knight")};
    book = {Unrewarded("Herbalist")};
    Workshop w(folder.Run());
    // The start-up load ran inside the constructor, before these lists were in place, so both
    // parts are loaded by hand below.
    plugIn(w);
    w.Manager().LoadGame("Character");
    w.Manager().LoadGame("Achivements");
    EXPECT_EQ(roster[1].taskStages, Character::TaskStages::Finish);
    EXPECT_EQ(roster[1].TaskState, "Finish");
    EXPECT_TRUE(book[0].IsRewarded);

    ASSERT_TRUE(w.Save(""));
    const nrbf::Save save = Decoded(folder.SaveFile());
    EXPECT_EQ(save.CharacterData->at(1),
              (nrbf::CharacterSaveData{2, "12/23/2026 12:00:00", "Knight", "Finish", true}));
    EXPECT_EQ(*save.AchivementsData, (std::vector<nrbf::AchivementsSaveData>{{"Herbalist", true}}));

    w.Manager().ClearAllSavedData();
    w.h.Session().CommitChanges();
    EXPECT_FALSE(book[0].IsRewarded);
    EXPECT_FALSE(roster[1].IsDiscovered);
    // Zombie was saved and loaded as undiscovered here, so the reset itself must set this flag
    // rather than merely leave it alone.
    EXPECT_TRUE(roster[0].IsDiscovered);
}

}  // namespace
}  // namespace cauldron::testing
