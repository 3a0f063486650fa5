#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Item.h"
#include "nrbf/SaveData.h"
#include "persistence/SavedRecordList.h"

namespace cauldron {

class DebugLog;

// The shop's purchase count per ingredient, over the price component's map, each count written
// and read with its "<count>Saved cap" / "<count>Loaded cap" log line. Only catalogue
// ingredients with a count above zero are taken back. A new game keeps the counts: they decay
// with time, not with progress.
class PurchaseCountsSaveList : public SavedRecordList<nrbf::ItemsCapSaveData> {
  public:
    PurchaseCountsSaveList(std::map<std::string, std::int32_t>& counts,
                           const std::vector<Item*>* catalogue, DebugLog* log)
        : counts_(&counts), catalogue_(catalogue), log_(log) {}

    void Write(std::vector<nrbf::ItemsCapSaveData>& out) const override;
    void Apply(const std::vector<nrbf::ItemsCapSaveData>& saved) override;
    void Clear() override {}

  private:
    void Log(const std::string& line) const;

    std::map<std::string, std::int32_t>* counts_;
    // Null when any name goes.
    const std::vector<Item*>* catalogue_;
    DebugLog* log_;
};

}  // namespace cauldron
