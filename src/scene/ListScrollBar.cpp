#include "scene/ListScrollBar.h"

#include <algorithm>

#include "platform/Node.h"
#include "platform/ScrollView.h"
#include "platform/Slider.h"

namespace cauldron {

void ListScrollBar::Start() {
    slider_ = GetNode().GetComponent<Slider>();
    if (slider_ == nullptr)
        return;
    slider_->direction = Slider::Direction::Vertical;
    slider_->minValue = 0.0f;
    slider_->maxValue = 1.0f;
    slider_->onValueChanged.Subscribe<&ListScrollBar::OnValueChanged>(this);
}

void ListScrollBar::OnValueChanged(float value) {
    // Moved by a finger: the list follows in the same frame, before its rows are made for it.
    if (following_ || list == nullptr)
        return;
    list->SetNormalizedPosition({0.0f, 1.0f - value});
}

void ListScrollBar::Update() {
    if (slider_ == nullptr || list == nullptr || list->content == nullptr)
        return;
    const float view = list->GetNode().CanvasRect().h;
    const float whole = list->content->CanvasRect().h;
    const bool scrolls = whole > view + 0.5f;
    slider_->interactable = scrolls;
    if (track != nullptr)
        track->SetActive(scrolls);
    if (handle != nullptr)
        handle->SetActive(scrolls);
    if (!scrolls)
        return;
    following_ = true;
    slider_->SetValue(1.0f - std::clamp(list->NormalizedPosition().y, 0.0f, 1.0f));
    following_ = false;
    if (handle == nullptr)
        return;
    // The handle's share of the bar is the view's share of the list.
    const float bar = GetNode().CanvasRect().h;
    const float length = std::min(bar, std::max(minHandle, bar * view / whole));
    RectTransform& r = handle->rect;
    r.anchorMin = {0.0f, 0.0f};
    r.anchorMax = {1.0f, 0.0f};
    r.pivot = {0.5f, 0.0f};
    r.sizeDelta = {0.0f, length};
    r.anchoredPosition = {0.0f, (1.0f - slider_->Value()) * (bar - length)};
}

}  // namespace cauldron
