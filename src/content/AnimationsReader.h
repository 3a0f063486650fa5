#pragma once

#include <array>
#include <string_view>

#include "content/AnimatorClips.h"
#include "content/AssetFiles.h"
#include "content/ContentFile.h"

namespace cauldron {

// Reads animations.json: the clips of the alchemist's animation controller, whose key frames
// change his picture and call the hooks of his components by name, and the transitions that the
// game's triggers start. Besides each clip's own fields it holds the clips to what the game needs
// of them: every hook named is one the alchemist offers, and the clips that the game's triggers
// start reach the hook that ends them (a throw that never reports its end would leave the
// ingredient panel blocked; a book that never reaches the reading pose would never open).
class AnimationsReader {
  public:
    // The hooks the alchemist's components offer to his clips.
    static constexpr std::array<std::string_view, 5> AlchemistHooks() {
        return {"AnimationFinished", "Splash", "TurnPage", "TakeBook", "ReadAnim"};
    }

    // Throws ContentError on the first fault.
    static AnimatorClips Read(const ContentFile& file, const AssetFiles& assets);
};

}  // namespace cauldron
