#pragma once

#include <vector>

#include "platform/Rect.h"
#include "platform/Vector.h"

namespace cauldron {

class Node;

// What on the interface takes a finger, and where the interface lately changed under one.
//
// A tap belongs to what the player saw when the finger came down. A panel that opens or closes
// (a detail view after Buy, a window the game opens on its own, a menu on a row) puts something
// else under the finger than the player aimed at, and the second or third tap of a quick burst
// would act on it unseen: Buy, Buy, Buy buying the next row's ingredient too. So the scene notes
// the area of every such change, and a tap there within `kSettle` seconds of it does nothing.
// That is Android's double-tap timeout: a press so soon after the change cannot be a reaction
// to it.
class TapTargets {
  public:
    static constexpr double kSettle = 0.3;

    // Whether the node itself takes a finger: a button, a scroll view, an interactable slider or
    // an image that catches taps.
    static bool TakesTaps(const Node& node);
    // The canvas area of what takes taps in the subtree of `root` (counted as shown whatever
    // its own flag), clipped by the scroll views it lies in; empty when nothing does.
    static Rect Area(const Node& root);

    // A change of what is shown over `area` at real time `now`.
    void Note(Rect area, double now);
    // Whether a change noted at or after `since` covers the point.
    bool ChangedSince(Vector2 point, double since) const;

  private:
    struct Change {
        Rect area;
        double at;
    };
    std::vector<Change> changes_;
};

}  // namespace cauldron
