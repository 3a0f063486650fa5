#include "persistence/SaveNotice.h"

#include "platform/Label.h"
#include "platform/Node.h"

namespace cauldron {

void SaveNotice::Show(const std::string& text) {
    if (message != nullptr)
        message->text = text;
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
