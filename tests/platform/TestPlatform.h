#pragma once

#include <memory>

#include "platform/Platform.h"
#include "platform/Scene.h"

namespace cauldron::testing {

// A platform and an empty scene on it, for engine tests that need no game.
struct SceneFixture {
    Platform platform;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(platform);

    // Runs frames of `seconds` each.
    void Frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i)
            scene->Frame(seconds);
    }
};

}  // namespace cauldron::testing
