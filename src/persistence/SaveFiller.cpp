/*
 * Copies live records into a Save, one function per list. Each takes its list from ListOf and
 * appends to it, so a second call on the same Save would double the elements. Characters and
 * achievements are written by their own SavedRecordList; the other records are read directly.
 */
#include "persistence/SaveFiller.h"

#include "platform/DebugLog.h"

namespace cauldron {

namespace {

// A list read from a file can be absent; a Save being filled always has all six.
template <typename T>
std::vector<T>& ListOf(std::optional<std::vector<T>>& member) {
    // Creates a list only when absent; one already there keeps its elements.
    if (!member)
        member.emplace();
    return *member;
}

}  // namespace

void SaveFiller::SavePotiones(nrbf::Save& save, const std::vector<Potion>& potiones) {
    auto& out = ListOf(save.PotioneData);
    for (const Potion& potion : potiones) {
        if (potion.isPotionInInventory)
            out.emplace_back(potion.Name, potion.QualityLvl, potion.PotionPrice);
    }
}

void SaveFiller::SavePotioneInventory(nrbf::Save& save,
                                      std::span<FinalResultFormula* const> potions) {
    auto& out = ListOf(save.PotioneInventoryData);
    for (const FinalResultFormula* r : potions) {
        if (r == nullptr)
            continue;
        out.emplace_back(r->Name, r->IsDiscovered, r->FristItemDiscovered, r->SecondItemDiscovered,
                         r->ThirdItemDiscovered, r->ForthItemDiscovered,
                         r->IsOneIngridientDiscovered);
    }
}

void SaveFiller::SaveItems(nrbf::Save& save, std::span<Item* const> items) {
    auto& out = ListOf(save.ItemsData);
    for (const Item* item : items) {
        // A count of zero or below is left out, matching OwnedItemsSaveList, which skips such
        // elements on loading.
        if (item != nullptr && item->Quantity > 0)
            out.emplace_back(item->Quantity, item->Name);
    }
}

void SaveFiller::SaveCharacters(nrbf::Save& save,
                                const SavedRecordList<nrbf::CharacterSaveData>* characters) {
    auto& out = ListOf(save.CharacterData);
    // Without a source the list has still been created above, so it is present but empty.
    if (characters != nullptr)
        characters->Write(out);
}

void SaveFiller::SaveAchivements(nrbf::Save& save,
                                 const SavedRecordList<nrbf::AchivementsSaveData>* achivements) {
    auto& out = ListOf(save.AchivementsData);
    if (achivements != nullptr)
        achivements->Write(out);
}

void SaveFiller::SaveItemsCap(nrbf::Save& save, const std::map<std::string, std::int32_t>& itemsCap,
                              DebugLog& log) {
    auto& out = ListOf(save.ItemsCapData);
    // The map is walked in name order, so log lines and elements come out sorted alike. Zero
    // counts are written too, though PurchaseCountsSaveList drops them on loading.
    for (const auto& [name, count] : itemsCap) {
        log.Log(std::to_string(count) + "Saved cap");
        out.emplace_back(name, count);
    }
}

}  // namespace cauldron
