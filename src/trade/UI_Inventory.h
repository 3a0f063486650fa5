#pragma once

#include <cstdint>
#include <vector>

#include "core/Item.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/RunState.h"
#include "trade/SaveRequest.h"

namespace cauldron {

class AudioManager;
class Button;
class FlashNotice;
class Inventory;
class Node;

// The panel of the ingredients the player owns: one entry per kind with its icon and count.
// An entry's button opens its menu, whose boil button sends one unit to the cauldron plates.
//
// An entry (and the template, the first child of the scroll content) has: child 0 the icon,
// child 1 the count label, child 2 the button that opens the menu, child 3 the menu (child 0
// the boil button, child 1 the exit button). Entry buttons are bound to the ingredient's id,
// which stays valid when entries before it go.
class UI_Inventory : public ComponentOf<UI_Inventory> {
  public:
    using BoilHandler = Event<Item&>;

    // One unit was sent to the cauldron; its count already counts it as gone.
    BoilHandler OnItemAddToBoil;
    RunState<Node*> ItemTemplate;
    RunState<Node*> g;
    AudioManager* audioManager = nullptr;
    // Says why a tap is refused while the cauldron boils.
    FlashNotice* notice = nullptr;
    Node* InventoryScrollView = nullptr;
    SaveRequest saveLoadManager;
    // The owned ingredients, one element per entry, in entry order; the save writes it.
    RunState<std::vector<Item*>> existingInventoryItems;
    // Element k is the entry of existingInventoryItems[k].
    RunState<std::vector<Node*>> UIInventoryItems;
    Inventory* inventory = nullptr;
    RunState<Button*> dropButton;
    RunState<Button*> boilButton;
    RunState<Button*> exitBoiling;
    // The alchemist's throw flag, once the alchemist plays one; the panel waits for the throw.
    const bool* isAnimatingThrow = nullptr;

    void Start() override;

    // One unit of an ingredient that has no entry yet, in a new entry at the end.
    void AddItem(Item& item);
    // One more unit of an ingredient that has an entry.
    void AddCurrentItemToInventory(Item& item);
    // One unit more, unless the count is already the largest an owned count can be: it stays
    // there (a reward past it gives nothing more; the shop sells none).
    static std::int32_t OneMore(std::int32_t quantity);
    // Removes the entry at a position (not an id).
    void RemoveItemIfZero(int itemIndex);

    // Entry and menu buttons; each takes the ingredient's id.
    void OnDropButtonClicked(int itemIndex);
    void OnBoilButtonPressed(int itemIndex);
    void OnExitBoilingButtonPressed(int itemIndex);

    // The entry's position for an id: the last element with that id, or -1.
    int PositionOf(std::int32_t id) const;

  private:
    bool Refusing() const;
    Node& MakeEntry(Item& item);
    Node* MenuOf(int position) const;
};

}  // namespace cauldron
