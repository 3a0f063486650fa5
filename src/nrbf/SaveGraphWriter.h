#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "nrbf/EncodeError.h"
#include "nrbf/SaveData.h"
#include "nrbf/WrittenTexts.h"

namespace cauldron::nrbf {

// Writes the bytes that .NET's BinaryFormatter writes for a Save: header, the game's library,
// the root class, one List`1 record per list that is there, one BinaryArray per list whose length
// is the capacity that Add would have grown to, every slot inlined (the first as a full class
// record, the rest pointing at its metadata, the slots past the count as default records), and
// each distinct text written once and referenced after that. Ids come from one counter, value
// types negative, as .NET numbers them.
//
// A save is written every time the game saves, so the writer does the least per value: it sizes
// the output once from the most the save can take, writes through a plain pointer with no check
// of room, copies the parts that never change from bytes built once, and finds a repeated text
// in the bytes it has already written.
class SaveGraphWriter {
  public:
    // The file, or the first text of the Save that no reader would accept back.
    static std::variant<std::vector<std::uint8_t>, EncodeError> Write(const Save& save);

    // The capacity a List<T> has after `count` calls of Add, starting empty.
    static std::int32_t CapacityAfterAdds(std::size_t count);

  private:
    SaveGraphWriter(std::size_t most, std::size_t texts);

    template <class T>
    bool ArrayRecord(std::uint8_t*& at, std::string_view member, std::int32_t arrayId,
                     const std::vector<T>& list);
    // False when the text cannot be written; the encoder then stops. Inlined into the loop over
    // the slots: most of an encode is spent here, on thousands of texts.
    [[gnu::always_inline]] inline bool Text(std::uint8_t*& at,
                                            const std::optional<std::string>& text);

    std::vector<std::uint8_t> out_;
    WrittenTexts texts_;
    std::int32_t next_ = 1;
    std::string problem_;
};

}  // namespace cauldron::nrbf
