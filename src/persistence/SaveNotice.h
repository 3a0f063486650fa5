#pragma once

#include <string>

#include "platform/Component.h"

namespace cauldron {

class Label;
class Node;

// A short message over the workshop about the save file (an unreadable one was kept aside,
// and where), shown until the player closes it.
class SaveNotice : public ComponentOf<SaveNotice> {
  public:
    // The panel that opens and closes; hidden until there is something to say.
    Node* window = nullptr;
    Label* message = nullptr;

    void Show(const std::string& text);
    void Close();
    bool IsShown() const;
};

}  // namespace cauldron
