// Feeds arbitrary text to the save tool's text parser: it must return a Save or an error with
// its line, never crash; a Save it returns prints back to the same text it would parse again,
// and survives the binary codec unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "nrbf/CanonicalText.h"
#include "nrbf/SaveCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace cauldron::nrbf;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = CanonicalText::Parse(text);
    const Save* save = std::get_if<Save>(&parsed);
    if (save == nullptr) {
        return 0;
    }
    const auto reparsed = CanonicalText::Parse(CanonicalText::Print(*save));
    if (!std::holds_alternative<Save>(reparsed) || std::get<Save>(reparsed) != *save) {
        std::abort();
    }
    const auto encoded = SaveCodec::Encode(*save);
    if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&encoded)) {
        const auto decoded = SaveCodec::Decode(*bytes);
        if (!std::holds_alternative<Save>(decoded) || std::get<Save>(decoded) != *save) {
            std::abort();
        }
    }
    return 0;
}
