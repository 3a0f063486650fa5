#pragma once

#include <filesystem>
#include <functional>

namespace cauldron {

// One step of writing a file, as the file layer takes it.
enum class FileStep { Create, Write, Flush, Close, Rename };

// A seam in the file layer through which a test makes one step of a write fail the way a full
// disk, a failing disk or a read-only folder would, to show that nothing is lost when the
// machine refuses. Empty in the game, so every step goes to the system as it is.
class FileFaults {
  public:
    // Answers the errno value the step must fail with, or 0 to let it go on.
    using Rule = std::function<int(FileStep step, const std::filesystem::path& file)>;

    static void Set(Rule rule);
    static void Clear();
    // What the rule says of this step; 0 when there is no rule.
    static int Check(FileStep step, const std::filesystem::path& file);

    // Sets a rule for the life of a scope (a test), then clears it.
    class Scope {
      public:
        explicit Scope(Rule rule) { Set(std::move(rule)); }
        ~Scope() { Clear(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

}  // namespace cauldron
