#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/FinalResultFormula.h"
#include "core/Item.h"
#include "core/Potion.h"
#include "persistence/SavedRecordList.h"
#include "persistence/nrbf/SaveData.h"

namespace cauldron {

class DebugLog;

// Fills a fresh Save's six lists from the live records, one list per operation. The save
// manager calls them in this order, so the "Saved cap" lines come last.
class SaveFiller {
  public:
    // The potions still owned; sold ones and those sent to the cauldron stay in the panel's list
    // but are not written.
    static void SavePotiones(nrbf::Save& save, const std::vector<Potion>& potiones);
    // Every recipe, the unsuccessful one included.
    static void SavePotioneInventory(nrbf::Save& save,
                                     std::span<FinalResultFormula* const> potions);
    // The ingredients with at least one unit.
    static void SaveItems(nrbf::Save& save, std::span<Item* const> items);
    // Every character; none while there is no roster.
    static void SaveCharacters(nrbf::Save& save,
                               const SavedRecordList<nrbf::CharacterSaveData>* characters);
    // Every achievement; none while there is no achievements book.
    static void SaveAchivements(nrbf::Save& save,
                                const SavedRecordList<nrbf::AchivementsSaveData>* achivements);
    // Every purchase count, each with a "<count>Saved cap" log line.
    static void SaveItemsCap(nrbf::Save& save, const std::map<std::string, std::int32_t>& itemsCap,
                             DebugLog& log);
};

}  // namespace cauldron
