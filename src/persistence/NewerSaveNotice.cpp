/*
 * Puts the text in place before the window is switched on, and passes over whichever of the two is
 * null.
 */
#include "persistence/NewerSaveNotice.h"

#include "platform/Label.h"
#include "platform/Node.h"

namespace cauldron {

void NewerSaveNotice::Show() {
    if (message != nullptr)
        message->text = kText;
    if (window != nullptr)
        window->SetActive(true);
}

bool NewerSaveNotice::IsShown() const {
    return window != nullptr && window->ActiveInHierarchy();
}

}  // namespace cauldron
