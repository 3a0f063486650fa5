// Feeds arbitrary bytes to the save reader: it must return a Save or an error, and never crash,
// hang, read out of bounds or allocate beyond what the input could hold. A file that decodes is
// also written again and must decode to the same Save.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "nrbf/SaveCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace cauldron::nrbf;
    const auto decoded = SaveCodec::Decode(std::span(data, size));
    if (const Save* save = std::get_if<Save>(&decoded)) {
        const auto encoded = SaveCodec::Encode(*save);
        const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&encoded);
        // Every text the reader accepts is valid UTF-8, so the writer must take the Save back.
        if (bytes == nullptr) {
            std::abort();
        }
        const auto again = SaveCodec::Decode(*bytes);
        if (!std::holds_alternative<Save>(again) || std::get<Save>(again) != *save) {
            std::abort();
        }
    }
    return 0;
}
