// cauldron-save: looks into save files and makes them from text.
//
//   cauldron-save dump FILE        prints the save as canonical text
//   cauldron-save write DUMP FILE  writes FILE from such a text, atomically
//   cauldron-save --help | --version
//
// Exit status: 0 on success, 1 when a file is unreadable or rejected, 2 on wrong usage.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "nrbf/CanonicalText.h"
#include "nrbf/SaveCodec.h"
#include "platform/AtomicFile.h"
#include "platform/CommitJournal.h"
#include "platform/FolderLock.h"
#include "platform/OutsideFile.h"

namespace {

using namespace cauldron::nrbf;

// A dump of a save at the game's limit is some four times the file: room for any of them.
constexpr std::uintmax_t kLargestDump = 4 * SaveCodec::kLargestFile;

// Read the way the game reads its files: a regular file only, no larger than `limit`.
std::optional<std::string> ReadFile(const std::string& path, std::uintmax_t limit) {
    cauldron::OutsideFile::Contents file = cauldron::OutsideFile::Read(path, limit);
    switch (file.status) {
        case cauldron::OutsideFile::Status::Missing:
            std::cerr << "cauldron-save: " << path << ": there is no such file\n";
            return std::nullopt;
        case cauldron::OutsideFile::Status::Failed:
            std::cerr << "cauldron-save: " << path << ": " << file.error << "\n";
            return std::nullopt;
        case cauldron::OutsideFile::Status::Read:
            break;
    }
    return std::move(file.bytes);
}

int Dump(const std::string& path) {
    const auto content = ReadFile(path, SaveCodec::kLargestFile);
    if (!content) {
        std::cerr << "cauldron-save: cannot read " << path << "\n";
        return 1;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(content->data());
    const auto decoded = SaveCodec::Decode(std::span(data, content->size()));
    if (const auto* error = std::get_if<DecodeError>(&decoded)) {
        std::cerr << "cauldron-save: " << path << ": " << error->Describe() << "\n";
        return 1;
    }
    std::cout << CanonicalText::Print(std::get<Save>(decoded));
    std::cout.flush();
    return std::cout ? 0 : 1;
}

// The largest journal the game writes, with the contents of an earlier version's inside.
constexpr std::uintmax_t kLargestJournal = 160u * 1024u * 1024u;

int Write(const std::string& dumpPath, const std::string& path) {
    const auto text = ReadFile(dumpPath, kLargestDump);
    if (!text) {
        std::cerr << "cauldron-save: cannot read " << dumpPath << "\n";
        return 1;
    }
    const auto parsed = CanonicalText::Parse(*text);
    if (const auto* error = std::get_if<TextError>(&parsed)) {
        std::cerr << "cauldron-save: " << dumpPath << ": " << error->Describe() << "\n";
        return 1;
    }
    const auto encoded = SaveCodec::Encode(std::get<Save>(parsed));
    if (const auto* error = std::get_if<EncodeError>(&encoded)) {
        std::cerr << "cauldron-save: " << dumpPath << ": " << error->message << "\n";
        return 1;
    }
    // A game playing on this folder would write its own state over this file at its next
    // save; the lock also keeps one from starting until the file is written. A folder no game
    // has played on has no lock file, and gets none.
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code lockError;
    std::optional<cauldron::FolderLock> lock;
    if (std::filesystem::exists(
            std::filesystem::symlink_status(folder / cauldron::FolderLock::kFileName, lockError)))
        lock.emplace(folder);
    if (lock && lock->GetState() == cauldron::FolderLock::State::HeldElsewhere) {
        std::cerr << "cauldron-save: the game has this workshop open (" << lock->Problem()
                  << "); quit it, then write again\n";
        return 1;
    }
    // A journal there means the game was stopped in the middle of a save: its next start
    // writes the journal's contents over whatever is there, this file included.
    const std::filesystem::path journal =
        std::filesystem::path(path).parent_path() / cauldron::CommitJournal::kFileName;
    // (One the game marked finished after its last commit has nothing left to do.)
    const auto journalFile =
        cauldron::OutsideFile::Read(journal, kLargestJournal, cauldron::OutsideFile::Links::Refuse);
    if (journalFile.status == cauldron::OutsideFile::Status::Failed ||
        (journalFile.status == cauldron::OutsideFile::Status::Read &&
         cauldron::CommitJournal::HoldsACommit(journalFile.bytes))) {
        std::cerr << "cauldron-save: " << journal.string()
                  << " holds a save the game has not finished (it was stopped in the middle of "
                     "one); start the game once so that it finishes it, then write again\n";
        return 1;
    }
    const auto& bytes = std::get<std::vector<std::uint8_t>>(encoded);
    // What the game would say of the file at its start, word for word: it writes none that
    // the game would refuse.
    if (bytes.size() > SaveCodec::kLargestFile) {
        std::cerr << "cauldron-save: " << path << ": it is " << bytes.size()
                  << " bytes, more than the " << SaveCodec::kLargestFile << " it can be\n";
        return 1;
    }
    if (const auto reread = SaveCodec::Decode(bytes);
        const auto* error = std::get_if<DecodeError>(&reread)) {
        std::cerr << "cauldron-save: " << path << ": " << error->Describe() << "\n";
        return 1;
    }
    std::string failure;
    if (!cauldron::AtomicFile::Write(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            failure)) {
        std::cerr << "cauldron-save: " << failure << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

constexpr const char* kUsage =
    "usage: cauldron-save dump FILE\n"
    "       cauldron-save write DUMP FILE\n";

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << "cauldron-save: looks into Cauldron save files and makes them from text.\n"
                  << kUsage
                  << "\n  dump FILE        prints the save as canonical text\n"
                     "  write DUMP FILE  writes FILE from such a text, atomically\n"
                     "  --version        prints the version\n"
                     "\nExit status: 0 on success, 1 when a file is unreadable or rejected, 2 on "
                     "wrong usage.\n";
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "cauldron-save " << CAULDRON_VERSION << '\n';
        return 0;
    }
    if (args.size() == 2 && args[0] == "dump") {
        return Dump(args[1]);
    }
    if (args.size() == 3 && args[0] == "write") {
        return Write(args[1], args[2]);
    }
    std::cerr << kUsage;
    return 2;
}
