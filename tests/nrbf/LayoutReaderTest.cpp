#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <type_traits>

#include "nrbf/NrbfTestSupport.h"
#include "nrbf/SampleSaves.h"
#include "nrbf/SaveLayoutReader.h"
#include "nrbf/SaveReader.h"

namespace cauldron::nrbf {
namespace {

using testing::Bytes;
using testing::SameResult;

bool TakenByLayoutReader(const Bytes& bytes) {
    return SaveLayoutReader::Read(bytes).has_value();
}

// SaveReader::Read is the layout reader's Save where it takes the file and the general reader's
// result where it does not, so the two agree when every Save the layout reader gives is the
// general reader's. Half the work of comparing Read itself, for the tables of many files.
::testing::AssertionResult LayoutAgrees(const Bytes& bytes, std::size_t& taken) {
    const std::optional<Save> layout = SaveLayoutReader::Read(bytes);
    if (!layout) {
        return ::testing::AssertionSuccess();
    }
    ++taken;
    return SameResult(*layout, SaveReader::ReadGeneral(bytes));
}

// Calls `f` on every record of the stream, nested ones included.
void ForEachRecord(std::vector<Record>& records, const std::function<void(Record&)>& f) {
    std::function<void(Record&)> visit = [&](Record& record) {
        f(record);
        const auto nested = [&](std::vector<Value>& values) {
            for (Value& value : values) {
                if (auto* inner = std::get_if<std::unique_ptr<Record>>(&value.content)) {
                    visit(**inner);
                }
            }
        };
        std::visit(
            [&](auto& body) {
                using B = std::decay_t<decltype(body)>;
                if constexpr (requires { body.values; }) {
                    if constexpr (std::is_same_v<decltype(body.values), std::vector<Value>>) {
                        nested(body.values);
                    }
                }
                if constexpr (std::is_same_v<B, BinaryArray>) {
                    nested(body.elements);
                }
            },
            record.body);
    };
    for (Record& record : records) {
        visit(record);
    }
}

// Gives every object a new id, references and metadata following.
void Renumber(std::vector<Record>& records, const std::function<std::int32_t(std::int32_t)>& to) {
    ForEachRecord(records, [&](Record& record) {
        std::visit(
            [&](auto& body) {
                using B = std::decay_t<decltype(body)>;
                if constexpr (std::is_same_v<B, SerializationHeader>) {
                    body.rootId = to(body.rootId);
                } else if constexpr (requires { body.info.objectId; }) {
                    body.info.objectId = to(body.info.objectId);
                } else if constexpr (std::is_same_v<B, ClassWithId>) {
                    body.objectId = to(body.objectId);
                    body.metadataId = to(body.metadataId);
                } else if constexpr (std::is_same_v<B, MemberReference>) {
                    body.idRef = to(body.idRef);
                } else if constexpr (requires { body.objectId; }) {
                    body.objectId = to(body.objectId);
                }
            },
            record.body);
    });
}

template <class B>
B& Nth(std::vector<Record>& records, std::size_t n) {
    B* found = nullptr;
    ForEachRecord(records, [&](Record& record) {
        if (auto* body = std::get_if<B>(&record.body); body != nullptr && found == nullptr) {
            if (n-- == 0) {
                found = body;
            }
        }
    });
    EXPECT_NE(found, nullptr);
    return *found;
}

// The files the game and Mono write go the one-walk way, and come out as the general reader
// reads them; so do the files the fuzzer started from.
TEST(SaveLayoutReader, TakesTheFilesBothWritersWrite) {
    Save emptyAndNull;
    emptyAndNull.ItemsData = std::nullopt;
    emptyAndNull.PotioneData = std::nullopt;
    for (const Save& save : {samples::Small(), samples::Generated(24), emptyAndNull}) {
        const Bytes bytes = testing::Encoded(save);
        const std::optional<Save> read = SaveLayoutReader::Read(bytes);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, save);
    }
    const auto corpus = std::filesystem::path(CAULDRON_SOURCE_DIR) / "fuzz/corpus/save_reader";
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().string());
        const std::string content = testing::ReadFile(entry.path().string());
        const Bytes bytes(content.begin(), content.end());
        // What BinaryFormatter wrote for samples::Small(); the rest of the corpus may hold
        // anything the fuzzer kept.
        if (entry.path().filename() == "mono-small.gamesave") {
            EXPECT_TRUE(TakenByLayoutReader(bytes));
            ++files;
        }
        testing::ExpectSameAsGeneral(bytes);
    }
    EXPECT_EQ(files, 1u);
}

