#pragma once

namespace cauldron {

struct SceneContext;
class UnsavedProgressNotice;

// Adds the banner that tells the player while progress is not being saved: near the top of the
// canvas, over the scene but clear of the menus' middle, with an OK to close it.
//
// Needs the systems node and the canvas in the context.
class UnsavedProgressSceneBuilder {
  public:
    static UnsavedProgressNotice& Build(SceneContext& ctx);
};

}  // namespace cauldron
