#include "persistence/PurchaseCountsSaveList.h"

#include <algorithm>

#include "platform/DebugLog.h"

namespace cauldron {

void PurchaseCountsSaveList::Log(const std::string& line) const {
    if (log_ != nullptr)
        log_->Log(line);
}

void PurchaseCountsSaveList::Write(std::vector<nrbf::ItemsCapSaveData>& out) const {
    for (const auto& [name, count] : *counts_) {
        Log(std::to_string(count) + "Saved cap");
        out.emplace_back(name, count);
    }
}

void PurchaseCountsSaveList::Apply(const std::vector<nrbf::ItemsCapSaveData>& saved) {
    for (const nrbf::ItemsCapSaveData& s : saved) {
        Log(std::to_string(s.Cap) + "Loaded cap");
        // The map holds only catalogue ingredients with a count above zero; anything else in
        // the file would price or decay nothing, or something twice.
        if (!s.Name || s.Cap <= 0)
            continue;
        const bool known =
            catalogue_ == nullptr ||
            std::any_of(catalogue_->begin(), catalogue_->end(),
                        [&](const Item* item) { return item != nullptr && item->Name == *s.Name; });
        if (known)
            counts_->emplace(*s.Name, s.Cap);
    }
}

}  // namespace cauldron
