/*
 * Packs named files into one string and unpacks it again. The layout is the magic line, a version,
 * a file count, each name and content behind its length, and last a checksum of everything before
 * it. Decode checks these from the outside in and returns either the whole list or nothing, with a
 * phrase in error saying what is wrong.
 */
#include "persistence/WorkshopArchive.h"

#include <algorithm>

#include "platform/CommitJournal.h"

namespace cauldron {

namespace {

constexpr std::string_view kMagic = "CAULDRON-WORKSHOP\n";

// Low byte first whatever the host's byte order: 258 goes out as 2, 1, 0, 0.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

// Reads little-endian numbers and runs of bytes, never past the end.
class Cursor {
  public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
    bool U32(std::uint32_t& v) {
        if (Left() < 4)
            return false;
        v = 0;
        // Without the unsigned char step, a byte of 0x80 or more could sign-extend where char is
        // signed and set all the higher bits.
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        at_ += 4;
        return true;
    }
    bool Take(std::uint32_t n, std::string_view& out) {
        // Compared with what is left rather than by adding n to at_, so a huge length cannot wrap
        // around.
        if (n > Left())
            return false;
        // A view into the caller's bytes, not a copy; it must not outlive them.
        out = bytes_.substr(at_, n);
        at_ += n;
        return true;
    }
    std::size_t Left() const { return bytes_.size() - at_; }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace

const std::vector<std::string>& WorkshopArchive::Names() {
    static const std::vector<std::string> names = {"save.gamesave", "prefs.json", "cauldron.json"};
    return names;
}

std::string WorkshopArchive::Encode(const std::vector<Entry>& entries) {
    std::string out(kMagic);
    PutU32(out, kVersion);
    PutU32(out, static_cast<std::uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        PutU32(out, static_cast<std::uint32_t>(e.name.size()));
        out += e.name;
        PutU32(out, static_cast<std::uint32_t>(e.bytes.size()));
        out += e.bytes;
    }
    // The checksum is computed before its own four bytes are appended, so it covers the magic
    // through the last entry.
    PutU32(out, CommitJournal::Checksum(out));
    return out;
}

std::optional<std::vector<WorkshopArchive::Entry>> WorkshopArchive::Decode(std::string_view bytes,
                                                                           std::string& error) {
    // substr shortens to what is there, so an empty or short input simply fails the comparison.
    if (bytes.substr(0, kMagic.size()) != kMagic) {
        error = "is not a Cauldron workshop";
        return std::nullopt;
    }
    Cursor in(bytes.substr(kMagic.size()));
    std::uint32_t version = 0;
    if (!in.U32(version)) {
        error = "is cut short";
        return std::nullopt;
    }
    // Tested ahead of the checksum, so a newer archive is reported as newer even if the rest of
    // its layout differs.
    if (version != kVersion) {
        error = version > kVersion ? "was made by a newer version of Cauldron"
                                   : "is not a Cauldron workshop";
        return std::nullopt;
    }
    // The checksum first: whatever a damaged file says about its lengths is not believed.
    if (bytes.size() < kMagic.size() + 12) {
        error = "is cut short";
        return std::nullopt;
    }
    // At least 30 bytes are present here (18 of magic, then version, count and checksum), so
    // neither this cut nor the unchecked reads of stored and count can run short.
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    std::uint32_t stored = 0;
    Cursor tail(bytes.substr(bytes.size() - 4));
    tail.U32(stored);
    if (CommitJournal::Checksum(body) != stored) {
        error = "is damaged or cut short (its checksum does not match)";
        return std::nullopt;
    }
    Cursor entries(body.substr(kMagic.size() + 4));
    std::uint32_t count = 0;
    entries.U32(count);
    std::vector<Entry> out;
    // Nothing is reserved from count: one that is too large fails at the first entry the bytes
    // cannot supply.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t nameLength = 0, length = 0;
        std::string_view name, contents;
        if (!entries.U32(nameLength) || !entries.Take(nameLength, name) || !entries.U32(length) ||
            !entries.Take(length, contents)) {
            error = "is damaged (its files run past its end)";
            return std::nullopt;
        }
        const auto& names = Names();
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            error = "holds a file this version of Cauldron does not know (" +
                    std::string(name.substr(0, 64)) + ")";
            return std::nullopt;
        }
        if (std::any_of(out.begin(), out.end(), [&](const Entry& e) { return e.name == name; })) {
            error = "holds " + std::string(name) + " twice";
            return std::nullopt;
        }
        out.push_back({std::string(name), std::string(contents)});
    }
    if (entries.Left() != 0) {
        error = "is damaged (there is more in it than its files)";
        return std::nullopt;
    }
    // cauldron.json is the one known name that may be absent.
    for (const char* needed : {"save.gamesave", "prefs.json"}) {
        if (std::none_of(out.begin(), out.end(),
                         [&](const Entry& e) { return e.name == needed; })) {
            error = std::string("holds no ") + needed;
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace cauldron