// Every cut and every flipped byte of a written save: the layout reader must say what the
// general reader says, whether it takes the file (a flipped count or flag) or gives it up.
TEST(SaveLayoutReader, AgreesWithTheGeneralReaderOnEveryCutAndFlip) {
    for (const Save& save : {samples::Small(), samples::Generated(24)}) {
        const Bytes bytes = testing::Encoded(save);
        std::size_t taken = 0;
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
            ASSERT_TRUE(LayoutAgrees(cut, taken)) << size;
        }
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            for (const std::uint8_t flip : {0x01, 0x80, 0xff}) {
                Bytes changed = bytes;
                changed[at] ^= flip;
                ASSERT_TRUE(LayoutAgrees(changed, taken)) << "byte " << at << " ^ " << int{flip};
            }
        }
        // Values, lengths and ids are flipped as well as the layout itself: the walk must have
        // taken some of these files, or this test proved nothing about it.
        EXPECT_GT(taken, bytes.size() / 2);
    }
}

// Ids in other orders than counted away from zero, and ids given twice where the walk does not
// keep a table of them.
TEST(SaveLayoutReader, JudgesIdsInAnyOrderAsTheGeneralReaderDoes) {
    struct Case {
        const char* name;
        std::function<void(std::vector<Record>&)> alter;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"every id of the other sign", [](auto& r) { Renumber(r, [](auto id) { return -id; }); },
         true},
        {"ids counted down from far away",
         [](auto& r) {
             Renumber(r, [](std::int32_t id) { return id > 0 ? 1'000'000 - id : -1'000'000 - id; });
         },
         true},
        {"a text with the id of an array that comes after it",
         [](auto& r) { Nth<BinaryObjectString>(r, 0).objectId = Nth<BinaryArray>(r, 1).objectId; },
         false},
        {"an element with the id of a text before it",
         [](auto& r) { Nth<ClassWithId>(r, 2).objectId = Nth<BinaryObjectString>(r, 0).objectId; },
         false},
        {"two arrays with one id",
         [](auto& r) {
             const std::int32_t id = Nth<BinaryArray>(r, 0).objectId;
             Nth<BinaryArray>(r, 1).objectId = id;
             Nth<SystemClassWithMembersAndTypes>(r, 1).values[0] =
                 Value::Of(Record(MemberReference{id}));
         },
         false},
        {"a reference to a text that comes later",
         [](auto& r) {
             Nth<MemberReference>(r, 10).idRef = Nth<BinaryObjectString>(r, 10).objectId;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Record> r = testing::RecordsOf(samples::Small());
        c.alter(r);
        const Bytes bytes = testing::Written(r);
        EXPECT_EQ(TakenByLayoutReader(bytes), c.taken);
        testing::ExpectSameAsGeneral(bytes);
    }
}

// Where a file in the game's layout needs more memory than the bound allows, the general
// reader refuses it: the walk must not take the files just past that point.
TEST(SaveLayoutReader, GivesUpWhereTheGeneralReaderRunsOutOfMemory) {
    // Characters with no texts are the largest elements for their bytes in the file.
    const auto file = [](std::int32_t count) {
        Save save;
        save.CharacterData->resize(static_cast<std::size_t>(count));
        return testing::Encoded(save);
    };
    std::int32_t fits = 1;
    std::int32_t refused = 1 << 17;
    ASSERT_TRUE(std::holds_alternative<DecodeError>(SaveReader::ReadGeneral(file(refused))));
    while (refused - fits > 1) {
        const std::int32_t middle = fits + (refused - fits) / 2;
        (std::holds_alternative<Save>(SaveReader::ReadGeneral(file(middle))) ? fits : refused) =
            middle;
    }
    for (const std::int32_t count : {fits, refused}) {
        SCOPED_TRACE(count);
        const Bytes bytes = file(count);
        EXPECT_TRUE(SameResult(SaveReader::Read(bytes), SaveReader::ReadGeneral(bytes)));
    }
    EXPECT_FALSE(TakenByLayoutReader(file(refused)));
}

}  // namespace
}  // namespace cauldron::nrbf
