/*
 * Turns commit records into bytes and back, working only on memory. Both encoders write numbers
 * low byte first and close the record with a CRC-32 over everything before it. Decode checks
 * signature, version, length and checksum in that order and only then walks the entries, through a
 * Cursor that refuses to pass the end. HoldsACommit looks at the first bytes alone and leaves
 * judging the record to Decode.
 */
#include "platform/CommitJournal.h"

#include <algorithm>
#include <array>

namespace cauldron {

namespace {

constexpr std::string_view kMagic = "CAULDRON-COMMIT\n";

// Shifting instead of copying memory gives the same layout on any processor: 258 goes out as the
// bytes 2, 1, 0, 0.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

void PutU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

// Reads fixed-width numbers and runs of bytes, refusing to step past the end.
class Cursor {
  public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
    bool U32(std::uint32_t& v) {
        std::uint64_t wide = 0;
        if (!Number(4, wide))
            return false;
        v = static_cast<std::uint32_t>(wide);
        return true;
    }
    bool U64(std::uint64_t& v) { return Number(8, v); }
    bool Take(std::uint64_t n, std::string_view& out) {
        // Comparing `n` with what is left, not `at_ + n` with the size, cannot overflow however
        // large a stated length is. `at_` never exceeds the size, so the subtraction cannot wrap.
        if (n > bytes_.size() - at_)
            return false;
        out = bytes_.substr(at_, static_cast<std::size_t>(n));
        at_ += static_cast<std::size_t>(n);
        return true;
    }
    std::size_t Left() const { return bytes_.size() - at_; }

