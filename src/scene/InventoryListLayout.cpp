/*
 * Rebuilds the list's rectangle on each update from the one stored in Awake, adds headroom while
 * an entry's menu is open, then arranges the entries and slides their open menus sideways to fit.
 * Awake has to come first, since Update does nothing until the stored rectangle exists. The
 * scene's menu manager, looked up in Start, may be null; then no panel ever closes the entry
 * menus.
 */
#include "scene/InventoryListLayout.h"

#include <algorithm>

#include "core/MenuManager.h"
#include "platform/LayoutGroup.h"
#include "platform/Node.h"

namespace cauldron {

void InventoryListLayout::Awake() {
    base_ = GetNode().rect;
    baseTaken_ = true;
}

void InventoryListLayout::Start() {
    menus_ = MenuManager::Find(GetScene());
}

bool InventoryListLayout::MenuOpen() const {
    if (content == nullptr)
        return false;
    for (std::size_t i = 0; i < content->ChildCount(); ++i) {
        const Node* entry = content->Child(i);
        const Node* menu = entry->Child(menuChild);
        if (entry->ActiveSelf() && !entry->IsDestroyed() && menu != nullptr && menu->ActiveSelf())
            return true;
    }
    return false;
}

void InventoryListLayout::Update() {
    if (!baseTaken_ || content == nullptr)
        return;
    Node& view = GetNode();
    if (closeUnderMenus && menus_ != nullptr && menus_->OpenMenu() != seenMenu_) {
        // Acts only when the open menu's name changes. A change to the empty name, a panel
        // closing, is remembered but closes nothing.
        seenMenu_ = std::string(menus_->OpenMenu());
        for (std::size_t i = 0; i < content->ChildCount() && !seenMenu_.empty(); ++i) {
            if (Node* menu = content->Child(i)->Child(menuChild))
                menu->SetActive(false);
        }
    }
    // Starting from the stored rectangle keeps the headroom from piling up update after update.
    RectTransform r = base_;
    if (MenuOpen()) {
        // The rows keep their place: the content hangs from the bottom of the list.
        r.anchoredPosition.y -= headroom;
        r.sizeDelta.y += headroom;
    }
    view.rect = r;
    // Entries take their places first, so that the menus are placed over where they are now.
    if (auto* layout = content->GetComponent<LayoutGroup>())
        layout->Arrange();

    const Rect area = view.CanvasRect();
    bool anyShown = false;
    for (std::size_t i = 0; i < content->ChildCount(); ++i) {
        Node* entry = content->Child(i);
        if (!entry->ActiveSelf() || entry->IsDestroyed())
            continue;
        anyShown = true;
        Node* menu = entry->Child(menuChild);
        if (!placeMenus || menu == nullptr || !menu->ActiveSelf())
            continue;
        const Rect at = entry->CanvasRect();
        const float half = menu->rect.sizeDelta.x * 0.5f;
        const float wanted = at.x + at.w * 0.5f;
        const float lo = area.x + sideMargin + half;
        const float hi = area.x + area.w - sideMargin - half;
        // With a 400 wide list at x 0, margin 8 and a 200 wide menu, the centre stays within 108
        // to 292, so an entry centred at 50 gets its menu moved by 58. A menu too wide for the
        // list has lo above hi, which std::clamp does not allow, so it is centred on the list.
        const float centre = lo <= hi ? std::clamp(wanted, lo, hi) : area.x + area.w * 0.5f;
        menu->rect.anchoredPosition.x = centre - wanted;
    }
    if (emptyHint != nullptr)
        emptyHint->SetActive(!anyShown);
}

}  // namespace cauldron
