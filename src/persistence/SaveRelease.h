#pragma once

namespace cauldron {

// Which release of the save's format wrote a data folder's files. The number lives in the
// settings file (prefs.json), which every commit writes together with the save, rather than in
// the save itself: a .NET reader of the save with the game's classes sees the same stream it
// always has, and the save's bytes for the same state stay those of the first release.
//
// A folder without the key was written by the first release. A run that finds a number above
// its own writes neither file: the newer release's fields would be lost.
struct SaveRelease {
    static constexpr const char* kKey = "SaveRelease";
    static constexpr int kFirst = 1;
    // Raised by one with every release that changes what the save holds (a field added, a
    // meaning changed); each such release adds its files to tests/persistence/saves/.
    static constexpr int kCurrent = 1;
};

}  // namespace cauldron
