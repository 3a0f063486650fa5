#include "core/MenuManager.h"

#include <utility>

#include "platform/Platform.h"
#include "platform/Scene.h"

namespace cauldron {

MenuManager* MenuManager::Find(const Scene& scene) {
    return scene.FindObjectOfType<MenuManager>(true);
}

bool MenuManager::Open(const Menu& menu, std::function<void()> hide) {
    if (IsOpen(menu)) {
        // Opened again while open (a second tap on its button): it stays the open menu.
        hide_ = std::move(hide);
        return true;
    }
    if (!open_.empty() && openMustBeAnswered_) {
        GetPlatform().log.Log("Menu " + std::string(menu.name) + " refused: " + open_ + " is open");
        return false;
    }
    if (menu.refusedWhileBrewing && brewUnderWay != nullptr && *brewUnderWay) {
        GetPlatform().log.Log("Menu " + std::string(menu.name) + " refused: a brew is under way");
        return false;
    }
    // Forget the old menu before hiding it, so that a Closed() it calls on the way finds
    // nothing to undo.
    std::function<void()> previous = std::move(hide_);
    open_ = menu.name;
    openMustBeAnswered_ = menu.mustBeAnswered;
    hide_ = std::move(hide);
    if (previous)
        previous();
    return true;
}

void MenuManager::Update() {
    // A gamepad's B is the back button.
    if (!GetPlatform().keyboard.WentDown("Escape") && !GetPlatform().keyboard.WentDown("PadB"))
        return;
    if (!open_.empty()) {
        CloseOpen();
    } else if (onEscapeWithNothingOpen) {
        onEscapeWithNothingOpen();
    }
}

bool MenuManager::CloseOpen() {
    if (open_.empty() || openMustBeAnswered_)
        return false;
    std::function<void()> hide = std::move(hide_);
    open_.clear();
    hide_ = nullptr;
    if (hide)
        hide();
    return true;
}

void MenuManager::Closed(const Menu& menu) {
    if (!IsOpen(menu))
        return;
    open_.clear();
    openMustBeAnswered_ = false;
    hide_ = nullptr;
}

}  // namespace cauldron
