#pragma once

#include <functional>

namespace cauldron {

struct SceneContext;

// Wires the trade loop onto the nodes that data/scene/trade.json makes: the wallet and the
// ingredient look-up, the top bar with coins and boil parts, the menu medallions, the two
// inventory panels at the bottom, the ingredient shop, the sell shop, the boil-part menu and the
// cauldron upgrade; points the plates at the panels' events and hands the new components on
// through the context.
//
// Needs the canvas, the systems node, the stores and the sound registry in the context; the
// cauldron's plates and brew controller when they are there.
class TradeSceneBuilder {
  public:
    static void Build(SceneContext& ctx);
    // Points every save request of the trade components at one handler (the save manager).
    static void ConnectSaves(const SceneContext& ctx, const std::function<void()>& saveGame);
};

}  // namespace cauldron
