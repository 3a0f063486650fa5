#pragma once

#include <vector>

#include "nrbf/SaveData.h"
#include "persistence/RecordRef.h"
#include "persistence/SavedRecordList.h"

namespace cauldron {

// The achievements as the save sees them: whether each one's reward was taken, by name. Works
// over the achievements book's list, of records with `AchivementName` and `IsRewarded`, held by
// value or by pointer.
template <typename Records>
class AchivementsSaveList : public SavedRecordList<nrbf::AchivementsSaveData> {
  public:
    explicit AchivementsSaveList(Records& records) : records_(&records) {}

    void Write(std::vector<nrbf::AchivementsSaveData>& out) const override {
        for (const auto& entry : *records_) {
            if (RecordRef::IsNull(entry))
                continue;
            const auto& a = RecordRef::Of(entry);
            out.emplace_back(RecordRef::Text(a.AchivementName), a.IsRewarded);
        }
    }

    void Apply(const std::vector<nrbf::AchivementsSaveData>& saved) override {
        for (const nrbf::AchivementsSaveData& s : saved) {
            if (!s.Name)
                continue;
            for (auto& entry : *records_) {
                if (RecordRef::IsNull(entry))
                    continue;
                auto& a = RecordRef::Of(entry);
                if (a.AchivementName == *s.Name)
                    a.IsRewarded = s.IsRewarded;
            }
        }
    }

    void Clear() override {
        for (auto& entry : *records_) {
            if (!RecordRef::IsNull(entry))
                RecordRef::Of(entry).IsRewarded = false;
        }
    }

  private:
    Records* records_;
};

}  // namespace cauldron
