#pragma once

#include <string>
#include <vector>

namespace cauldron {

// What a character says about one task, each list shown line by line.
struct Dialogue {
    // When the task is presented.
    std::vector<std::string> sentences;
    // After the task is completed.
    std::vector<std::string> sentencesAtFinish;
    // While the task waits for its potions; the first line also stands in the reload view of
    // the task before this one.
    std::vector<std::string> sentencesAtReload;
};

}  // namespace cauldron
