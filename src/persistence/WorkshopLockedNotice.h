#pragma once

#include <string>

#include "platform/Component.h"

namespace cauldron {

class Label;
class Node;

// What a second copy of the game shows when another one already has the workshop open: the
// workshop is theirs until it quits, so this one writes nothing and offers only to quit.
class WorkshopLockedNotice : public ComponentOf<WorkshopLockedNotice> {
  public:
    static constexpr const char* kText = "This workshop is already open in another window.";

    Node* window = nullptr;
    Label* message = nullptr;

    void Start() override;
    void OnQuitButtonClick();
};

}  // namespace cauldron
