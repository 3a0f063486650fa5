#pragma once

#include <vector>

#include "platform/Animator.h"

namespace cauldron {

// An animation controller's authored clips and transitions, as the scene hands them to it.
struct AnimatorClips {
    std::vector<Animator::Clip> clips;
    std::vector<Animator::Transition> transitions;
};

}  // namespace cauldron
