#pragma once

#include "platform/Component.h"

namespace cauldron {

class AudioManager;
class MenuManager;
class Node;

// The small "Quit the game?" box that Escape opens in a desktop window when no menu is open (a
// phone's back gesture would open it the same way). Quit ends the run as closing the window
// does, saved on the way out; Stay, or Escape again, closes the box. It counts as a menu, so
// nothing else opens under it, and game time stands still while it asks (a boil's bubbles do
// not rise and burst unseen behind it).
class QuitPrompt : public ComponentOf<QuitPrompt> {
  public:
    Node* window = nullptr;
    AudioManager* audioManager = nullptr;

    void Start() override;
    void OnDestroy() override;

    // Opens the box, unless another menu that must be answered is open.
    void Offer();
    void OnQuitButtonClick();
    void OnStayButtonClick();
    bool IsShown() const;

  private:
    void Hide();

    MenuManager* menus_ = nullptr;
    bool holding_ = false;
};

}  // namespace cauldron
