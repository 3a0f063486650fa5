#include "scene/InventoryListLayout.h"

#include <algorithm>
#include <string>

#include "core/MenuManager.h"
#include "platform/Label.h"
#include "platform/LayoutGroup.h"
#include "platform/Node.h"
#include "platform/ScrollView.h"

namespace cauldron {

namespace {

// An entry cut by the view's side by less than this still counts as in view.
constexpr float kSlack = 1.0f;

void ShowCount(Node* marker, Label* count, int hidden) {
    if (marker == nullptr)
        return;
    marker->SetActive(hidden > 0);
    if (count != nullptr && hidden > 0)
        count->text = "+" + std::to_string(hidden);
}

}  // namespace

void InventoryListLayout::Awake() {
    base_ = GetNode().rect;
    baseTaken_ = true;
}

void InventoryListLayout::Start() {
    menus_ = MenuManager::Find(GetScene());
    view_ = GetNode().GetComponent<ScrollView>();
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

void InventoryListLayout::TurnPage(int direction) {
    if (view_ == nullptr)
        return;
    // A little less than the view, so that the entry cut at the side is seen whole after.
    const float page = GetNode().CanvasRect().w * 0.8f * static_cast<float>(direction);
    view_->ScrollBy({page, 0.0f});
}

void InventoryListLayout::Update() {
    if (!baseTaken_ || content == nullptr)
        return;
    Node& view = GetNode();
    if (closeUnderMenus && menus_ != nullptr && menus_->OpenMenu() != seenMenu_) {
        seenMenu_ = std::string(menus_->OpenMenu());
        for (std::size_t i = 0; i < content->ChildCount() && !seenMenu_.empty(); ++i) {
            if (Node* menu = content->Child(i)->Child(menuChild))
                menu->SetActive(false);
        }
    }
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

    // Entries added at the end (a purchase, a brewed potion) come into view; those held at the
    // first frame are the loaded ones and leave the list at its start.
    if (entryCount) {
        const std::size_t held = entryCount();
        if (held_ && held > *held_)
            followFrames_ = 2;
        held_ = held;
    }
    if (view_ != nullptr && followFrames_ > 0) {
        --followFrames_;
        view_->SetNormalizedPosition({1.0f, 0.0f});
    }
    const Node* open = nullptr;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < content->ChildCount(); ++i) {
        const Node* entry = content->Child(i);
        if (!entry->ActiveSelf() || entry->IsDestroyed())
            continue;
        ++shown;
        const Node* menu = entry->Child(menuChild);
        if (menu != nullptr && menu->ActiveSelf() && open == nullptr)
            open = entry;
    }
    // A tapped entry half out of view is shown whole beside its menu.
    if (view_ != nullptr && open != nullptr && open != openEntry_)
        view_->BringIntoView(*open);
    openEntry_ = open;

    const Rect area = view.CanvasRect();
    hiddenBefore_ = 0;
    hiddenAfter_ = 0;
    for (std::size_t i = 0; i < content->ChildCount(); ++i) {
        Node* entry = content->Child(i);
        if (!entry->ActiveSelf() || entry->IsDestroyed())
            continue;
        const Rect at = entry->CanvasRect();
        if (at.x < area.x - kSlack)
            ++hiddenBefore_;
        else if (at.x + at.w > area.x + area.w + kSlack)
            ++hiddenAfter_;
        Node* menu = entry->Child(menuChild);
        const bool menuShown = menu != nullptr && menu->ActiveSelf();
        if (Node* mark = entry->Find(selectedChild))
            mark->SetActive(menuShown);
        if (!placeMenus || !menuShown)
            continue;
        const float half = menu->rect.sizeDelta.x * 0.5f;
        const float wanted = at.x + at.w * 0.5f;
        const float lo = area.x + sideMargin + half;
        const float hi = area.x + area.w - sideMargin - half;
        const float centre = lo <= hi ? std::clamp(wanted, lo, hi) : area.x + area.w * 0.5f;
        menu->rect.anchoredPosition.x = centre - wanted;
        // The menu stands where the list has room; its pointer stands over the entry.
        if (Node* pointer = menu->Find(pointerChild))
            pointer->rect.anchoredPosition.x = wanted - centre;
    }
    ShowCount(moreBefore, moreBeforeCount, hiddenBefore_);
    ShowCount(moreAfter, moreAfterCount, hiddenAfter_);
    if (emptyHint != nullptr)
        emptyHint->SetActive(shown == 0);
}

}  // namespace cauldron
