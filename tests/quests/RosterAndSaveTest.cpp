/*
 * Plays the game through the harness to check who stands in the quest roster, which view an
 * opening shows, and what a save and restart keep of each character's progress. The tests change
 * characters or raise discoveries directly, then tap the buttons a player would and read back the
 * roster, the shown nodes and the log. After a restart they look characters up again by name
 * instead of holding on to earlier references.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuestsHarness.h"
#include "persistence/SaveLoadManager.h"
#include "quests/TaskDelayText.h"
#include "tutorial/Tutorial.h"

namespace cauldron::testing {
namespace {

using Stage = Character::TaskStages;

// Names come out in list order with repeats kept, so comparing the result checks order and
// duplicates as well as who is there.
std::vector<std::string> Rows(Harness& h) {
    std::vector<std::string> names;
    for (const Character* c : h.Find<CharacterScrollSelect>().discoveredCharacters)
        names.push_back(c->CharacterName);
    return names;
}

// Matches a whole log line, so an expected text that is only part of a line finds nothing.
bool Logged(Harness& h, const std::string& line) {
    for (const std::string& l : h.Log()) {
        if (l == line)
            return true;
    }
    return false;
}

TEST(Roster, ANewGameMeetsOnlyTheZombieAndEveryOpeningShowsItFirst) {
    Harness h;
    EXPECT_EQ(Rows(h), std::vector<std::string>{"Zombie"});
    EXPECT_FALSE(h.Shown(kRosterRows + "Template"));
    auto& roster = h.Find<CharacterScrollSelect>();
    roster.OnNewCharacterDiscovered(Visitor(h, "Knight"));
    // A character named again by a later task keeps its one row.
    roster.OnNewCharacterDiscovered(Visitor(h, "Knight"));
    EXPECT_EQ(Rows(h), (std::vector<std::string>{"Zombie", "Knight"}));

    int closes = 0;
    // Runs inside the tap that closes the panel; the count shows that one close raises the event
    // once.
    roster.OnTaskUIClose.Subscribe(nullptr, nullptr, [&](Component*) {
        EXPECT_FALSE(h.Shown(kQuestWindow)) << "raised after the panel is hidden";
        ++closes;
    });
    OpenOn(h, "Knight");
    EXPECT_TRUE(h.Shown(View("Knight")));
    EXPECT_FALSE(h.Shown(View("Zombie")));
    EXPECT_TRUE(h.Shown(kRosterRows + "Knight/Selected"));
    EXPECT_FALSE(h.Shown(kRosterRows + "Zombie/Selected"));
    h.Tap(kQuestClose);
    EXPECT_EQ(closes, 1);
    // Knight was the last character viewed, so showing the Zombie proves that the choice is not
    // carried into the next opening.
    h.Tap(kQuestsButton);
    EXPECT_TRUE(h.Shown(View("Zombie")));
    EXPECT_FALSE(h.Shown(View("Knight")));
    EXPECT_TRUE(h.Shown(kRosterRows + "Zombie/Selected"));
    EXPECT_FALSE(h.Shown(kRosterRows + "Knight/Selected"));
}

// Rows follow the roster's order after a restart, whatever order the characters were met in.
TEST(Roster, AfterARestartRowsStandInRosterOrder) {
    Harness h;
    auto& roster = h.Find<CharacterScrollSelect>();
    roster.OnNewCharacterDiscovered(Visitor(h, "Warrior"));
    roster.OnNewCharacterDiscovered(Visitor(h, "Knight"));
    EXPECT_EQ(Rows(h), (std::vector<std::string>{"Zombie", "Warrior", "Knight"}));
    h.Restart();
    // The expected order is taken from the content's character list, so the test holds wherever
    // Knight and Warrior stand in it.
    std::vector<std::string> inOrder;
    for (const Character* c : h.Session().Content().Characters()) {
        if (c->CharacterName == "Zombie" || c->CharacterName == "Warrior" ||
            c->CharacterName == "Knight") {
            inOrder.push_back(c->CharacterName);
        }
    }
    EXPECT_EQ(Rows(h), inOrder);
}

TEST(Roster, TheTutorialKeepsTheQuestsClosedUntilItsStep) {
    Harness h;
    // The tour as it stands in its thirteenth step, before the sell shop hands on the permission.
    auto& tour = h.Find<Tutorial>();
    Tutorial::InTutorial = true;
    Tutorial::MenuOpenPermission = Tutorial::MenuOpenPermissions::SellShop;
    tour.sentenceId = 13;
    // Drops earlier sounds, so the empty list below speaks for the refused tap alone.
    h.ClearSounds();
    h.Tap(kQuestsButton);
    EXPECT_FALSE(h.Shown(kQuestWindow));
    EXPECT_TRUE(h.Sounds().empty());
    Tutorial::MenuOpenPermission = Tutorial::MenuOpenPermissions::Quests;
    h.Tap(kQuestsButton);
    EXPECT_TRUE(h.Shown(kQuestWindow));
    EXPECT_EQ(tour.sentenceId, 14);
    // The flag is static and outlives the harness, so it is put back before the test ends.
    Tutorial::InTutorial = false;
}

// A saved delay or stage that cannot be read costs that character nothing else, and the rest
// of the save loads.
TEST(QuestSave, AnUnreadableDelayCountsAsPassedAndTheRestLoads) {
    Harness h;
    Character& zombie = Visitor(h, "Zombie");
    zombie.TaskID = 3;
    zombie.SetStage(Stage::InReload);
    zombie.TaskDelay = "the day after tomorrow";
    Visitor(h, "Knight").IsDiscovered = true;
    Visitor(h, "Knight").TaskID = 2;
    Visitor(h, "Knight").TaskState = "Napping";
    Visitor(h, "Mage").IsDiscovered = true;
    Visitor(h, "Mage").TaskID = 99;
    ASSERT_TRUE(h.Find<SaveLoadManager>().SaveGame("test"));

    h.Restart();
    EXPECT_TRUE(Logged(h,
                       "Character Zombie: task delay \"the day after tomorrow\" cannot be "
                       "read; the wait counts as over"));
    EXPECT_TRUE(Logged(h, "Character Knight: task stage \"Napping\" names no stage; kept AtStart"));
    EXPECT_EQ(Visitor(h, "Knight").taskStages, Stage::AtStart);
    EXPECT_EQ(Visitor(h, "Knight").TaskID, 2);
    EXPECT_TRUE(Visitor(h, "Knight").IsDiscovered);
    // Loading leaves the task at 3. The step to 4 shows once the panel has been opened, where the
    // wait is treated as over.
    EXPECT_EQ(Visitor(h, "Zombie").TaskID, 3);
    h.Tap(kQuestsButton);
    EXPECT_EQ(Visitor(h, "Zombie").TaskID, 4);
    EXPECT_EQ(Visitor(h, "Zombie").taskStages, Stage::AtStart);
    // A task number beyond the visitor's tasks becomes the last task, which repeats.
    h.Tap(kRosterRows + "Mage/Button");
    // Task numbers count from 1, and the number equal to the list's size stands for lastTask: with
    // five entries, 5 means lastTask, not characterTasks[4].
    const auto last = static_cast<std::int32_t>(Giver(h, "Mage").characterTasks.size());
    EXPECT_EQ(Visitor(h, "Mage").TaskID, last);
    EXPECT_EQ(Shows(h, View("Mage") + "/TaskName"), Giver(h, "Mage").lastTask.NameOfTask);
    EXPECT_TRUE(Logged(h, "Character Mage: task 99 does not exist; task " + std::to_string(last) +
                              " takes its place"));
}

TEST(QuestSave, TheDelayTextReadsBackToTheSecond) {
    const DateTime moment = *DateTime::FromCivil(2027, 2, 3, 21, 4, 59);
    const std::string text = TaskDelayText::Write(moment);
    EXPECT_EQ(text, "02/03/2027 21:04:59");
    EXPECT_EQ(TaskDelayText::Parse(text), moment);
    // Among these, one text is in year-first order, one names a day February lacks, and one has no
    // time.
    for (const char* bad : {"", "2027-02-03 21:04:59", "02/30/2027 10:00:00", "02/03/2027"})
        EXPECT_FALSE(TaskDelayText::Parse(bad)) << bad;
}

}  // namespace
}  // namespace cauldron::testing
