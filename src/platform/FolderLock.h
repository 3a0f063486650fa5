#pragma once

#include <filesystem>
#include <string>

namespace cauldron {

// One writer per data folder: an exclusive advisory lock (flock) on a small file in the folder,
// held for as long as the owner lives. The kernel lets go of it when the process ends in any
// way, a crash or a SIGKILL included, so a folder is never left locked by a game that is gone.
// A second program that asks while the first holds it is told so at once, without waiting.
class FolderLock {
  public:
    static constexpr const char* kFileName = "workshop.lock";

    enum class State {
        Held,           // this object holds the folder
        HeldElsewhere,  // another process (or another lock in this one) holds it
        Unlocked,       // no lock could be taken here (a read-only folder); `Problem` says why
    };

    // Tries once, at once.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State GetState() const { return state_; }
    // Why the folder could not be locked, for the log; empty when it is held.
    const std::string& Problem() const { return problem_; }

  private:
    int fd_ = -1;
    State state_ = State::Unlocked;
    std::string problem_;
};

}  // namespace cauldron
