#pragma once

namespace cauldron {

struct SceneContext;

// Adds what tells the player about things nothing else on screen shows: the short line over
// the workshop (too few coins for a row, a quest's reward paid, a price that rose), the mark on
// the achievements medallion while a reward waits, and the guild's purse for a workshop left
// with nothing to do. The line and the purse draw over every panel.
//
// Needs the trade loop, the brew and the plates in the context.
class FeedbackSceneBuilder {
  public:
    static void Build(SceneContext& ctx);
};

}  // namespace cauldron
