#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "nrbf/NrbfTestSupport.h"
#include "nrbf/SampleSaves.h"
#include "nrbf/SaveSchema.h"
#include "platform/CommitJournal.h"

namespace cauldron::nrbf {
namespace {

// The writer's exact bytes, pinned by size and CRC-32 for graphs that take each of its paths:
// the Mono peer reads these bytes and stored files were written by them, so a faster writer has
// to produce them unchanged. A change here is a change of the file format, never a refactoring.
Save EveryListAbsent() {
    Save save;
    SaveSchema::VisitLists(save, [](std::string_view, auto& list) { list = std::nullopt; });
    return save;
}

Save SomeListsAbsent() {
    Save save = samples::Generated(6);
    save.ItemsCapData = std::nullopt;
    save.ItemsData->clear();
    save.PotioneInventoryData = std::nullopt;
    return save;
}

// Many elements sharing few names, as potions of one recipe do, with null texts among them.
Save RepeatedNames() {
    Save save = samples::Generated(24);
    for (int i = 0; i < 5000; ++i) {
        save.PotioneData->emplace_back(
            i % 7 == 0 ? std::nullopt
                       : std::optional<std::string>("Recipe " + std::to_string(i % 24)),
            1 + i % 4, 40 + i % 100);
    }
    for (int i = 0; i < 300; ++i) {
        save.CharacterData->emplace_back(
            i, i % 2 == 0 ? std::optional<std::string>("") : std::nullopt,
            "Character " + std::to_string(i % 3), "AtStart", i % 2 == 1);
    }
    return save;
}

// Texts that a table over written bytes could confuse: the same bytes in other lists, prefixes of
// each other, an embedded NUL, the same length differing in the last byte, non-ASCII, and lengths
// whose prefix takes one, two and three bytes.
Save TrickyTexts() {
    Save save;
    const std::vector<std::string> names = {"a",
                                            "aa",
                                            "a",
                                            std::string("a\0b", 3),
                                            std::string("a\0c", 3),
                                            std::string("a\0b", 3),
                                            "",
                                            "",
                                            "Recipe 10",
                                            "Recipe 11",
                                            "Recipe 1",
                                            "Recipe 10",
                                            "\xc3\x89lixir \xe2\x9c\x93",
                                            "\xf0\x9f\xa7\xaa",
                                            "\xc3\x89lixir \xe2\x9c\x93",
                                            std::string(127, 'x'),
                                            std::string(128, 'x'),
                                            std::string(16383, 'y'),
                                            std::string(16384, 'y'),
                                            std::string(70000, 'z'),
                                            std::string(128, 'x')};
    for (std::size_t i = 0; i < names.size(); ++i) {
        save.ItemsCapData->emplace_back(names[i], static_cast<std::int32_t>(i));
        save.ItemsData->emplace_back(static_cast<std::int32_t>(i), names[names.size() - 1 - i]);
        save.AchivementsData->emplace_back(names[i], i % 2 == 0);
    }
    save.PotioneData->emplace_back("ItemsSaveData", INT32_MIN, INT32_MAX);
    save.PotioneData->emplace_back("Name", -1, 0);
    return save;
}

TEST(WrittenBytes, StayAsTheyWereForEveryKindOfGraph) {
    struct Case {
        const char* name;
        Save save;
        std::size_t size;
        std::uint32_t crc;
    };
    const std::vector<Case> cases = {
        {"new save: six empty lists", Save{}, 2446, 0xb5925c1a},
        {"every list absent", EveryListAbsent(), 992, 0x3a56c611},
        {"some lists absent, one empty", SomeListsAbsent(), 2906, 0x03445dc2},
        {"shared texts, nulls, escapes, non-ASCII", samples::Small(), 2994, 0x42f42842},
        {"typical", samples::Generated(24), 8000, 0xe225f29f},
        {"large", samples::Generated(1000), 181785, 0xf0f68105},
        {"repeated names", RepeatedNames(), 183181, 0x01e6c297},
        {"tricky and very long texts", TrickyTexts(), 107296, 0x3691acec},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::Bytes bytes = testing::Encoded(c.save);
        const std::uint32_t crc = CommitJournal::Checksum(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        EXPECT_EQ(bytes.size(), c.size);
        EXPECT_EQ(crc, c.crc) << std::hex << "0x" << crc;
        const auto decoded = SaveCodec::Decode(bytes);
        ASSERT_TRUE(std::holds_alternative<Save>(decoded)) << testing::Describe(decoded);
        EXPECT_EQ(std::get<Save>(decoded), c.save);
    }
}

}  // namespace
}  // namespace cauldron::nrbf
