#include "platform/FileFaults.h"

#include <utility>

namespace cauldron {

namespace {

// Files are written on the main thread only, so one rule for the process is enough.
FileFaults::Rule& CurrentRule() {
    static FileFaults::Rule rule;
    return rule;
}

}  // namespace

void FileFaults::Set(Rule rule) {
    CurrentRule() = std::move(rule);
}

void FileFaults::Clear() {
    CurrentRule() = nullptr;
}

int FileFaults::Check(FileStep step, const std::filesystem::path& file) {
    const Rule& rule = CurrentRule();
    return rule ? rule(step, file) : 0;
}

}  // namespace cauldron
