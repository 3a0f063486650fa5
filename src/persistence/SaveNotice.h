#pragma once

#include <string>

#include "platform/Component.h"

namespace cauldron {

class Label;
class Node;

// A short message over the workshop about the files the progress lives in (an unreadable save
// or settings file was kept aside, and where), shown until the player closes it. Said once, at
// the start that found the file unreadable: the file is out of the way from then on.
// It watches the settings file itself: the save manager tells it about the save.
class SaveNotice : public ComponentOf<SaveNotice> {
  public:
    // The panel that opens and closes; hidden until there is something to say.
    Node* window = nullptr;
    Label* message = nullptr;
    // The panel around the message: it grows by `roomForMore` when a second text joins the
    // first (an unreadable save and an unreadable settings file at one start). Optional.
    Node* panel = nullptr;
    float roomForMore = 320.0f;

    // Checks how the settings file was read at start.
    void Start() override;
    // Shows the text; a notice already up keeps its text and gets this one below it.
    void Show(const std::string& text);
    void Close();
    bool IsShown() const;

  private:
    bool grown_ = false;
};

}  // namespace cauldron
