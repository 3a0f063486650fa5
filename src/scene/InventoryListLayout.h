#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/RectTransform.h"

namespace cauldron {

class Label;
class MenuManager;
class Node;
class ScrollView;

// Keeps an inventory panel's sideways list usable on its narrow band at the bottom of the
// screen. A list draws and takes taps only inside itself, so while an entry's menu is open the
// list reaches up by `headroom` for the menu to show above its entry, and takes back that room
// once every menu is closed, leaving the scene above free for taps. Open menus are kept inside
// the list's sides, and a hint shows while the list has no entry at all. An entry's menu belongs
// to the workshop view: a panel opening over it (the shop, the sell shop...) closes it, so that
// it does not peek out under the panel (`closeUnderMenus`).
//
// The list also says what it holds beyond its sides: a marker at each side counts the entries
// not wholly in view there (a tap on it turns the list a page that way); when the panel's list
// grows (entries are added at its end) the view goes to the end, so a purchase never lands out
// of sight; the entry whose menu is
// open wears its `selectedChild` and is brought wholly into view, and its menu's `pointerChild`
// points down at it wherever the menu had to stand.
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
    // The markers of entries out of view before and after the view (optional), each with a
    // label that counts them.
    Node* moreBefore = nullptr;
    Node* moreAfter = nullptr;
    Label* moreBeforeCount = nullptr;
    Label* moreAfterCount = nullptr;
    // The entry's child that marks it while its menu is open, and the menu's child that points
    // at the entry (each optional, by name).
    std::string selectedChild = "Selected";
    std::string pointerChild = "Pointer";
    // How many entries the panel holds, shown or not (a panel that makes entries only around
    // its view holds more than it shows); null: the list never follows its growth.
    std::function<std::size_t()> entryCount;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Whether any shown entry has its menu open.
    bool MenuOpen() const;
    // Turns the list about a view's width towards its end (+1) or its start (-1).
    void TurnPage(int direction);
    // How many shown entries are not wholly in view before and after it, as of the last frame.
    int HiddenBefore() const { return hiddenBefore_; }
    int HiddenAfter() const { return hiddenAfter_; }

  private:
    MenuManager* menus_ = nullptr;
    // The menu seen open last frame: the entry menus close when one opens, and stay free to
    // open again over it.
    std::string seenMenu_;
    RectTransform base_;
    bool baseTaken_ = false;
    ScrollView* view_ = nullptr;
    // The panel's entry count as of the last frame (none before the first), and the frames
    // left in which the view is kept at the end after it grew: a panel may lay out its new
    // length a frame later.
    std::optional<std::size_t> held_;
    int followFrames_ = 0;
    // The entry whose menu was open last frame.
    const Node* openEntry_ = nullptr;
    int hiddenBefore_ = 0;
    int hiddenAfter_ = 0;
};

}  // namespace cauldron
