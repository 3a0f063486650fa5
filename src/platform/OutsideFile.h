#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace cauldron {

// A file that comes from outside the program (the save, the settings, the content, a script),
// read the one careful way: opened without waiting (a FIFO or a device never blocks the game),
// taken only when it is a regular file, its size checked against a limit before anything is
// read, and never more than the limit read should it grow meanwhile. A link is followed, and
// what it leads to is judged the same way, except for the data folder's own files, which are
// never read through one.
class OutsideFile {
  public:
    enum class Links {
        Follow,  // content, scripts: wherever the player keeps them
        Refuse,  // the data folder's own files: a link there is not the game's file
    };
    enum class Status {
        Missing,  // nothing at the path
        Read,     // `bytes` holds the whole file (it may be empty)
        Failed,   // something is there that was not read; `error` says why
    };
    struct Contents {
        Status status = Status::Missing;
        std::string bytes;
        std::string error;
    };

    // `error` says what is wrong with the file, for a line that names it first: "it is not a
    // regular file", "it is 70000000 bytes, more than the 67108864 it can be", "cannot open
    // it: Permission denied".
    static Contents Read(const std::filesystem::path& path, std::uintmax_t limit,
                         Links links = Links::Follow);
};

}  // namespace cauldron
