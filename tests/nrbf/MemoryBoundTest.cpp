/*
 * Measures the peak heap use of SaveReader::Read on files built to cost far more memory than their
 * size suggests, and holds it to SaveReader::MemoryBound. ListSplice makes files with a stretched
 * element array, BeforeEnd makes files with extra records at the end, and two large ordinary saves
 * complete the table. Each file has a fixed outcome, decoded or refused for lack of memory, and
 * the general reader has to give the same result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "MemoryProbe.h"
#include "NrbfTestSupport.h"
#include "SampleSaves.h"
#include "nrbf/RecordReader.h"
#include "nrbf/SaveReader.h"

namespace cauldron::nrbf {
namespace {

using testing::Bytes;

// Overwrites four bytes in place, lowest first, so at + 4 must lie within the buffer: 1'000'001
// (0xF4241) becomes 41 42 0F 00. The unsigned cast makes the shifts work on the bit pattern, for
// negative values too.
void PutInt32(Bytes& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
}

std::int32_t Int32At(const Bytes& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
    }
    return static_cast<std::int32_t>(v);
}

// A file of our encoder whose first list (ItemsCapData, one element) has its element array
// rewritten: the first element stays, `more` follows it, the array's length becomes `length`
// and the list's count `count`. The rest of the file is as written.
struct ListSplice {
    Bytes file;
    std::int32_t firstElementId = 0;

    static ListSplice Of(const Save& save) {
        ListSplice s;
        s.file = testing::Encoded(save);
        return s;
    }

    // Copies the file up to the end of the first element, patches both numbers there, lets `more`
    // append records and then adds what followed the array. The numbers are written as given:
    // `length` has to match the slots `more` fills, while a smaller `count` leaves the slots after
    // it outside the list.
    Bytes With(const std::function<void(Bytes&, std::int32_t)>& more, std::int32_t length,
               std::int32_t count) const {
        auto read = RecordReader::ReadTable(file);
        const RecordTable& t = std::get<RecordTable>(read);
        const RecordTable::Entry& root = t.records[t.root];
        // Each step takes two hops: the member's value leads to a reference record, whose detail
        // is the index of the record it refers to.
        const RecordTable::Entry& listRef = t.records[t.values[root.firstValue].RecordIndex()];
        const RecordTable::Entry& list = t.records[listRef.detail];
        const RecordTable::Entry& arrayRef = t.records[t.values[list.firstValue].RecordIndex()];
        const RecordTable::Entry& array = t.records[arrayRef.detail];
        const std::size_t sizeAt = t.values[list.firstValue + 1].offset;
        const std::size_t first = t.values[array.firstValue].offset;
        const std::size_t second = t.values[array.firstValue + 1].offset;
        // The array ends where the nearest top-level record after it begins, or at the end of the
        // file if none follows. The minimum finds it whatever the order of topLevel.
        std::size_t end = file.size();
        for (const std::uint32_t top : t.topLevel) {
            if (t.records[top].offset > array.offset) {
                end = std::min<std::size_t>(end, t.records[top].offset);
            }
        }
        Bytes out(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(second));
        // The length follows the record type (1 byte), object id (4), array type (1) and rank (4),
        // hence 10. Offsets measured in `file` still hold in `out`, because the copied prefix has
        // not moved.
        PutInt32(out, array.offset + 10, length);
        PutInt32(out, sizeAt, count);
        // The element's id stands right after its one-byte record type.
        more(out, Int32At(file, first + 1));
        out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(end), file.end());
        return out;
    }
};

Save OneCap(std::string name) {
    Save save;
    save.ItemsCapData->emplace_back(std::move(name), 3);
    save.ItemsCapData->shrink_to_fit();
    return save;
}

// Records inserted before the file's MessageEnd.
Bytes BeforeEnd(const std::function<void(testing::Assembler&)>& more) {
    Bytes file = testing::Encoded(samples::Small());
    testing::Assembler a;
    // MessageEnd is a single byte, so dropping the last byte reopens the stream; End() below
    // closes it again.
    a.bytes.assign(file.begin(), file.end() - 1);
    more(a);
    return a.End().bytes;
}

// Crafted files that are valid or nearly so and cost the first decoder hundreds of times their
// size: each decodes or is refused, and either way the decoder's heap never goes past the
// bound it promises.
TEST(SaveMemory, CraftedFilesStayWithinTwiceTheirSizeAndAConstant) {
    // Without the probe PeakOf returns 0, and the bound would seem to hold for every file.
    if (!cauldron::testing::MemoryProbe::Available()) {
        GTEST_SKIP() << "needs a build with AddressSanitizer to count the heap";
    }
    constexpr std::int32_t kMany = 1'000'000;
    const ListSplice cap = ListSplice::Of(OneCap("Mandrake"));
    const ListSplice longName = ListSplice::Of(OneCap(std::string(100'000, 'a')));
    struct Case {
        const char* name;
        Bytes file;
        bool decodes;
    };
    Save potions;
    for (int i = 0; i < 10'000; ++i) {
        potions.PotioneData->emplace_back("Potion of Restful Sleep", 1 + i % 4, 20 + i);
    }
    Save counts;
    for (int i = 0; i < 100'000; ++i) {
        counts.ItemsCapData->emplace_back("Ingredient number " + std::to_string(i), i);
    }
    const std::vector<Case> cases = {
        {"one-byte null records after the count",
         cap.With([](Bytes& b, std::int32_t) { b.insert(b.end(), kMany, 10); }, 1 + kMany, 1),
         true},
        {"references to the first element after the count",
         cap.With(
             [](Bytes& b, std::int32_t id) {
                 testing::Assembler a;
                 for (int i = 0; i < kMany / 5; ++i) {
                     a.U8(9).I32(id);
                 }
                 b.insert(b.end(), a.bytes.begin(), a.bytes.end());
             },
             1 + kMany / 5, 1),
         true},
        {"references to the first element within the count",
         cap.With(
             [](Bytes& b, std::int32_t id) {
                 testing::Assembler a;
                 // A reference takes 5 bytes, so these 200,000 add 1,000,000 bytes to the file;
                 // the next case doubles them and has to be refused.
                 for (int i = 0; i < kMany / 5; ++i) {
                     a.U8(9).I32(id);
                 }
                 b.insert(b.end(), a.bytes.begin(), a.bytes.end());
             },
             1 + kMany / 5, 1 + kMany / 5),
         true},
        {"more references within the count than twice the file can hold as elements",
         cap.With(
             [](Bytes& b, std::int32_t id) {
                 testing::Assembler a;
                 for (int i = 0; i < 2 * kMany / 5; ++i) {
                     a.U8(9).I32(id);
                 }
                 b.insert(b.end(), a.bytes.begin(), a.bytes.end());
             },
             1 + 2 * kMany / 5, 1 + 2 * kMany / 5),
         false},
        {"every element sharing one long text",
         longName.With(
             [](Bytes& b, std::int32_t id) {
                 testing::Assembler a;
                 // The references add only 10,000 bytes, but spelled out for each of the 2,001
                 // elements the 100,000-byte name comes to about 200 MB.
                 for (int i = 0; i < 2000; ++i) {
                     a.U8(9).I32(id);
                 }
                 b.insert(b.end(), a.bytes.begin(), a.bytes.end());
             },
             2001, 2001),
         false},
        {"many libraries", BeforeEnd([](testing::Assembler& a) {
             for (int i = 0; i < kMany / 6; ++i) {
                 a.U8(12).I32(1000 + i).Str("");
             }
         }),
         true},
        {"many libraries with ids far apart", BeforeEnd([](testing::Assembler& a) {
             for (int i = 0; i < kMany / 6; ++i) {
                 // The file is as large as in the case before, so only the spread of the ids
                 // decides the outcome. The largest id, 1000 + 4099 * 166,665 = 683,160,835, still
                 // fits in 32 bits.
                 a.U8(12).I32(1000 + 4099 * i).Str("");
             }
         }),
         false},
        {"many strings nobody refers to", BeforeEnd([](testing::Assembler& a) {
             for (int i = 0; i < kMany / 6; ++i) {
                 a.String(1000 + i, "");
             }
         }),
         true},
        {"ten thousand potions", testing::Encoded(potions), true},
        {"a hundred thousand purchase counts with names of their own", testing::Encoded(counts),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new variant for each case: assigning over the previous Save would free it while the
        // probe counts, and lower the measured peak.
        std::variant<Save, DecodeError> decoded;
        const std::size_t peak =
            cauldron::testing::MemoryProbe::PeakOf([&] { decoded = SaveReader::Read(c.file); });
        EXPECT_EQ(std::holds_alternative<Save>(decoded), c.decodes) << testing::Describe(decoded);
        EXPECT_LE(peak, SaveReader::MemoryBound(c.file.size()))
            << "a file of " << c.file.size() << " bytes";
        // A refusal has to name memory as its cause, or a file that is merely malformed would pass
        // as one over the bound.
        if (!c.decodes) {
            EXPECT_NE(testing::Describe(decoded).find("bytes of memory"), std::string::npos)
                << testing::Describe(decoded);
        }
        // Runs after the measurement, so the general reader's own heap use does not count towards
        // the peak.
        EXPECT_TRUE(testing::SameResult(decoded, SaveReader::ReadGeneral(c.file)));
    }
}

}  // namespace
}  // namespace cauldron::nrbf
