#include "platform/ListWindow.h"

#include <algorithm>
#include <cmath>

#include "platform/LayoutGroup.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"

namespace cauldron {

namespace {

struct Lengths {
    bool across = true;
    // A row and the space after it, along the list.
    float pitch = 0.0f;
};

Lengths Along(const Node& content, const Node& rowTemplate) {
    const auto* layout = content.GetComponent<LayoutGroup>();
    Lengths l;
    l.across = layout == nullptr || layout->direction == LayoutGroup::Direction::Horizontal;
    const RectTransform& shape = rowTemplate.rect;
    l.pitch = (l.across ? shape.sizeDelta.x * shape.localScale.x
                        : shape.sizeDelta.y * shape.localScale.y) +
              (layout != nullptr ? layout->spacing : 0.0f);
    return l;
}

}  // namespace

ListWindow::Range ListWindow::InView(const Node& content, const Node& rowTemplate,
                                     std::size_t count, std::size_t spare) {
    const Lengths l = Along(content, rowTemplate);
    const Node* view = content.Parent();
    if (view == nullptr || !(l.pitch > 0.0f))
        return {0, count};
    const auto* layout = content.GetComponent<LayoutGroup>();
    const float padding = layout != nullptr ? layout->padding : 0.0f;
    const Rect seen = view->CanvasRect();
    const Rect whole = content.CanvasRect();
    const float length = l.across ? content.rect.sizeDelta.x : content.rect.sizeDelta.y;
    const float shownLength = l.across ? whole.w : whole.h;
    // Canvas pixels per content unit, 1 unless the content is scaled.
    const float scale = length > 0.0f && shownLength > 0.0f ? shownLength / length : 1.0f;
    // The part of the content in view, in the content's own units from its first row.
    const float from = ((l.across ? seen.x - whole.x : seen.y - whole.y) / scale) - padding;
    const float to = from + (l.across ? seen.w : seen.h) / scale;
    const auto clampRank = [&](float rank) {
        return static_cast<std::size_t>(std::clamp(rank, 0.0f, static_cast<float>(count)));
    };
    const std::size_t lo = clampRank(std::floor(from / l.pitch));
    Range r;
    r.first = lo > spare ? lo - spare : 0;
    r.last = std::max(r.first, std::min(count, clampRank(std::ceil(to / l.pitch)) + spare));
    return r;
}

// `keyAt(rank)` is the key listed at a rank; `rankOf(key)` the rank of a key, or `count` when
// it is not listed.
template <typename KeyAt, typename RankOf>
bool ListWindow::FollowKeys(Scene& scene, Node& content, Node& rowTemplate, std::size_t count,
                            KeyAt keyAt, RankOf rankOf, std::vector<Node*>& rows,
                            const MakeRow& make) {
    if (count > 0 && rows.size() <= keyAt(count - 1))
        rows.resize(keyAt(count - 1) + 1, nullptr);
    const Range range = InView(content, rowTemplate, count, spare);
    range_ = range;

    // Rows of items no longer listed or out of range go; the ones in range come.
    bool changed = false;
    for (const std::size_t key : built_) {
        if (key >= rows.size())
            continue;
        Node*& row = rows[key];
        if (row == nullptr)
            continue;
        const std::size_t rank = rankOf(key);
        if (rank < range.first || rank >= range.last) {
            // Hidden at once: the layout and the taps of this frame pass it by.
            row->SetActive(false);
            scene.Destroy(*row);
            row = nullptr;
            changed = true;
        }
    }
    built_.clear();
    const bool templateShown = rowTemplate.ActiveSelf();
    for (std::size_t r = range.first; r < range.last; ++r) {
        const std::size_t key = keyAt(r);
        built_.push_back(key);
        if (rows[key] != nullptr)
            continue;
        rowTemplate.SetActive(true);
        rows[key] = &make(key);
        changed = true;
    }
    rowTemplate.SetActive(templateShown);

    const Lengths l = Along(content, rowTemplate);
    auto* layout = content.GetComponent<LayoutGroup>();
    if (layout != nullptr && l.pitch > 0.0f) {
        const float leading = static_cast<float>(range.first) * l.pitch;
        const float trailing = static_cast<float>(count - range.last) * l.pitch;
        changed = changed || leading != layout->leading || trailing != layout->trailing;
        layout->leading = leading;
        layout->trailing = trailing;
    }
    if (!changed)
        return false;
    // In the order listed, straight after the template.
    std::size_t at = 1;
    for (std::size_t r = range.first; r < range.last; ++r)
        rows[keyAt(r)]->SetSiblingIndex(at++);
    if (layout != nullptr)
        layout->Arrange();
    // A list that got shorter (rows gone, or fewer at a new opening) would leave the view past
    // its end, showing nothing there until the next drag: it comes back to rest on its end,
    // with the rows of where it rests.
    ScrollView* scroll =
        content.Parent() != nullptr ? content.Parent()->GetComponent<ScrollView>() : nullptr;
    if (scroll != nullptr && scroll->content == &content) {
        const Vector2 before = content.rect.anchoredPosition;
        scroll->Clamp();
        if (content.rect.anchoredPosition.x != before.x ||
            content.rect.anchoredPosition.y != before.y) {
            FollowKeys(scene, content, rowTemplate, count, keyAt, rankOf, rows, make);
        }
    }
    return true;
}

bool ListWindow::Follow(Scene& scene, Node& content, Node& rowTemplate,
                        const std::vector<std::size_t>& keys, std::vector<Node*>& rows,
                        const MakeRow& make) {
    return FollowKeys(
        scene, content, rowTemplate, keys.size(), [&](std::size_t r) { return keys[r]; },
        [&](std::size_t key) {
            const auto at = std::lower_bound(keys.begin(), keys.end(), key);
            return at != keys.end() && *at == key ? static_cast<std::size_t>(at - keys.begin())
                                                  : keys.size();
        },
        rows, make);
}

bool ListWindow::Follow(Scene& scene, Node& content, Node& rowTemplate, std::size_t count,
                        std::vector<Node*>& rows, const MakeRow& make) {
    return FollowKeys(
        scene, content, rowTemplate, count, [](std::size_t r) { return r; },
        [&](std::size_t key) { return key < count ? key : count; }, rows, make);
}

void ListWindow::Clear() {
    built_.clear();
    range_ = {};
}

}  // namespace cauldron