  private:
    bool Number(int width, std::uint64_t& v) {
        if (Left() < static_cast<std::size_t>(width))
            return false;
        v = 0;
        for (int i = 0; i < width; ++i)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        at_ += static_cast<std::size_t>(width);
        return true;
    }
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// Each entry is what eight single-bit steps, low bit first, make of one byte value. For 128, seven
// shifts bring the set bit to the bottom and the eighth step leaves 0xEDB88320 itself.
std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

}  // namespace

std::uint32_t CommitJournal::Checksum(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes)
        c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool CommitJournal::IsPlainName(std::string_view name) {
    // The explicit length of 3 puts the NUL into the set of refused characters; read as a C
    // string, the set would end before it.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string CommitJournal::Encode(const std::vector<Intent>& intents) {
    // The 16 covers version, record length, count and closing checksum; the 20 per file covers two
    // name lengths, the u64 size and the contents' CRC. With no files the record is 32 bytes, the
    // least Decode accepts for this version.
    std::size_t size = kMagic.size() + 16;
    for (const Intent& i : intents)
        size += 20 + i.name.size() + i.temporary.size();
    std::string out;
    out.reserve(size);
    out += kMagic;
    PutU32(out, kVersion);
    PutU32(out, static_cast<std::uint32_t>(size));
    PutU32(out, static_cast<std::uint32_t>(intents.size()));
    for (const Intent& i : intents) {
        PutU32(out, static_cast<std::uint32_t>(i.name.size()));
        out += i.name;
        PutU32(out, static_cast<std::uint32_t>(i.temporary.size()));
        out += i.temporary;
        PutU64(out, i.size);
        PutU32(out, i.checksum);
    }
    // The argument is worked out before PutU32 appends, so the checksum covers all bytes so far
    // and not itself.
    PutU32(out, Checksum(out));
    return out;
}

bool CommitJournal::HoldsACommit(std::string_view head) {
    if (head.empty())
        return false;
    // One non-zero byte among the first 16 is enough, so a torn or foreign start also answers
    // true.
    const std::string_view start = head.substr(0, std::min(head.size(), kMagic.size()));
    return start.find_first_not_of('\0') != std::string_view::npos;
}

std::string CommitJournal::EncodeWithContents(const std::vector<Entry>& entries) {
    std::size_t size = kMagic.size() + 12;
    for (const Entry& e : entries)
        size += 12 + e.name.size() + e.bytes.size();
    std::string out;
    out.reserve(size);
    out += kMagic;
    PutU32(out, 1);
    PutU32(out, static_cast<std::uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        PutU32(out, static_cast<std::uint32_t>(e.name.size()));
        out += e.name;
        PutU64(out, e.bytes.size());
        out += e.bytes;
    }
    PutU32(out, Checksum(out));
    return out;
}

std::optional<CommitJournal::Contents> CommitJournal::Decode(std::string_view bytes,
                                                             std::string& error, Refusal* refusal) {
    const auto refuse = [&](Refusal why, std::string text) -> std::optional<Contents> {
        error = std::move(text);
        if (refusal != nullptr)
            *refusal = why;
        return std::nullopt;
    };
    // Compares only as much of the signature as there is input: a file cut after "CAULD" is Torn,
    // while one that starts with other bytes is NotOurs.
    const std::size_t head = std::min(bytes.size(), kMagic.size());
    if (bytes.substr(0, head) != kMagic.substr(0, head))
        return refuse(Refusal::NotOurs, "not a commit journal");
    // 28 bytes is a version 1 record without entries, the smallest there is; past this check the
    // fixed reads of version and length have their bytes.
    if (bytes.size() < kMagic.size() + 12)
        return refuse(Refusal::Torn, "cut short");
    Contents out;
    Cursor version(bytes.substr(kMagic.size(), 4));
    version.U32(out.version);
    // Version 2 says how long it is: the file may go on with the tail of a longer record that
    // an earlier commit left, written over in place. Version 1 is the whole file.
    std::size_t length = bytes.size();
    if (out.version == kVersion) {
        std::uint32_t stated = 0;
        Cursor at(bytes.substr(kMagic.size() + 4, 4));
        at.U32(stated);
        // The lower bound keeps `length - 4` and the count field in range, the upper keeps the
        // record inside the bytes given.
        if (stated < kMagic.size() + 16 || stated > bytes.size())
            return refuse(Refusal::Torn, "cut short");
        length = stated;
    } else if (out.version != 1) {
        // Judged before the checksum, because an unknown layout does not tell where its checksum
        // lies.
        return refuse(Refusal::UnknownVersion,
                      "journal version " + std::to_string(out.version) + " is not known");
    }
    const std::string_view body = bytes.substr(0, length - 4);
    Cursor tail(bytes.substr(length - 4, 4));
    std::uint32_t stored = 0;
    tail.U32(stored);
    if (Checksum(body) != stored)
        return refuse(Refusal::Torn, "checksum does not match (cut short or damaged)");
    // Skips the version, and in version 2 the length too, to land on the count.
    Cursor in(body.substr(kMagic.size() + (out.version == kVersion ? 8 : 4)));
    std::uint32_t count = 0;
    in.U32(count);
    const auto outside = [&](std::uint32_t i, std::string_view name) {
        return refuse(Refusal::NotOurs, "entry " + std::to_string(i + 1) + " names \"" +
                                            std::string(name) +
                                            "\", which is not a file of this folder");
    };
    // `count` reserves no memory; one that is too large runs out of bytes at some entry and is
    // refused there.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t nameLength = 0;
        std::uint64_t length = 0;
        std::string_view name;
        if (!in.U32(nameLength) || !in.Take(nameLength, name))
            return refuse(Refusal::Torn, "entry " + std::to_string(i + 1) + " runs past the end");
        if (!IsPlainName(name))
            return outside(i, name);
        if (out.version == 1) {
            std::string_view contents;
            if (!in.U64(length) || !in.Take(length, contents)) {
                return refuse(Refusal::Torn,
                              "entry " + std::to_string(i + 1) + " runs past the end");
            }
            out.entries.push_back({std::string(name), std::string(contents)});
            continue;
        }
        std::uint32_t tempLength = 0;
        std::string_view temporary;
        Intent intent;
        if (!in.U32(tempLength) || !in.Take(tempLength, temporary) || !in.U64(intent.size) ||
            !in.U32(intent.checksum)) {
            return refuse(Refusal::Torn, "entry " + std::to_string(i + 1) + " runs past the end");
        }
        // Only a temporary of the file itself may be renamed over it.
        if (!IsPlainName(temporary) || !temporary.starts_with(std::string(name) + ".tmp."))
            return outside(i, temporary);
        intent.name = std::string(name);
        intent.temporary = std::string(temporary);
        out.intents.push_back(std::move(intent));
    }
    if (in.Left() != 0)
        return refuse(Refusal::Torn, std::to_string(in.Left()) + " bytes after the last entry");
    return out;
}

}  // namespace cauldron
