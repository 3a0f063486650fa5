#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "nrbf/RecordReader.h"
#include "nrbf/RecordWriter.h"
#include "nrbf/SaveCodec.h"
#include "nrbf/SaveReader.h"

namespace cauldron::nrbf::testing {

using Bytes = std::vector<std::uint8_t>;

// Assembles a stream by hand, little-endian, for fixtures that no writer of ours would make.
class Assembler {
  public:
    Assembler& U8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    Assembler& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        }
        return *this;
    }
    // A length-prefixed string of the given bytes (short ones only: one length byte).
    Assembler& Str(const std::string& s) {
        bytes.push_back(static_cast<std::uint8_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Assembler& Header(std::int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    Assembler& Library(std::int32_t id = 2) { return U8(12).I32(id).Str("Lib"); }
    Assembler& String(std::int32_t id, const std::string& s) { return U8(6).I32(id).Str(s); }
    Assembler& End() { return U8(11); }
    std::size_t Size() const { return bytes.size(); }

    Bytes bytes;
};

inline Bytes Encoded(const Save& save) {
    auto encoded = SaveCodec::Encode(save);
    EXPECT_TRUE(std::holds_alternative<Bytes>(encoded));
    return std::holds_alternative<Bytes>(encoded) ? std::get<Bytes>(std::move(encoded)) : Bytes{};
}

inline std::vector<Record> Parsed(const Bytes& bytes) {
    auto records = RecordReader::Read(bytes);
    if (auto* error = std::get_if<DecodeError>(&records)) {
        ADD_FAILURE() << error->Describe();
        return {};
    }
    return std::get<std::vector<Record>>(std::move(records));
}

// The records our encoder writes for a save, to alter into fixtures.
inline std::vector<Record> RecordsOf(const Save& save) {
    return Parsed(Encoded(save));
}

inline Bytes Written(const std::vector<Record>& records) {
    return RecordWriter::Write(records);
}

inline std::string Describe(const std::variant<Save, DecodeError>& decoded) {
    return std::holds_alternative<DecodeError>(decoded) ? std::get<DecodeError>(decoded).Describe()
                                                        : "decoded";
}

// Whether two reads of a file came out the same: equal Saves, or the same refusal at the same byte.
inline ::testing::AssertionResult SameResult(const std::variant<Save, DecodeError>& got,
                                             const std::variant<Save, DecodeError>& wanted) {
    const auto* save = std::get_if<Save>(&got);
    const auto* wantedSave = std::get_if<Save>(&wanted);
    if (save != nullptr && wantedSave != nullptr) {
        return *save == *wantedSave ? ::testing::AssertionSuccess()
                                    : ::testing::AssertionFailure() << "two different Saves";
    }
    if (save == nullptr && wantedSave == nullptr &&
        std::get<DecodeError>(got).offset == std::get<DecodeError>(wanted).offset &&
        std::get<DecodeError>(got).expected == std::get<DecodeError>(wanted).expected) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << Describe(got) << " where the general reader says " << Describe(wanted);
}

// The reader the game uses reads the layout it writes in one walk: for every file it must say
// what the general reader says.
inline void ExpectSameAsGeneral(const Bytes& bytes) {
    EXPECT_TRUE(SameResult(SaveReader::Read(bytes), SaveReader::ReadGeneral(bytes)));
}

// A folder of its own for a test's files, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cauldron-nrbf-XXXXXX");
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        path_ = ::mkdtemp(name.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a shell command; returns its standard output and sets its exit status.
inline std::string Run(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    const int raw = ::pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

inline std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

}  // namespace cauldron::nrbf::testing
