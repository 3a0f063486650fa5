#pragma once

#include <string>

#include "platform/Component.h"

namespace cauldron {

class Label;
class Node;

// A banner over the workshop while the game's progress is not reaching the disk (a full disk, a
// failing one, a read-only folder). It opens when commits start failing; the player may close
// it, and while they keep failing it opens again a minute after it was closed if a move went
// unsaved meanwhile, so that nobody plays on for long believing their progress kept. It goes
// by itself as soon as a commit succeeds again.
class UnsavedProgressNotice : public ComponentOf<UnsavedProgressNotice> {
  public:
    Node* window = nullptr;
    Label* message = nullptr;

    void Update() override;
    void Close();
    bool IsShown() const;

    // What the player reads for a failure with this errno value.
    static std::string Text(int errorCode);
    // Real seconds after the player closed it before it opens again for what failed since.
    static constexpr double kRemindAfter = 60.0;

  private:
    void Open(int errorCode);

    // The run of failures the banner was last opened for.
    int shownFor_ = 0;
    // When the player last closed it (real time), and how many commits had failed by then.
    double closedAt_ = 0.0;
    int failedAtClose_ = 0;
};

}  // namespace cauldron
