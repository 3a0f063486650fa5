#include "tutorial/Tutorial.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "brewing/BoilingIngridients.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "core/AudioManager.h"
#include "core/FlashNotice.h"
#include "core/Item.h"
#include "core/MenuManager.h"
#include "core/Potion.h"
#include "persistence/SaveLoadManager.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "progression/PotionRecipes_UI.h"
#include "quests/CharacterScrollSelect.h"
#include "trade/UI_Inventory.h"
#include "trade/UI_PotionInventory.h"

namespace cauldron {

bool Tutorial::InTutorial = false;
std::int32_t Tutorial::AmountOfOpensGame = 0;
Tutorial::MenuOpenPermissions Tutorial::MenuOpenPermission = Tutorial::MenuOpenPermissions::None;
bool Tutorial::BubbleLesson = false;

namespace {

// The steps the game's events and the menus' hooks move on. Each hook acts only in its own
// step: an event that comes again, or early, or late (a second reveal's window closing, say)
// leaves the tour where it is instead of running it ahead of the player.
constexpr int kFirstBrewStep = 2;
constexpr int kFirstBoilStep = 3;
constexpr int kFirstTakeStep = 4;
constexpr int kFailedBrewStep = 5;
constexpr int kFailedBoilStep = 6;
// Steps 7 and 8 wait for the failed brew to be taken and its discovery window closed, in
// either order.
constexpr int kFailedTakeStep = 7;
constexpr int kOpenRecipesStep = 9;
constexpr int kRecipeBookStep = 10;
constexpr int kOpenSellShopStep = 11;
constexpr int kSellShopStep = 12;
constexpr int kOpenQuestsStep = 13;
constexpr int kQuestPanelStep = 14;
// A line stays this long once typed before the next one comes by itself.
constexpr double kLineRest = 4.0;
// The typing sound starts a moment after the first character, so a skipped line stays quiet.
constexpr double kTypingSoundDelay = 0.1;
// The arrow bobs towards what it points at, so that the eye finds it.
constexpr float kArrowBob = 14.0f;
constexpr double kArrowBobSpeed = 5.0;
// How much of its colour a medallion keeps while the tour keeps its menu shut.
constexpr float kLockedAlpha = 0.4f;

// A step whose position is exactly zero counts as having none of its own, so a box cannot be sent
// to the origin this way.
bool IsZero(const Vector3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

}  // namespace

void Tutorial::Start() {
    PreferenceStore* prefs = GetPlatform().prefs;
    AmountOfOpensGame = prefs != nullptr ? prefs->GetInt(kOpensKey, 1) : 1;
    // Counted before the tour begins: leaving the game halfway skips it next time.
    // Stops at the largest count rather than wrap (a settings file that says 2147483647).
    if (prefs != nullptr && AmountOfOpensGame < std::numeric_limits<std::int32_t>::max())
        prefs->SetInt(kOpensKey, AmountOfOpensGame + 1);
    MenuOpenPermission = MenuOpenPermissions::None;

    // A save already on disk means the player has played here before, whatever the counter
    // says (a settings file lost or set aside as unreadable starts it afresh): the tour's reset
    // would wipe that progress, so such a launch is not a first one.
    bool hasSave = false;
    if (saveLoadManager != nullptr && !saveLoadManager->filePath.empty()) {
        std::error_code ec;
        hasSave = std::filesystem::file_size(saveLoadManager->filePath, ec) > 0 && !ec;
    }
    for (Medallion& m : medallions) {
        if (m.image != nullptr)
            m.authored = m.image->color;
    }
    // Not a first launch: the tour's boxes and tap targets stay hidden, kept for a replay from
    // the settings.
    if (AmountOfOpensGame != 1 || skip || hasSave || tutorialDialogue.empty()) {
        InTutorial = false;
        SetTapTarget(false);
        return;
    }

    if (saveLoadManager != nullptr)
        saveLoadManager->ClearAllSavedData();
    Begin();
}

void Tutorial::Begin() {
    arrowAnim = ArrowUI != nullptr ? ArrowUI->GetComponent<Animator>() : nullptr;
    if (audioSource == nullptr)
        audioSource = GetNode().GetComponent<AudioSource>();
    sentenceId = 1;
    BubbleLesson = false;
    failedBrewTaken_ = discoveryClosed_ = soldInStep_ = false;
    MenuOpenPermission = MenuOpenPermissions::None;
    InTutorial = true;
    if (progressPotion != nullptr) {
        // A tour run before (a replay's first) may have left handlers subscribed: each goes
        // first, so that every one is there once.
        progressPotion->OnPotionBoiling.Unsubscribe<&Tutorial::PotionBoilingStartNextStep>(this);
        progressPotion->OnPotionBoiling.Unsubscribe<&Tutorial::UnsuccessfulPotionBoiling>(this);
        progressPotion->OnPotionBoiled.Unsubscribe<&Tutorial::PotionBoiled>(this);
        progressPotion->OnPotionBoiled.Unsubscribe<&Tutorial::UnsuccessfulPotionBoiled>(this);
        progressPotion->OnClearPlates.Unsubscribe<&Tutorial::OnPotionTake>(this);
        progressPotion->OnClearPlates.Unsubscribe<&Tutorial::UnsuccesfulPotionTake>(this);
        progressPotion->OnPotionBoiling.Subscribe<&Tutorial::PotionBoilingStartNextStep>(this);
        progressPotion->OnPotionBoiled.Subscribe<&Tutorial::PotionBoiled>(this);
        progressPotion->OnClearPlates.Subscribe<&Tutorial::OnPotionTake>(this);
    }
    ShowDialogue();
    DisplayNextSentence();
}

bool Tutorial::Replay() {
    if (InTutorial || tutorialDialogue.empty())
        return false;
    // The tour starts at an empty cauldron: its first steps lay a mix and boil it.
    if (ProgressOfMakingPotine::isAllPlatesPlaced ||
        BoilingIngridients::amountOfIngridientsOnPlates > 0) {
        if (notice != nullptr)
            notice->Show(kCauldronBusyText);
        return false;
    }
    replay_ = true;
    GetPlatform().log.Log("Tour: replayed from the settings");
    Begin();
    return true;
}

void Tutorial::OnDestroy() {
    // The class-wide values outlive the scene; the next scene must not inherit a running tour.
    InTutorial = false;
    MenuOpenPermission = MenuOpenPermissions::None;
    BubbleLesson = false;
}

void Tutorial::Update() {
    ShowMedallions();
    if (!InTutorial || ArrowUI == nullptr || !ArrowUI->ActiveSelf() || arrowFlag_.empty())
        return;
    PlaceArrow();
}

bool Tutorial::Locked(const Medallion& medallion) const {
    return InTutorial && !(medallion.opens && MenuOpenPermission == *medallion.opens);
}

void Tutorial::ShowMedallions() {
    for (const Medallion& m : medallions) {
        if (m.image == nullptr)
            continue;
        Color shown = m.authored;
        if (Locked(m))
            shown.a *= kLockedAlpha;
        if (m.image->color != shown)
            m.image->color = shown;
    }
}

void Tutorial::OnMedallionTapped(std::size_t index) {
    if (!InTutorial || index >= medallions.size())
        return;
    const Medallion& m = medallions[index];
    // The menu had its say first: one the tour let open is open now.
    if (menus != nullptr && menus->OpenMenu() == m.menu)
        return;
    if (Locked(m) && notice != nullptr)
        notice->Show(kLockedText);
}

void Tutorial::SoldPotion() {
    if (InTutorial && sentenceId == kSellShopStep)
        soldInStep_ = true;
}

bool Tutorial::HasPotionToSell() const {
    if (potions == nullptr)
        return false;
    for (const Potion& potion : potions->existingPotions) {
        if (potion.isPotionInInventory)
            return true;
    }
    return false;
}

void Tutorial::Give(const std::vector<Item*>& items) {
    if (inventory == nullptr)
        return;
    // A replay's workshop may hold these already: they join the entries it has.
    for (Item* item : items) {
        if (item == nullptr)
            continue;
        if (item->isItemInInventory)
            inventory->AddCurrentItemToInventory(*item);
        else
            inventory->AddItem(*item);
    }
}

// Steps count from 1 and the vector from 0, so step 1 is entry 0. Null means the number lies
// outside the script.
const TutorialDialogue* Tutorial::Step() const {
    if (sentenceId < 1 || static_cast<std::size_t>(sentenceId) > tutorialDialogue.size())
        return nullptr;
    return &tutorialDialogue[static_cast<std::size_t>(sentenceId) - 1];
}

bool Tutorial::StepWaits() const {
    const TutorialDialogue* step = Step();
    return step != nullptr && step->actionAquired;
}

void Tutorial::ShowDialogue() {
    const TutorialDialogue* step = Step();
    if (step == nullptr)
        return;
    isEndedSentence = true;
    SetTapTarget(true);
    sentences = std::queue<std::string>();
    for (const std::string& line : step->sentences)
        sentences.push(line);
    useBottom = step->usingBottom;

    if (TextTemplate != nullptr)
        TextTemplate->SetActive(!useBottom);
    if (TextTemplateBottom != nullptr)
        TextTemplateBottom->SetActive(useBottom);
    Label* idle = useBottom ? dialogueText : dialogueBottomText;
    if (idle != nullptr)
        idle->text.clear();

    Node* box = useBottom ? TextTemplateBottom : TextTemplate;
    Label* label = LabelInUse();
    if (IsZero(step->TextPosition)) {
        if (useBottom) {
            if (box != nullptr)
                box->rect.anchoredPosition = {normalBottomTextPos.x, normalBottomTextPos.y};
            if (label != nullptr)
                label->alignment = TextAlignment::Center;
        }
    } else {
        if (box != nullptr)
            box->rect.anchoredPosition = {step->TextPosition.x, step->TextPosition.y};
        if (label != nullptr)
            label->alignment = useBottom ? TextAlignment::Top : TextAlignment::Center;
    }
    // The tap target covers the box in use and nothing else: a tap on what the hand points at
    // must reach it even while a line types, and the gear and the menus stay within reach.
    if (ButtonNextDialogue != nullptr && box != nullptr)
        ButtonNextDialogue->rect = box->rect;
    SceneHighlighting();
}

void Tutorial::SceneHighlighting() {
    switch (sentenceId) {
        case 2:
            Give(itemsToMakeHealth);
            ShowArrow();
            SetArrowFlag("Items", true);
            // A first workshop's satchel holds the gift alone; a replay's may hold it anywhere
            // along, so there it scrolls.
            SetItemsScrolling(replay_);
            break;
        case 4:
        case 8:
            ShowArrow();
            SetArrowFlag("Items", false);
            SetArrowFlag("Potion", true);
            break;
        case 5:
            ShowArrow();
            SetArrowFlag("Items", true);
            SetArrowFlag("Potion", false);
            Give(itemsToMakeUnsuccessful);
            break;
        case 9:
            ShowArrow();
            SetArrowFlag("Recipes", true);
            SetArrowFlag("Potion", false);
            break;
        case 11:
            ShowArrow();
            SetArrowFlag("Recipes", false);
            SetArrowFlag("SellPotion", true);
            break;
        case 13:
            ShowArrow();
            SetArrowFlag("Quests", true);
            SetArrowFlag("SellPotion", false);
            break;
        default:
            SetItemsScrolling(true);
            break;
    }
}

void Tutorial::ShowArrow() {
    if (ArrowUI != nullptr)
        ArrowUI->SetActive(true);
}

void Tutorial::HideArrow() {
    if (ArrowUI != nullptr)
        ArrowUI->SetActive(false);
}

// Remembers the flag turned on last, and only turning off that same flag forgets it. Step 5 turns
// Items on and then Potion off: by then Items is the remembered one, so the arrow keeps its
// target.
void Tutorial::SetArrowFlag(const char* flag, bool value) {
    if (arrowAnim != nullptr)
        arrowAnim->SetBool(flag, value);
    if (value) {
        arrowFlag_ = flag;
        PlaceArrow();
    } else if (arrowFlag_ == flag) {
        arrowFlag_.clear();
    }
}

void Tutorial::PlaceArrow() {
    if (ArrowUI == nullptr)
        return;
    // Flag names and places run in parallel, and the shorter of the two sets the limit.
    for (std::size_t i = 0; i < TutorialScript::kArrowFlags.size() && i < arrowPlaces.size(); ++i) {
        if (arrowFlag_ == TutorialScript::kArrowFlags[i]) {
            const double t = GetPlatform().clock.RealTime();
            const float bob = kArrowBob * static_cast<float>(std::sin(t * kArrowBobSpeed));
            // Only the height swings: a place at y = 100 moves between 86 and 114.
            ArrowUI->rect.anchoredPosition = {arrowPlaces[i].x, arrowPlaces[i].y + bob};
        }
    }
}

void Tutorial::SetTapTarget(bool shown) {
    if (ButtonNextDialogue != nullptr)
        ButtonNextDialogue->SetActive(shown);
    for (Node* hint : tapHints) {
        if (hint != nullptr)
            hint->SetActive(shown);
    }
}

void Tutorial::SetItemsScrolling(bool on) {
    if (itemsScrollView != nullptr)
        itemsScrollView->horizontal = on;
}

// Does one of three things. With no lines left it ends the step, with a complete line on show it
// types the next one, and during typing it completes the current line at once.
void Tutorial::DisplayNextSentence() {
    if (audioSource != nullptr)
        audioSource->Stop();
    if (sentences.empty() && isEndedSentence) {
        EndDialogue();
        return;
    }
    PlayCue(audioManager, "ButtonClick");
    if (isEndedSentence) {
        lastSentence = sentences.front();
        sentences.pop();
        // The former line may still be resting. Its routine has to go, or it would bring on the
        // line after this one too early.
        StopAllRoutines();
        StartRoutine(TextTyping(lastSentence));
        return;
    }
    // This also ends the rest that would have followed the typing, so a line completed early stays
    // until the next call.
    StopAllRoutines();
    if (Label* label = LabelInUse()) {
        label->text = lastSentence;
        label->maxVisibleCharacters = -1;
    }
    isEndedSentence = true;
    // A waiting step has nothing more to tap for after its last line, so it is closed now and not
    // at one more call.
    if (sentences.empty() && StepWaits())
        EndDialogue();
}

Routine Tutorial::TextTyping(std::string sentence) {
    isEndedSentence = false;
    Label* label = LabelInUse();
    if (label != nullptr) {
        label->text = sentence;
        label->maxVisibleCharacters = 0;
    }
    StartRoutine(PlayTypingSound());
    const int count = label != nullptr ? label->CharacterCount() : 0;
    // Reduced motion shows the whole line at once and still waits out each character: the
    // tour keeps its pace.
    const bool whole = GetPlatform().presentation.reducedMotion;
    if (whole && label != nullptr)
        label->maxVisibleCharacters = -1;
    for (int i = 0; i < count; ++i) {
        if (!whole)
            label->maxVisibleCharacters = i;
        co_await Wait{textTypeSpeed};
    }
    if (label != nullptr)
        label->maxVisibleCharacters = -1;
    if (audioSource != nullptr)
        audioSource->Stop();
    isEndedSentence = true;
    co_await Wait{kLineRest};
    DisplayNextSentence();
}

Routine Tutorial::PlayTypingSound() {
    co_await Wait{kTypingSoundDelay};
    // A line finished within the delay has already stopped the sound, and starting it now would
    // leave it running through the rest.
    if (audioSource != nullptr && !isEndedSentence)
        audioSource->Play();
}

void Tutorial::EndDialogue() {
    if (static_cast<std::size_t>(sentenceId) >= tutorialDialogue.size()) {
        PlayCue(audioManager, "Win");
        StopAllRoutines();
        if (audioSource != nullptr)
            audioSource->Stop();
        InTutorial = false;
        MenuOpenPermission = MenuOpenPermissions::None;
        SetTapTarget(false);
        HideArrow();
        SetItemsScrolling(true);
        // Hidden, not gone: the settings can start the tour again.
        for (Node* box : {TextTemplate, TextTemplateBottom}) {
            if (box != nullptr)
                box->SetActive(false);
        }
        return;
    }
    const bool waits = StepWaits();
    if (waits)
        SetTapTarget(false);
    if (sentenceId == kRecipeBookStep && recipes_UI != nullptr)
        recipes_UI->CloseRecipes();
    if (sentenceId == kSellShopStep && TextTemplateBottom != nullptr)
        TextTemplateBottom->SetActive(false);
    if (sentenceId == kQuestPanelStep && characterScrollSelect != nullptr)
        characterScrollSelect->CloseTaskUI();
    if (waits)
        return;
    isEndedSentence = true;
    NextStep();
}

void Tutorial::NextStep() {
    // The script is checked at start to cover every step an event can reach; this keeps a
    // stray event after the last step from running off its end.
    if (static_cast<std::size_t>(sentenceId) >= tutorialDialogue.size())
        return;
    ++sentenceId;
    BubbleLesson = sentenceId == kFirstBoilStep;
    // The recipe book is granted as its step begins, once the failed brew is both taken and
    // read: granted a step early, it could be opened while the tour still waits for the other
    // half, and its own step would then wait for an opening that had come and gone.
    if (sentenceId == kOpenRecipesStep)
        MenuOpenPermission = MenuOpenPermissions::Recipes;
    ShowDialogue();
    DisplayNextSentence();
}

void Tutorial::PotionBoilingStartNextStep(FinalResultFormula&) {
    if (!InTutorial || sentenceId != kFirstBrewStep)
        return;
    HideArrow();
    progressPotion->OnPotionBoiling.Unsubscribe<&Tutorial::PotionBoilingStartNextStep>(this);
    progressPotion->OnPotionBoiling.Subscribe<&Tutorial::UnsuccessfulPotionBoiling>(this);
    NextStep();
}

void Tutorial::PotionBoiled(Component*) {
    if (!InTutorial || sentenceId != kFirstBoilStep)
        return;
    progressPotion->OnPotionBoiled.Unsubscribe<&Tutorial::PotionBoiled>(this);
    progressPotion->OnPotionBoiled.Subscribe<&Tutorial::UnsuccessfulPotionBoiled>(this);
    NextStep();
}

void Tutorial::OnPotionTake(int) {
    if (!InTutorial || sentenceId != kFirstTakeStep)
        return;
    HideArrow();
    progressPotion->OnClearPlates.Unsubscribe<&Tutorial::OnPotionTake>(this);
    progressPotion->OnClearPlates.Subscribe<&Tutorial::UnsuccesfulPotionTake>(this);
    NextStep();
}

void Tutorial::UnsuccessfulPotionBoiling(FinalResultFormula&) {
    if (!InTutorial || sentenceId != kFailedBrewStep)
        return;
    HideArrow();
    progressPotion->OnPotionBoiling.Unsubscribe<&Tutorial::UnsuccessfulPotionBoiling>(this);
    NextStep();
}

void Tutorial::UnsuccessfulPotionBoiled(Component*) {
    if (!InTutorial || sentenceId != kFailedBoilStep)
        return;
    progressPotion->OnPotionBoiled.Unsubscribe<&Tutorial::UnsuccessfulPotionBoiled>(this);
    NextStep();
}

bool Tutorial::InFailedBrewPair() const {
    return sentenceId == kFailedTakeStep || sentenceId == kFailedTakeStep + 1;
}

void Tutorial::UnsuccesfulPotionTake(int) {
    if (!InTutorial || !InFailedBrewPair() || failedBrewTaken_)
        return;
    failedBrewTaken_ = true;
    HideArrow();
    progressPotion->OnClearPlates.Unsubscribe<&Tutorial::UnsuccesfulPotionTake>(this);
    NextStep();
}

void Tutorial::CloseDiscoveryMenu() {
    if (!InTutorial || !InFailedBrewPair() || discoveryClosed_)
        return;
    discoveryClosed_ = true;
    NextStep();
}

void Tutorial::RecipeMenu() {
    if (!InTutorial || sentenceId != kOpenRecipesStep)
        return;
    HideArrow();
    NextStep();
    MenuOpenPermission = MenuOpenPermissions::SellShop;
}

void Tutorial::OpenSellShop() {
    if (!InTutorial || sentenceId != kOpenSellShopStep)
        return;
    HideArrow();
    NextStep();
}

void Tutorial::CloseSellShop() {
    if (!InTutorial || sentenceId != kSellShopStep)
        return;
    // Closed before a sale (the cross, or Escape): the selling lesson is not skipped without a
    // word. The tour points at Sell again, unless nothing is left to sell.
    if (!soldInStep_ && HasPotionToSell()) {
        if (notice != nullptr)
            notice->Show(kSellFirstText);
        sentenceId = kOpenSellShopStep - 1;
        NextStep();
        return;
    }
    NextStep();
    MenuOpenPermission = MenuOpenPermissions::Quests;
}

void Tutorial::OpenQuests() {
    if (!InTutorial || sentenceId != kOpenQuestsStep)
        return;
    HideArrow();
    NextStep();
}

}  // namespace cauldron
