#pragma once

#include <array>
#include <string>
#include <string_view>

namespace cauldron {

// One authored entry of the sound registry: the cue name the game plays it by, the clip file
// in assets/sounds, and how loud and how high it plays.
struct SoundCue {
    std::string name;
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;

    // Every cue the game plays through the registry; the authored list must hold each of them.
    static constexpr std::array<std::string_view, 12> RequiredNames() {
        return {"ButtonClick", "ButtonClick2", "ButtonClick3", "ButtonClick4",
                "Take",        "Win",          "GiveCoins",    "BuyItem",
                "TurnPage",    "BubbleTap",    "Splash",       "NotEnough"};
    }
};

}  // namespace cauldron
