#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "nrbf/ByteWriter.h"
#include "nrbf/EncodeError.h"
#include "nrbf/FlatIndex.h"
#include "nrbf/SaveData.h"

namespace cauldron::nrbf {

// Writes the bytes that .NET's BinaryFormatter writes for a Save: header, the game's library,
// the root class, one List`1 record per list that is there, one BinaryArray per list whose length
// is the capacity that Add would have grown to, every slot inlined (the first as a full class
// record, the rest pointing at its metadata, the slots past the count as default records), and
// each distinct text written once and referenced after that. Ids come from one counter, value
// types negative, as .NET numbers them. It writes straight into the output, with no records in
// between: a save is written every time the game saves, and most of its time went into building
// and freeing records that were thrown away at once.
class SaveGraphWriter {
  public:
    // The file, or the first text of the Save that no reader would accept back.
    static std::variant<std::vector<std::uint8_t>, EncodeError> Write(const Save& save);

    // The capacity a List<T> has after `count` calls of Add, starting empty.
    static std::int32_t CapacityAfterAdds(std::size_t count);

  private:
    template <class T>
    void ListRecord(std::int32_t listId, std::int32_t arrayId, std::size_t count);
    template <class T>
    bool ArrayRecord(std::string_view member, std::int32_t arrayId, const std::vector<T>& list);
    template <class T>
    bool ElementRecord(std::string_view member, std::size_t index, const T& element,
                       std::int32_t& metadataId);
    // False when the text cannot be written; the encoder then stops.
    bool Text(const std::optional<std::string>& text);

    ByteWriter out_;
    std::int32_t next_ = 1;
    FlatIndex<std::string_view> strings_;
    std::string problem_;
};

}  // namespace cauldron::nrbf
