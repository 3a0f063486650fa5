#pragma once

#include <vector>

#include "platform/Component.h"

namespace cauldron {

class HouseAdService;
class Label;
class Node;

// The house ads' full-screen view: a card for one of the workshop's own features, a countdown
// and a close button. A rewarded ad pays only when its countdown runs out; closing it before
// pays nothing. An interstitial offers its close button after a short wait. Game time stands
// still while an ad covers the workshop, as it does on a phone while an ad is in front of the
// game; the countdowns run on real time.
class HouseAdScreen : public ComponentOf<HouseAdScreen> {
  public:
    HouseAdService* service = nullptr;
    Node* window = nullptr;
    std::vector<Node*> cards;  // one shown at a time
    Label* heading = nullptr;  // what kind of ad this is
    Label* countdown = nullptr;
    Node* closeButton = nullptr;
    Label* closeLabel = nullptr;

    float rewardSeconds = 5.0f;
    float interstitialWait = 3.0f;

    void Update() override;
    void OnDestroy() override;
    // The close button.
    void Close();

    bool IsOpen() const { return open_; }

  private:
    void Open();
    void Hide();
    void Refresh();

    bool open_ = false;
    bool rewarded_ = false;
    bool finished_ = false;
    double remaining_ = 0.0;
    float savedTimeScale_ = 1.0f;
};

}  // namespace cauldron
