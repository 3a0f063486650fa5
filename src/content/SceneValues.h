#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/Vector.h"

namespace cauldron {

// The authored values of the workshop scene that are numbers rather than records: the bubble
// mini-game's counts, lifetimes and spawn line, and the shop's purchase cap.
struct SceneValues {
    // How many bubbles a boil of one recipe level draws: a whole number from Min (inclusive) to
    // Max (exclusive), or Min itself when the two are equal. Min is at least 1.
    struct BubbleCountRange {
        std::int32_t Min = 1;
        std::int32_t Max = 1;
    };

    // The values the bubble mini-game and its two bubble templates are authored with.
    struct MiniGameValues {
        // Index 0 is recipe level 1, index 3 level 4.
        std::array<BubbleCountRange, 4> BubbleCounts;
        // Seconds before a normal bubble bursts on its own.
        float NormalBubbleLifeTime = 0.0f;
        // Full size of a normal bubble before its random 0.8, 1 or 1.2 factor.
        Vector3 NormalBubbleBaseScale;
        // Whole seconds before the advert bubble bursts on its own.
        std::int32_t AdBubbleLifeTime = 0;
        // Seconds from the start of boiling to the advert bubble.
        float AdBubbleDelay = 0.0f;
        // The line the bubbles rise from, in world units.
        float SpawnY = 0.0f;
        float NormalSpawnMinX = 0.0f;
        float NormalSpawnMaxX = 0.0f;
        float AdSpawnMinX = 0.0f;
        float AdSpawnMaxX = 0.0f;

        // The range of a recipe level 1..4; nullptr for any other level, which keeps the
        // previous boil's count.
        const BubbleCountRange* CountsForLevel(std::int32_t level) const {
            if (level < 1 || level > 4)
                return nullptr;
            return &BubbleCounts[static_cast<std::size_t>(level - 1)];
        }
    };

    // The values the shop's price dynamics are authored with.
    struct ShopValues {
        // Length of one decay period of the purchase counts, in minutes; positive.
        std::int32_t MinutesToUpdateCap = 0;
        // Divisor of the price function; positive.
        std::int32_t Modifier = 50;
    };

    MiniGameValues MiniGame;
    ShopValues Shop;
};

}  // namespace cauldron
