#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cauldron::nrbf {

// The element records of the save file. Fields keep the game's spelling and the order in which
// they are written; constructors take their parameters in the order the save manager passes them,
// which differs from the field order. A text may be null: the file can say so, and a load must
// keep it that way.

// One ingredient's purchase count in the shop.
struct ItemsCapSaveData {
    std::optional<std::string> Name;
    std::int32_t Cap = 0;

    ItemsCapSaveData() = default;
    ItemsCapSaveData(std::optional<std::string> name, std::int32_t cap)
        : Name(std::move(name)), Cap(cap) {}
    bool operator==(const ItemsCapSaveData&) const = default;
};

// Whether an achievement has paid out.
struct AchivementsSaveData {
    bool IsRewarded = false;
    std::optional<std::string> Name;

    AchivementsSaveData() = default;
    AchivementsSaveData(std::optional<std::string> name, bool isRewarded)
        : IsRewarded(isRewarded), Name(std::move(name)) {}
    bool operator==(const AchivementsSaveData&) const = default;
};

// One quest giver's task state.
struct CharacterSaveData {
    bool IsDiscovered = false;
    std::optional<std::string> Name;
    std::optional<std::string> TaskDelay;
    std::int32_t TaskID = 0;
    std::optional<std::string> TaskState;

    CharacterSaveData() = default;
    CharacterSaveData(std::int32_t taskID, std::optional<std::string> delay,
                      std::optional<std::string> name, std::optional<std::string> taskState,
                      bool discovered)
        : IsDiscovered(discovered),
          Name(std::move(name)),
          TaskDelay(std::move(delay)),
          TaskID(taskID),
          TaskState(std::move(taskState)) {}
    bool operator==(const CharacterSaveData&) const = default;
};

// One owned ingredient and how many units of it.
struct ItemsSaveData {
    std::optional<std::string> Name;
    std::int32_t Quantity = 0;

    ItemsSaveData() = default;
    ItemsSaveData(std::int32_t amount, std::optional<std::string> name)
        : Name(std::move(name)), Quantity(amount) {}
    bool operator==(const ItemsSaveData&) const = default;
};

// One owned potion.
struct PotioneSaveData {
    std::optional<std::string> Name;
    std::int32_t Price = 0;
    std::int32_t QualityLvl = 0;

    PotioneSaveData() = default;
    PotioneSaveData(std::optional<std::string> name, std::int32_t quality, std::int32_t price)
        : Name(std::move(name)), Price(price), QualityLvl(quality) {}
    bool operator==(const PotioneSaveData&) const = default;
};

// What the player knows of one recipe.
struct PotioneInventorySaveData {
    bool ForthItemDiscovered = false;
    bool FristItemDiscovered = false;
    bool IsDiscovered = false;
    std::optional<std::string> Name;
    bool OneIngridientDiscovered = false;
    bool SecondItemDiscovered = false;
    bool ThirdItemDiscovered = false;

    PotioneInventorySaveData() = default;
    PotioneInventorySaveData(std::optional<std::string> name, bool isDiscovered, bool first,
                             bool second, bool third, bool forth, bool one)
        : ForthItemDiscovered(forth),
          FristItemDiscovered(first),
          IsDiscovered(isDiscovered),
          Name(std::move(name)),
          OneIngridientDiscovered(one),
          SecondItemDiscovered(second),
          ThirdItemDiscovered(third) {}
    bool operator==(const PotioneInventorySaveData&) const = default;
};

// The root of the save file. A new Save has six empty lists; a list read from a file may be
// absent (null in the file, or not there at all), which is not the same as empty. A member
// absent from an element's record reads as its field's default (false, 0, null), as .NET's
// version-tolerant reading gives an optional field: that is how a field added later reads
// in a file from before it.
struct Save {
    std::optional<std::vector<ItemsCapSaveData>> ItemsCapData = std::vector<ItemsCapSaveData>{};
    std::optional<std::vector<AchivementsSaveData>> AchivementsData =
        std::vector<AchivementsSaveData>{};
    std::optional<std::vector<CharacterSaveData>> CharacterData = std::vector<CharacterSaveData>{};
    std::optional<std::vector<ItemsSaveData>> ItemsData = std::vector<ItemsSaveData>{};
    std::optional<std::vector<PotioneSaveData>> PotioneData = std::vector<PotioneSaveData>{};
    std::optional<std::vector<PotioneInventorySaveData>> PotioneInventoryData =
        std::vector<PotioneInventorySaveData>{};

    // Members the file holds that this build does not know ("PotioneData[].Colour", "Wishes"),
    // at most kMostUnknownMembers of them: what a newer release added. They are not written
    // back, so a file that has them must not be overwritten. Empty for a Save built in memory.
    std::vector<std::string> unknownMembers;
    static constexpr std::size_t kMostUnknownMembers = 16;

    bool operator==(const Save&) const = default;
};

}  // namespace cauldron::nrbf
