/*
 * Opens the notice window at start when the preference store reports an unreadable settings file,
 * and adds each later text below one still on screen.
 */
#include "persistence/SaveNotice.h"

#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"

namespace cauldron {

void SaveNotice::Start() {
    const PreferenceStore* prefs = GetPlatform().prefs;
    if (prefs == nullptr || !prefs->UnreadableAtStart())
        return;
    const PreferenceStore::Unreadable& bad = *prefs->UnreadableAtStart();
    std::string text =
        "Your settings file could not be read, so your coins, boil parts and cauldron level are "
        "back to those of a new workshop.";
    if (!bad.keptAs.empty())
        text += " The old file is kept at:\n" + bad.keptAs.string();
    Show(text);
}

void SaveNotice::Show(const std::string& text) {
    if (message != nullptr) {
        // A closed window keeps its last text in the label, so the old text is kept only while the
        // window is showing; otherwise the new one replaces it.
        const bool more = IsShown() && !message->text.empty();
        message->text = more ? message->text + "\n\n" + text : text;
        // grown_ stays set after Close, so further texts do not enlarge the panel again.
        if (more && panel != nullptr && !grown_) {
            panel->rect.sizeDelta.y += roomForMore;
            grown_ = true;
        }
    }
    if (window != nullptr)
        window->SetActive(true);
}

void SaveNotice::Close() {
    if (window != nullptr)
        window->SetActive(false);
}

bool SaveNotice::IsShown() const {
    return window != nullptr && window->ActiveInHierarchy();
}

}  // namespace cauldron
