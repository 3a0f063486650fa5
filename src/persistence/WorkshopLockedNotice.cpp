/*
 * Fills in and opens the locked-workshop window at start, skipping unset pointers, and turns its
 * button into a quit request.
 */
#include "persistence/WorkshopLockedNotice.h"

#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Platform.h"

namespace cauldron {

void WorkshopLockedNotice::Start() {
    if (message != nullptr)
        message->text = kText;
    if (window != nullptr)
        window->SetActive(true);
}

void WorkshopLockedNotice::OnQuitButtonClick() {
    GetPlatform().quitRequested = true;
}

}  // namespace cauldron
