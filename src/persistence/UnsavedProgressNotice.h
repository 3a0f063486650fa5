#pragma once

#include <string>

#include "platform/Component.h"

namespace cauldron {

class Label;
class Node;

// A banner over the workshop while the game's progress is not reaching the disk (a full disk, a
// failing one, a read-only folder). It opens once for each run of failed commits, the player
// may close it, and it goes by itself as soon as a commit succeeds again.
class UnsavedProgressNotice : public ComponentOf<UnsavedProgressNotice> {
  public:
    Node* window = nullptr;
    Label* message = nullptr;

    void Update() override;
    void Close();
    bool IsShown() const;

    // What the player reads for a failure with this errno value.
    static std::string Text(int errorCode);

  private:
    // The run of failures the banner was last opened for, so closing it keeps it closed.
    int shownFor_ = 0;
};

}  // namespace cauldron
