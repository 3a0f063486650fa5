/*
 * Shows one line at a time on a banner and counts it down to hide it. Show sets the text, the
 * place and the time left, and Update hides the banner once that time is spent.
 */
#include "core/FlashNotice.h"

#include "core/AudioManager.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace cauldron {

void FlashNotice::Show(const std::string& text, const std::string& cue, Tone tone) {
    if (message != nullptr) {
        // Remembered before the first overwrite; read later, it could be the news colour.
        if (!warningColor_)
            warningColor_ = message->color;
        message->text = text;
        message->color = tone == Tone::Warning ? *warningColor_ : newsColor;
    }
    if (banner != nullptr) {
        if (!warningY_)
            warningY_ = banner->rect.anchoredPosition.y;
        banner->rect.anchoredPosition.y = *warningY_ - (tone == Tone::News ? newsLift : 0.0f);
        banner->SetActive(true);
    }
    // A Note takes the news colour and duration, but no lift.
    left_ = tone == Tone::Warning ? seconds : newsSeconds;
    if (!cue.empty())
        PlayCue(audioManager, cue);
}

void FlashNotice::Update() {
    if (!IsShown())
        return;
    left_ -= GetPlatform().clock.UnscaledDeltaTime();
    if (left_ <= 0.0)
        banner->SetActive(false);
}

bool FlashNotice::IsShown() const {
    return banner != nullptr && banner->ActiveInHierarchy();
}

}  // namespace cauldron
