/*
 * Asks before quitting when Escape finds no open menu, and holds the game clock while the box is
 * up. The menu manager gets Hide as its callback when the box opens, while Stay hides the box
 * itself and then reports it closed.
 */
#include "core/QuitPrompt.h"

#include "core/AudioManager.h"
#include "core/MenuManager.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace cauldron {

namespace {

constexpr MenuManager::Menu kMenu{"Quit"};

}  // namespace

void QuitPrompt::Start() {
    menus_ = MenuManager::Find(GetScene());
    if (menus_ != nullptr)
        menus_->onEscapeWithNothingOpen = [this] { Offer(); };
}

void QuitPrompt::OnDestroy() {
    if (menus_ != nullptr && !menus_->IsDestroyed())
        menus_->onEscapeWithNothingOpen = nullptr;
    // A box destroyed while shown still has to give back its hold, or the clock would stay held.
    if (holding_)
        GetPlatform().clock.Release();
    holding_ = false;
}

void QuitPrompt::Offer() {
    if (menus_ != nullptr && !menus_->Open(kMenu, [this] { Hide(); }))
        return;
    PlayCue(audioManager, "ButtonClick2");
    if (window != nullptr)
        window->SetActive(true);
    // Offer can run again while the box is up, so holding_ allows one hold at a time to match the
    // one release.
    if (!holding_) {
        GetPlatform().clock.Hold();
        holding_ = true;
    }
}

void QuitPrompt::OnQuitButtonClick() {
    PlayCue(audioManager, "ButtonClick");
    GetPlatform().log.Log("The player quits");
    GetPlatform().quitRequested = true;
}

void QuitPrompt::OnStayButtonClick() {
    PlayCue(audioManager, "ButtonClick");
    Hide();
    if (menus_ != nullptr)
        menus_->Closed(kMenu);
}

bool QuitPrompt::IsShown() const {
    return window != nullptr && window->ActiveInHierarchy();
}

void QuitPrompt::Hide() {
    if (window != nullptr)
        window->SetActive(false);
    if (holding_)
        GetPlatform().clock.Release();
    holding_ = false;
}

}  // namespace cauldron
