#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace cauldron {

class Node;
class Scene;

// Rows for a long list only where the player can see them. A collection may run to many
// thousands of items, far more than its scroll view shows at once; making a row for each costs
// a frame's time and kilobytes apiece. A list window keeps rows only for the items whose places
// lie in or near the view (`spare` more on each side, so that a short scroll shows ready rows),
// makes them as they scroll in and drops them as they leave, and has the content's LayoutGroup
// keep the room of the others before and after them: the content's length, its scrolling and
// clamping and every row's place are those of the whole list.
//
// Rows take their size from the template (the content's first child, which is not listed).
// Items are named by keys of the caller's choosing, each with a slot in the caller's table of
// rows; keys are listed in the order shown and rise along it, so that a key keeps its row while
// items before it come and go.
class ListWindow {
  public:
    // The first listed item with a row, and one past the last.
    struct Range {
        std::size_t first = 0;
        std::size_t last = 0;
    };
    // Makes the row of the item with a key, under the content (the template is shown meanwhile,
    // as a copy of a hidden template starts hidden).
    using MakeRow = std::function<Node&(std::size_t key)>;

    static constexpr std::size_t kDefaultSpare = 3;
    std::size_t spare = kDefaultSpare;

    // The listed places, 0 to `count`, that are in or near the content's scroll view (its
    // parent) at its current scrolling; all of them when the rows have no size or the content
    // no parent.
    static Range InView(const Node& content, const Node& rowTemplate, std::size_t count,
                        std::size_t spare);

    // Makes and drops rows so that exactly the items of `keys` in or near the view have one,
    // `rows[key]` (null otherwise; `rows` must reach every key), in the order listed straight
    // after the template. Rows of items no longer listed go too. Returns whether a row came or
    // went or the room kept for the others changed (the layout has then been arranged again).
    bool Follow(Scene& scene, Node& content, Node& rowTemplate,
                const std::vector<std::size_t>& keys, std::vector<Node*>& rows,
                const MakeRow& make);

    // The same for a list whose keys are its places, 0 to `count`: rows never leave it, so a
    // row's place stays its key.
    bool Follow(Scene& scene, Node& content, Node& rowTemplate, std::size_t count,
                std::vector<Node*>& rows, const MakeRow& make);

    // The range of the last Follow.
    Range Shown() const { return range_; }
    // Forgets the rows after the caller has dropped them all.
    void Clear();

  private:
    template <typename KeyAt, typename RankOf>
    bool FollowKeys(Scene& scene, Node& content, Node& rowTemplate, std::size_t count, KeyAt keyAt,
                    RankOf rankOf, std::vector<Node*>& rows, const MakeRow& make);

    // The keys that had rows after the last Follow, in order.
    std::vector<std::size_t> built_;
    Range range_;
};

}  // namespace cauldron
