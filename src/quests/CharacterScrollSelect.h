#pragma once

#include <string>
#include <vector>

#include "core/Character.h"
#include "core/MenuManager.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "trade/SaveRequest.h"

namespace cauldron {

class AudioManager;
class Button;
class Node;
class Tutorial;

// The roster of the characters the player has met, inside the quest panel, and the quest
// panel's opening and closing. A row's tap tells every quest giver which character to show.
//
// A row (and the template, the first child of the scroll content) has child 0 the portrait
// image, child 1 the button that selects the character and, where the scene gives one, child 2
// the frame that marks the character shown.
class CharacterScrollSelect : public ComponentOf<CharacterScrollSelect> {
  public:
    using CharacterHandler = Event<const std::string&>;

    CharacterScrollSelect() = default;
    // A copy shares no rows and no subscribers.
    CharacterScrollSelect(const CharacterScrollSelect& other);

    AudioManager* audioManager = nullptr;
    // (CharacterName): the quest panel shows that character.
    CharacterHandler OnCharacterSelected;
    // (sender): the quest panel was closed.
    Event<Component*> OnTaskUIClose;
    Node* InventoryScrollView = nullptr;
    SaveRequest saveLoadManager;
    Node* ItemTemplate = nullptr;
    Node* g = nullptr;
    Button* selectCharacterButton = nullptr;
    // Every character of the game in roster order; the save walks it.
    std::vector<Character*> allCharacters;
    // The characters in the roster, in row order.
    std::vector<Character*> discoveredCharacters;
    Node* wholeTaskUI = nullptr;
    // The first launch's tour, whose hooks hear of this menu while it runs.
    Tutorial* tutorial = nullptr;
    // The character chosen last.
    std::string CurrentSelectedChar;
    // Found at start-up; the other menus close when the quest panel opens.
    MenuManager* menus = nullptr;
    static constexpr MenuManager::Menu kMenu{"Quests"};

    void Start() override;

    // The click action of roster row `characterID`.
    void CharacterSelected(int characterID);
    // The quests button.
    void OpenTaskUI();
    // The quest panel's close button.
    void CloseTaskUI();
    // A task's reward brings a new character to the roster. A character already there is not
    // added again: its row would only repeat.
    void OnNewCharacterDiscovered(Character& character);

  private:
    void Play(const char* cue) const;
    // Closes the quest panel without the click, as another menu opening in its place does.
    void Hide();
    void MakeRow(int position);
    // Frames the row of the character shown, and only that one.
    void MarkSelected(const std::string& name);
};

}  // namespace cauldron
