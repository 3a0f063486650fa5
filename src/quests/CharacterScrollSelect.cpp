/*
 * Builds the roster rows from the discovered characters and turns taps and the quests button into
 * one event that names the character to show. Start makes a row for each known character, and
 * OnNewCharacterDiscovered appends later ones, so a row's position is its character's index in
 * discoveredCharacters. Opening the panel and tapping a row both end in OnCharacterSelected and
 * then MarkSelected, which finds the row by its node name. The close button and a menu that takes
 * the panel's place both go through Hide, which raises OnTaskUIClose.
 */
#include "quests/CharacterScrollSelect.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/ButtonExtension.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "tutorial/Tutorial.h"

namespace cauldron {

namespace {

// The character a new game starts with, shown first at every opening of the quest panel.
constexpr const char* kFirstCharacter = "Zombie";

}  // namespace

CharacterScrollSelect::CharacterScrollSelect(const CharacterScrollSelect& other)
    : ComponentOf<CharacterScrollSelect>(other),
      audioManager(other.audioManager),
      InventoryScrollView(other.InventoryScrollView),
      saveLoadManager(other.saveLoadManager),
      allCharacters(other.allCharacters),
      wholeTaskUI(other.wholeTaskUI),
      tutorial(other.tutorial) {}

void CharacterScrollSelect::Play(const char* cue) const {
    if (audioManager != nullptr)
        audioManager->Play(cue);
}

void CharacterScrollSelect::Start() {
    menus = MenuManager::Find(GetScene());
    if (InventoryScrollView == nullptr)
        return;
    ItemTemplate = InventoryScrollView->Child(0);
    if (ItemTemplate == nullptr)
        return;
    for (Character* character : allCharacters) {
        if (character != nullptr && character->IsDiscovered)
            discoveredCharacters.push_back(character);
    }
    ItemTemplate->SetActive(true);
    for (std::size_t i = 0; i < discoveredCharacters.size(); ++i)
        MakeRow(static_cast<int>(i));
    ItemTemplate->SetActive(false);
}

// The button keeps the position and not the character, so discoveredCharacters must not be
// reordered or shortened once rows exist: the row made for index 2 would then select somebody
// else.
void CharacterScrollSelect::MakeRow(int position) {
    Character& character = *discoveredCharacters[static_cast<std::size_t>(position)];
    g = &GetScene().Instantiate(*ItemTemplate, *InventoryScrollView);
    // MarkSelected compares this name with the chosen character's name to place the frame.
    g->SetName(character.CharacterName);
    g->SetActive(true);
    if (auto* portrait = Node::ChildComponent<Image>(g, 0))
        portrait->picture = character.CharacterIcon;
    selectCharacterButton = Node::ChildComponent<Button>(g, 1);
    if (selectCharacterButton != nullptr) {
        ButtonExtension::AddEventListener<int>(*selectCharacterButton, position,
                                               [this](int id) { CharacterSelected(id); });
    }
}

void CharacterScrollSelect::CharacterSelected(int characterID) {
    if (characterID < 0 || static_cast<std::size_t>(characterID) >= discoveredCharacters.size())
        return;
    Play("ButtonClick");
    // Copied: a subscriber may add a character, which moves the list's storage.
    const std::string name =
        discoveredCharacters[static_cast<std::size_t>(characterID)]->CharacterName;
    OnCharacterSelected.Raise(name);
    CurrentSelectedChar = name;
    MarkSelected(name);
}

void CharacterScrollSelect::OpenTaskUI() {
    if (Tutorial::InTutorial) {
        if (!Tutorial::Permits(Tutorial::MenuOpenPermissions::Quests))
            return;
        if (tutorial != nullptr)
            tutorial->OpenQuests();
    }
    // A refusal by the menu manager leaves the panel, the sound and the selection as they were.
    // Hide is handed over as the way to shut this panel from outside.
    if (menus != nullptr && !menus->Open(kMenu, [this] { Hide(); }))
        return;
    if (wholeTaskUI != nullptr)
        wholeTaskUI->SetActive(true);
    Play("ButtonClick2");
    OnCharacterSelected.Raise(kFirstCharacter);
    CurrentSelectedChar = kFirstCharacter;
    MarkSelected(kFirstCharacter);
}

void CharacterScrollSelect::MarkSelected(const std::string& name) {
    if (InventoryScrollView == nullptr)
        return;
    for (std::size_t i = 0; i < InventoryScrollView->ChildCount(); ++i) {
        Node* row = InventoryScrollView->Child(i);
        if (row == ItemTemplate)
            continue;
        if (Node* frame = row->Child(2))
            frame->SetActive(row->Name() == name);
    }
}

void CharacterScrollSelect::CloseTaskUI() {
    Play("ButtonClick");
    Hide();
    // Reported here and not in Hide, because Hide is also the callback given to the menu manager.
    if (menus != nullptr)
        menus->Closed(kMenu);
}

void CharacterScrollSelect::Hide() {
    if (wholeTaskUI != nullptr)
        wholeTaskUI->SetActive(false);
    OnTaskUIClose.Raise(this);
}

void CharacterScrollSelect::OnNewCharacterDiscovered(Character& character) {
    character.IsDiscovered = true;
    if (std::find(discoveredCharacters.begin(), discoveredCharacters.end(), &character) !=
        discoveredCharacters.end()) {
        return;
    }
    // Added before saving and before the row is made: MakeRow reads the character back from the
    // list, at its last index.
    discoveredCharacters.push_back(&character);
    saveLoadManager.SaveGame();
    if (InventoryScrollView == nullptr)
        return;
    ItemTemplate = InventoryScrollView->Child(0);
    if (ItemTemplate == nullptr)
        return;
    MakeRow(static_cast<int>(discoveredCharacters.size()) - 1);
}

}  // namespace cauldron
