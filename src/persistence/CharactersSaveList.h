#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "nrbf/SaveData.h"
#include "persistence/RecordRef.h"
#include "persistence/SavedRecordList.h"

namespace cauldron {

// The quest givers' characters as the save sees them: task number, task delay, roster flag and
// task stage, by name. Works over the roster's list of records with `CharacterName`, `TaskID`,
// `TaskDelay`, `TaskState`, `taskStages` (an enum with AtStart, InProgress, Finish, InReload)
// and `IsDiscovered`, held by value or by pointer.
template <typename Records>
class CharactersSaveList : public SavedRecordList<nrbf::CharacterSaveData> {
  public:
    // The one character a new game starts with in the roster.
    static constexpr std::string_view kFirstCharacter = "Zombie";

    explicit CharactersSaveList(Records& records) : records_(&records) {}

    // Where a saved stage that names no stage is reported; nothing is reported when unset.
    std::function<void(const std::string&)> log;

    void Write(std::vector<nrbf::CharacterSaveData>& out) const override {
        for (const auto& entry : *records_) {
            if (RecordRef::IsNull(entry))
                continue;
            const auto& c = RecordRef::Of(entry);
            out.emplace_back(c.TaskID, RecordRef::Text(c.TaskDelay),
                             RecordRef::Text(c.CharacterName), RecordRef::Text(c.TaskState),
                             c.IsDiscovered);
        }
    }

    void Apply(const std::vector<nrbf::CharacterSaveData>& saved) override {
        for (const nrbf::CharacterSaveData& s : saved) {
            if (!s.Name)
                continue;
            for (auto& entry : *records_) {
                if (RecordRef::IsNull(entry))
                    continue;
                auto& c = RecordRef::Of(entry);
                if (c.CharacterName != *s.Name)
                    continue;
                c.TaskID = s.TaskID;
                RecordRef::SetText(c.TaskDelay, s.TaskDelay);
                c.IsDiscovered = s.IsDiscovered;
                // The stage text and the stage must name the same stage: a text that names none
                // (an edited file) leaves both as they were rather than writing it back forever.
                if (s.TaskState) {
                    if (auto stage = StageNamed(c.taskStages, *s.TaskState)) {
                        c.taskStages = *stage;
                        RecordRef::SetText(c.TaskState, s.TaskState);
                    } else if (log) {
                        log("Character " + *s.Name + ": task stage \"" + *s.TaskState +
                            "\" names no stage; kept " + RecordRef::Text(c.TaskState).value_or(""));
                    }
                }
            }
        }
    }

    void Clear() override {
        for (auto& entry : *records_) {
            if (RecordRef::IsNull(entry))
                continue;
            auto& c = RecordRef::Of(entry);
            c.TaskID = 1;
            RecordRef::SetText(c.TaskState, std::optional<std::string>("AtStart"));
            c.taskStages = Stage::AtStart;
            c.IsDiscovered = c.CharacterName == kFirstCharacter;
        }
    }

  private:
    using Record =
        std::remove_cvref_t<decltype(RecordRef::Of(std::declval<typename Records::value_type&>()))>;
    using Stage = decltype(Record::taskStages);

    static std::optional<Stage> StageNamed(Stage, std::string_view text) {
        if (text == "AtStart")
            return Stage::AtStart;
        if (text == "InProgress")
            return Stage::InProgress;
        if (text == "Finish")
            return Stage::Finish;
        if (text == "InReload")
            return Stage::InReload;
        return std::nullopt;
    }

    Records* records_;
};

}  // namespace cauldron
