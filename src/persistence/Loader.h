#pragma once

#include "platform/Component.h"

namespace cauldron {

class SaveLoadManager;

// Applies the save file to the live records in the first start-up pass, before the panels,
// the shop and the discovery build anything from them in the second.
class Loader : public ComponentOf<Loader> {
  public:
    SaveLoadManager* saveLoad = nullptr;

    void Awake() override;
};

}  // namespace cauldron
