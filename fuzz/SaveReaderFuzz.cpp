// Feeds arbitrary bytes to the save reader: it must return a Save or an error, and never crash,
// hang, read out of bounds or take more heap than its bound of twice the input and a constant.
// A file that decodes is also written again and must decode to the same Save (less the members
// it did not know), and the record
// reader that the tools use must accept it too (both check the same records). The reader the game
// uses reads the game's own layout in one walk and hands every other file to the general reader:
// on every input it must give what the general reader gives, the same Save or the same refusal at
// the same byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <variant>

#include "../tests/nrbf/MemoryProbe.h"
#include "nrbf/RecordReader.h"
#include "nrbf/SaveCodec.h"
#include "nrbf/SaveReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace cauldron::nrbf;
    std::variant<Save, DecodeError> decoded;
    const std::size_t peak = cauldron::testing::MemoryProbe::PeakOf(
        [&] { decoded = SaveCodec::Decode(std::span(data, size)); });
    if (peak > SaveReader::MemoryBound(size)) {
        std::fprintf(stderr, "decoding %zu bytes took %zu bytes of heap, over the bound %zu\n",
                     size, peak, SaveReader::MemoryBound(size));
        std::abort();
    }
    const auto general = SaveReader::ReadGeneral(std::span(data, size));
    const Save* save = std::get_if<Save>(&decoded);
    const Save* generalSave = std::get_if<Save>(&general);
    if (save != nullptr || generalSave != nullptr) {
        if (save == nullptr || generalSave == nullptr || *save != *generalSave) {
            std::fprintf(stderr, "the reader and the general reader read different Saves\n");
            std::abort();
        }
    } else if (std::get<DecodeError>(decoded).offset != std::get<DecodeError>(general).offset ||
               std::get<DecodeError>(decoded).expected != std::get<DecodeError>(general).expected) {
        std::fprintf(stderr, "the reader says \"%s\" where the general reader says \"%s\"\n",
                     std::get<DecodeError>(decoded).Describe().c_str(),
                     std::get<DecodeError>(general).Describe().c_str());
        std::abort();
    }
    if (save != nullptr) {
        const auto encoded = SaveCodec::Encode(*save);
        const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&encoded);
        // Every text the reader accepts is valid UTF-8, so the writer must take the Save back.
        if (bytes == nullptr) {
            std::abort();
        }
        // The members it did not know are not written back.
        Save known = *save;
        known.unknownMembers.clear();
        const auto again = SaveCodec::Decode(*bytes);
        if (!std::holds_alternative<Save>(again) || std::get<Save>(again) != known) {
            std::abort();
        }
        // The record reader keeps every record in memory: only small inputs.
        if (size < (1u << 20) &&
            !std::holds_alternative<RecordTable>(RecordReader::ReadTable(std::span(data, size)))) {
            std::fprintf(stderr, "the save reader took a stream the record reader refuses\n");
            std::abort();
        }
    }
    return 0;
}
