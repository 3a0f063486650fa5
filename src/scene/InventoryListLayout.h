#pragma once

#include <cstddef>
#include <string>

#include "platform/Component.h"
#include "platform/RectTransform.h"

namespace cauldron {

class MenuManager;
class Node;

// Keeps an inventory panel's sideways list usable on its narrow band at the bottom of the
// screen. A list draws and takes taps only inside itself, so while an entry's menu is open the
// list reaches up by `headroom` for the menu to show above its entry, and takes back that room
// once every menu is closed, leaving the scene above free for taps. Open menus are kept inside
// the list's sides, and a hint shows while the list has no entry at all. An entry's menu belongs
// to the workshop view: a panel opening over it (the shop, the sell shop...) closes it, so that
// it does not peek out under the panel (`closeUnderMenus`).
class InventoryListLayout : public ComponentOf<InventoryListLayout> {
  public:
    // The list's content node: entries are its children.
    Node* content = nullptr;
    // The entry's child that is its menu.
    std::size_t menuChild = 3;
    float headroom = 160.0f;
    float sideMargin = 8.0f;
    // Whether open menus are moved to stay inside the list's sides (menus that open above their
    // entry); menus laid inside their entry stay where they are.
    bool placeMenus = true;
    // Whether the entry menus close while a menu (a panel over the scene) is open: true for the
    // workshop's own panels, false for a list that is itself inside such a panel.
    bool closeUnderMenus = true;
    // Shown while no entry is shown.
    Node* emptyHint = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Whether any shown entry has its menu open.
    bool MenuOpen() const;

  private:
    MenuManager* menus_ = nullptr;
    // The menu seen open last frame: the entry menus close when one opens, and stay free to
    // open again over it.
    std::string seenMenu_;
    RectTransform base_;
    bool baseTaken_ = false;
};

}  // namespace cauldron
