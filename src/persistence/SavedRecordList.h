#pragma once

#include <vector>

namespace cauldron {

// What every saved list can do without its element type: go back to its new-game state.
class SavedRecordListBase {
  public:
    virtual ~SavedRecordListBase() = default;
    // Puts every record into its new-game state.
    virtual void Clear() = 0;
};

// A list of the game's records that the save file writes and restores, seen only through the
// element record it is saved as. This is all the save manager knows of the state it keeps: the
// scene hands it one of these over each list that the panels, the shop, the recipes, the
// achievements book and the roster own, so the manager needs no change when a component
// arrives or changes.
template <typename SaveData>
class SavedRecordList : public SavedRecordListBase {
  public:
    // Appends one element per record, in list order.
    virtual void Write(std::vector<SaveData>& out) const = 0;
    // Applies saved elements, in file order, to every record of the same name.
    virtual void Apply(const std::vector<SaveData>& saved) = 0;
};

}  // namespace cauldron
