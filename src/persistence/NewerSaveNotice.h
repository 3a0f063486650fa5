#pragma once

#include <string>

#include "platform/Component.h"

namespace cauldron {

class Label;
class Node;

// The screen a run shows over the workshop when the save was written by a newer release of the
// game than this one. It has no button to close it: nothing this run plays would be kept, and
// the files are left exactly as they are for the newer release to open again.
class NewerSaveNotice : public ComponentOf<NewerSaveNotice> {
  public:
    static constexpr const char* kText =
        "This workshop was saved by a newer version of Cauldron. Update the game to go on; your "
        "save is kept as it is.";

    Node* window = nullptr;
    Label* message = nullptr;

    void Show();
    bool IsShown() const;
};

}  // namespace cauldron
