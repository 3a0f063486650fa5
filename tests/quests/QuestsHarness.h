#pragma once

#include <gtest/gtest.h>

#include <string>

#include "brewing/ProgressOfMakingPotine.h"
#include "content/GameContent.h"
#include "platform/Label.h"
#include "quests/CharacterScrollSelect.h"
#include "quests/TaskManager.h"
#include "support/Harness.h"

namespace cauldron::testing {

// Where the visitors' nodes are, the way a script taps them.
inline const std::string kQuestsButton = "Canvas/Menu/Quests";
inline const std::string kQuestWindow = "Canvas/Quests/Window";
inline const std::string kQuestClose = "Canvas/Quests/Window/Panel/Close";
inline const std::string kRosterRows = "Canvas/Quests/Window/Panel/Roster/Content/";

inline std::string View(const std::string& character) {
    return "Canvas/Quests/Window/Panel/Views/" + character;
}

inline TaskManager& Giver(Harness& h, const std::string& character) {
    return h.Get<TaskManager>("Systems/QuestGivers/" + character);
}

inline Character& Visitor(Harness& h, const std::string& character) {
    Character* c = h.Session().Content().FindCharacter(character);
    if (c == nullptr)
        throw std::runtime_error("no character " + character);
    return *c;
}

inline std::string Shows(Harness& h, const std::string& path) {
    return h.Get<Label>(path).text;
}

// Taps through the opening lines until the task waits for its potions.
inline void ReadOpeningLines(Harness& h, const std::string& character) {
    for (int i = 0; i < 40 && Visitor(h, character).taskStages == Character::TaskStages::AtStart;
         ++i) {
        h.Tap(View(character) + "/Dialogue/Button");
    }
    ASSERT_EQ(Visitor(h, character).taskStages, Character::TaskStages::InProgress);
}

// A finished brew of a recipe handed to the potion panel, as taking the result does.
inline void TakePotion(Harness& h, const std::string& recipe, int quality) {
    FinalResultFormula* r = h.Session().Content().FindRecipe(recipe);
    ASSERT_NE(r, nullptr) << recipe;
    r->QualityLvl = quality;
    r->PotionPrice = 50;
    h.Find<ProgressOfMakingPotine>().OnPotionAddToInventory.Raise(*r);
    h.Frames(1);
}

// The character's current task as authored.
inline const Task& CurrentTask(Harness& h, const std::string& character) {
    const TaskManager& giver = Giver(h, character);
    const auto id = static_cast<std::size_t>(Visitor(h, character).TaskID);
    return id == giver.characterTasks.size() ? giver.lastTask : giver.characterTasks[id - 1];
}

// Opens the quest panel on the character (the Zombie, unless another is named and in the
// roster).
inline void OpenOn(Harness& h, const std::string& character) {
    if (!h.Shown(kQuestWindow))
        h.Tap(kQuestsButton);
    if (character != "Zombie")
        h.Tap(kRosterRows + character + "/Button");
}

inline void Reopen(Harness& h, const std::string& character) {
    if (h.Shown(kQuestWindow))
        h.Tap(kQuestClose);
    OpenOn(h, character);
}

}  // namespace cauldron::testing
