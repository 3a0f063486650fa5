#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Component.h"

namespace cauldron {

// Knows which menu is open, so that only one is at a time. A menu here is a panel over the
// scene with its own close button (the shop, the sell shop, the boil-part menu, the recipe book,
// the achievements, the discovery window, the quest panel); the small menus on a panel's entries
// and the shop's detail view belong to their panel and do not count.
//
// How a menu uses it (one manager in the scene, on the Systems node):
//   - find it once at start-up:         menus = MenuManager::Find(GetScene());
//   - describe the menu once:           static constexpr MenuManager::Menu kMenu{"Shop"};
//   - when asked to open, before showing anything or calling any hook:
//         if (menus != nullptr && !menus->Open(kMenu, [this] { Hide(); })) return;
//     `Hide` takes the menu off the screen at once and quietly (no cue), as if the player had
//     closed it; it runs when another menu opens in its place.
//   - when it closes by its own button:  if (menus != nullptr) menus->Closed(kMenu);
//     (a menu whose component can go while it is open says so from OnDestroy too).
// Open closes the menu that is open and answers true; it answers false, leaving things as they
// are and writing a debug line, when a rule refuses: the open menu must be answered first, or
// the new menu waits for the brew to end. A scene without a manager refuses nothing.
class MenuManager : public ComponentOf<MenuManager> {
  public:
    struct Menu {
        std::string_view name;
        // Stays until the player answers it (a window the game opened on its own): other menus
        // are refused while it is open.
        bool mustBeAnswered = false;
        // Refused while a brew fills the plates.
        bool refusedWhileBrewing = false;
    };

    // The scene's manager, or null when it has none.
    static MenuManager* Find(const Scene& scene);

    // Set by the scene: true while a brew fills the plates. Null: never.
    const bool* brewUnderWay = nullptr;

    // What Escape does when no menu is open (the workshop offers to quit). Null: nothing.
    std::function<void()> onEscapeWithNothingOpen;

    bool Open(const Menu& menu, std::function<void()> hide);
    // Escape on a desktop, as a phone's back gesture: closes the open menu, unless it must be
    // answered; with none open it runs `onEscapeWithNothingOpen`.
    void Update() override;
    // Takes the open menu off the screen as another menu opening would; false when none is open
    // or the open one must be answered.
    bool CloseOpen();
    // The menu was closed by its own means; nothing happens when it is not the open one.
    void Closed(const Menu& menu);
    // The open menu's name, empty when none is.
    std::string_view OpenMenu() const { return open_; }
    bool IsOpen(const Menu& menu) const { return !open_.empty() && open_ == menu.name; }

  private:
    std::string open_;
    bool openMustBeAnswered_ = false;
    std::function<void()> hide_;
};

}  // namespace cauldron
