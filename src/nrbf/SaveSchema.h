#pragma once

#include <array>
#include <string_view>

#include "nrbf/SaveData.h"

namespace cauldron::nrbf {

// The shape of one element record: its class name in the file and its fields in written order.
// Visit hands each field, in that order, to a callable that takes bool, std::int32_t or
// std::optional<std::string> (const or not, after the element), so that the codec and the
// canonical text walk the fields from this one description.
template <class T>
struct ElementSchema;

template <>
struct ElementSchema<ItemsCapSaveData> {
    static constexpr std::string_view ClassName = "ItemsCapSaveData";
    static constexpr std::array<std::string_view, 2> Fields{"Name", "Cap"};
    template <class E, class F>
    static void Visit(E& e, F&& f) {
        f(e.Name);
        f(e.Cap);
    }
};

template <>
struct ElementSchema<AchivementsSaveData> {
    static constexpr std::string_view ClassName = "AchivementsSaveData";
    static constexpr std::array<std::string_view, 2> Fields{"IsRewarded", "Name"};
    template <class E, class F>
    static void Visit(E& e, F&& f) {
        f(e.IsRewarded);
        f(e.Name);
    }
};

template <>
struct ElementSchema<CharacterSaveData> {
    static constexpr std::string_view ClassName = "CharacterSaveData";
    static constexpr std::array<std::string_view, 5> Fields{"IsDiscovered", "Name", "TaskDelay",
                                                            "TaskID", "TaskState"};
    template <class E, class F>
    static void Visit(E& e, F&& f) {
        f(e.IsDiscovered);
        f(e.Name);
        f(e.TaskDelay);
        f(e.TaskID);
        f(e.TaskState);
    }
};

template <>
struct ElementSchema<ItemsSaveData> {
    static constexpr std::string_view ClassName = "ItemsSaveData";
    static constexpr std::array<std::string_view, 2> Fields{"Name", "Quantity"};
    template <class E, class F>
    static void Visit(E& e, F&& f) {
        f(e.Name);
        f(e.Quantity);
    }
};

template <>
struct ElementSchema<PotioneSaveData> {
    static constexpr std::string_view ClassName = "PotioneSaveData";
    static constexpr std::array<std::string_view, 3> Fields{"Name", "Price", "QualityLvl"};
    template <class E, class F>
    static void Visit(E& e, F&& f) {
        f(e.Name);
        f(e.Price);
        f(e.QualityLvl);
    }
};

template <>
struct ElementSchema<PotioneInventorySaveData> {
    static constexpr std::string_view ClassName = "PotioneInventorySaveData";
    static constexpr std::array<std::string_view, 7> Fields{
        "ForthItemDiscovered",     "FristItemDiscovered",  "IsDiscovered",       "Name",
        "OneIngridientDiscovered", "SecondItemDiscovered", "ThirdItemDiscovered"};
    template <class E, class F>
    static void Visit(E& e, F&& f) {
        f(e.ForthItemDiscovered);
        f(e.FristItemDiscovered);
        f(e.IsDiscovered);
        f(e.Name);
        f(e.OneIngridientDiscovered);
        f(e.SecondItemDiscovered);
        f(e.ThirdItemDiscovered);
    }
};

// The root record's members in written order, and the names the file gives the root class and
// the game's library.
class SaveSchema {
  public:
    static constexpr std::string_view RootClassName = "SaveLoadManager+Save";
    static constexpr std::string_view LibraryName =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::array<std::string_view, 6> Members{
        "ItemsCapData", "AchivementsData", "CharacterData",
        "ItemsData",    "PotioneData",     "PotioneInventoryData"};

    // Hands each member's name and list, in written order, to a callable.
    template <class S, class F>
    static void VisitLists(S& save, F&& f) {
        f(Members[0], save.ItemsCapData);
        f(Members[1], save.AchivementsData);
        f(Members[2], save.CharacterData);
        f(Members[3], save.ItemsData);
        f(Members[4], save.PotioneData);
        f(Members[5], save.PotioneInventoryData);
    }
};

}  // namespace cauldron::nrbf
