#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "persistence/nrbf/Record.h"
#include "persistence/nrbf/SaveData.h"

namespace cauldron::nrbf {

// Builds the records that .NET's BinaryFormatter writes for a Save: header, the game's library,
// the root class, one List`1 record per list that is there, one BinaryArray per list whose length
// is the capacity that Add would have grown to, every slot inlined (the first as a full class
// record, the rest pointing at its metadata, the slots past the count as default records), and
// each distinct text written once and referenced after that. Ids come from one counter, value
// types negative, as .NET numbers them. The Save's texts must be valid UTF-8 (SaveCodec checks).
class SaveGraphWriter {
  public:
    static std::vector<Record> Build(const Save& save);

    // The capacity a List<T> has after `count` calls of Add, starting empty.
    static std::int32_t CapacityAfterAdds(std::size_t count);

  private:
    template <class T>
    Record ListRecord(std::int32_t listId, std::int32_t arrayId, std::size_t count);
    template <class T>
    Record ArrayRecord(std::int32_t arrayId, const std::vector<T>& list);
    template <class T>
    Record ElementRecord(const T& element, std::int32_t& metadataId);
    Value Text(const std::optional<std::string>& text);

    std::int32_t next_ = 1;
    std::unordered_map<std::string_view, std::int32_t> strings_;
};

}  // namespace cauldron::nrbf
