#pragma once

#include <memory>

#include "platform/ScrollView.h"

namespace cauldron {

// A scroll view inside another scroll view: a drag that runs mainly along the axis this view
// cannot scroll is handed to the enclosing view, so that nested lists scroll naturally in both
// directions. The enclosing view is the one on the node four levels up.
class TestScroll : public ScrollView {
  public:
    ScrollView* parentScrollRect = nullptr;
    bool routeToParent = true;

    void Awake() override;
    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    std::unique_ptr<Component> Clone() const override;
};

}  // namespace cauldron
