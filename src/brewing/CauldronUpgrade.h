#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/RunState.h"

namespace cauldron {

class AudioManager;
class BoilingIngridients;
class FlashNotice;
class GameCurrency;
class Image;
class Label;
class Node;

// Raises the cauldron one boil level for every five boil parts the wallet spends: level One's
// two plates give way to Two's three and then to Three's four, with the bigger cauldron's
// pictures, and the level reached is stored so that a restart restores it. Three is the top:
// the art ends there and nothing leads to the fifth plate.
class CauldronUpgrade : public ComponentOf<CauldronUpgrade> {
  public:
    ~CauldronUpgrade() override;

    // The plates whose level, slot lists and cauldron pictures the upgrade changes.
    BoilingIngridients* plates = nullptr;
    // Tells the player of the bigger cauldron, with a fanfare: the card in front of every menu
    // (a grown cauldron comes from a menu: the boil parts, a quest's reward, an achievement's),
    // showing the new pot and what its plates allow, until its OK; without the card, the short
    // line says it.
    FlashNotice* notice = nullptr;
    AudioManager* audioManager = nullptr;
    Node* levelUpCard = nullptr;
    Label* levelUpMessage = nullptr;
    Image* levelUpPicture = nullptr;

    // Subscribes in the second start-up pass, after the plates have restored the stored level.
    void Start() override;
    void OnDestroy() override;

    // The answer to the wallet's OnBoilPartsEnough; one level per call.
    void ImproveBoilLvl(Component* sender);
    // Whether another upgrade would change anything.
    bool CanGrow() const;
    // The card's OK.
    void CloseLevelUp();
    // What the card says of a cauldron of that many plates.
    static std::string LevelUpText(int plates);

  private:
    void Unsubscribe();
    // The wallet it listens to; a copy listens to nothing until it starts.
    RunState<GameCurrency*> wallet_;
};

}  // namespace cauldron
