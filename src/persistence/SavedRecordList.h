#pragma once

#include <vector>

namespace cauldron {

// A list of the game's records that the save file writes and restores, seen only through the
// element record it is saved as. The achievements and the quest givers' characters reach the
// save manager this way, so the manager needs no change when their components arrive: the
// scene hands it one of these over their lists.
template <typename SaveData>
class SavedRecordList {
  public:
    virtual ~SavedRecordList() = default;
    // Appends one element per record, in list order.
    virtual void Write(std::vector<SaveData>& out) const = 0;
    // Applies saved elements, in file order, to every record of the same name.
    virtual void Apply(const std::vector<SaveData>& saved) = 0;
    // Puts every record into its new-game state.
    virtual void Clear() = 0;
};

}  // namespace cauldron
