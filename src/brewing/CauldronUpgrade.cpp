/*
 * Replaces the current plates with the next level's when the wallet announces enough boil parts.
 * Start hooks ImproveBoilLvl to that event, and the hook is dropped on destruction. An upgrade
 * carries the laid items from the old slot list to the new one, destroys the old plate nodes, then
 * swaps the cauldron pictures and tells the player. The level, the slot lists and the static plate
 * count belong to BoilingIngridients and have to change together.
 */
#include "brewing/CauldronUpgrade.h"

#include <cstddef>
#include <vector>

#include "brewing/BoilingIngridients.h"
#include "core/AudioManager.h"
#include "core/FlashNotice.h"
#include "core/GameCurrency.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"

namespace cauldron {

namespace {

using Slots = std::vector<BoilingIngridients::StaticUITemplates>;

}  // namespace

// Covers destruction without a prior OnDestroy; after one, the wallet pointer is already null and
// this does nothing.
CauldronUpgrade::~CauldronUpgrade() {
    Unsubscribe();
}

void CauldronUpgrade::Start() {
    wallet_ = GameCurrency::Instance;
    if (wallet_ != nullptr)
        wallet_->OnBoilPartsEnough.Subscribe<&CauldronUpgrade::ImproveBoilLvl>(this);
}

void CauldronUpgrade::OnDestroy() {
    Unsubscribe();
}

void CauldronUpgrade::Unsubscribe() {
    // Only while that wallet is still the registered one: a wallet that went first took its
    // event with it.
    if (wallet_ != nullptr && wallet_ == GameCurrency::Instance) {
        // The test above compares pointers without following wallet_, so a stale pointer is not
        // dereferenced.
        wallet_->OnBoilPartsEnough.Unsubscribe<&CauldronUpgrade::ImproveBoilLvl>(this);
    }
    wallet_ = nullptr;
}

// Levels One and Two have a next slot list to move to; without plates the answer is no.
bool CauldronUpgrade::CanGrow() const {
    return plates != nullptr && (plates->boilLvl == BoilingIngridients::BoilLvl::One ||
                                 plates->boilLvl == BoilingIngridients::BoilLvl::Two);
}

void CauldronUpgrade::ImproveBoilLvl(Component*) {
    if (!CanGrow())
        return;
    using Lvl = BoilingIngridients::BoilLvl;
    // Read before boilLvl changes below: this flag picks both slot lists and later the picture
    // pair.
    const bool fromOne = plates->boilLvl == Lvl::One;
    const Lvl next = fromOne ? Lvl::Two : Lvl::Three;
    Slots& old = fromOne ? plates->listOfTemplates : plates->listOfTemplatesSecondLvl;
    Slots& fresh = fromOne ? plates->listOfTemplatesSecondLvl : plates->listOfTemplatesThirdLvl;

    plates->boilLvl = next;
    // Without a preference store the upgrade still takes effect, but the level is not written.
    if (PreferenceStore* prefs = GetPlatform().prefs) {
        prefs->SetString("BoilLvlStage", BoilingIngridients::LevelName(next));
    }
    // What lay on the old plates moves to the same places on the new ones: the brew controller
    // still counts it, and the player must see it (and be able to take it back) there.
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        auto& slot = fresh[i];
        // Each new slot is emptied first, so a plate with no occupied counterpart starts bare:
        // going from two plates to three, index 2 has none.
        slot.isPlaced = false;
        slot.laid = {};
        if (slot.Template != nullptr)
            slot.Template->SetActive(true);
        if (i >= old.size() || !old[i].isPlaced)
            continue;
        slot.isPlaced = true;
        slot.laid = old[i].laid;
        // The picture sits on the template's first grandchild. If that node is missing, the slot
        // still records its item and merely shows no picture.
        Node* holder = slot.Template != nullptr && slot.Template->Child(0) != nullptr
                           ? slot.Template->Child(0)->Child(0)
                           : nullptr;
        slot.spriteHolder = holder != nullptr ? holder->GetComponent<Image>() : nullptr;
        if (slot.spriteHolder != nullptr) {
            slot.spriteHolder->picture = slot.laid.picture;
            slot.spriteHolder->color = Color::White();
        }
    }
    // Runs after the copy above, which reads these slots. Nulling the pointers keeps the old list
    // from referring to destroyed nodes.
    for (auto& slot : old) {
        if (slot.Template != nullptr)
            GetScene().Destroy(*slot.Template);
        slot.Template = nullptr;
        slot.spriteHolder = nullptr;
        slot.isPlaced = false;
        slot.laid = {};
    }
    BoilingIngridients::amountOfBoilPlates = BoilingIngridients::PlatesFor(next);
    // Index 0 holds the pictures for reaching Two, index 1 those for Three. With too few pairs the
    // current pictures stay.
    const std::size_t pictures = fromOne ? 0 : 1;
    if (pictures < plates->BoilSpritesArray.size()) {
        const auto& pair = plates->BoilSpritesArray[pictures];
        if (plates->BoilCurrentSprites[0] != nullptr)
            plates->BoilCurrentSprites[0]->picture = pair.FirstBoilSprite;
        if (plates->BoilCurrentSprites[1] != nullptr)
            plates->BoilCurrentSprites[1]->picture = pair.SecondBoilSprite;
    }
    const int count = BoilingIngridients::amountOfBoilPlates;
    if (levelUpCard != nullptr) {
        if (levelUpMessage != nullptr)
            levelUpMessage->text = LevelUpText(count);
        if (levelUpPicture != nullptr && pictures < plates->BoilSpritesArray.size())
            levelUpPicture->picture = plates->BoilSpritesArray[pictures].FirstBoilSprite;
        levelUpCard->SetActive(true);
        PlayCue(audioManager, "Win");
    } else if (notice != nullptr) {
        notice->Show("A bigger cauldron: " + std::to_string(count) + " plates!", "Win",
                     FlashNotice::Tone::News);
    }
}

void CauldronUpgrade::CloseLevelUp() {
    PlayCue(audioManager, "ButtonClick");
    if (levelUpCard != nullptr)
        levelUpCard->SetActive(false);
}

// Three plates give "It has 3 plates now: recipes of three ingredients". Counts outside 0 to 5
// would overrun the word table and read "more" instead.
std::string CauldronUpgrade::LevelUpText(int plates) {
    static const char* const kWords[] = {"no", "one", "two", "three", "four", "five"};
    const char* ingredients = plates >= 0 && plates <= 5 ? kWords[plates] : "more";
    return "It has " + std::to_string(plates) + " plates now: recipes of " + ingredients +
           " ingredients can be brewed. Lay two or more, then press Boil!";
}

}  // namespace cauldron
