// The loot popup's displayer: grants the scene's coins and loot items once per scene, lists
// them in the popup, and reports success or failure to the scenario flow when it closes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event_list.h"

namespace Orvik::Popups {

class LootDisplayer : public Engine::Cloneable<LootDisplayer> {
public:
    int coins = 0;
    void SetCoinsValue(int value) { coins = value; }
    void SetCoinsValueToZero() { coins = 0; }
};

}  // namespace Orvik::Popups
