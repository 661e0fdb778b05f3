// The part of every solver that is the same for every game: the scene template played by taps,
// as a player would. A game's solver then only plays the game.
#pragma once

#include <functional>

#include "engine/app/harness.h"
#include "minigames/framework/scene_template.h"

namespace Rovanter {

// Waits for the loaded scene's tutorial popup and taps Play (a scene that starts by itself has
// none), runs `playGame` until it returns, then taps on from the win popup and the loot popup
// (shown when the scene has rewards) and waits for the scene to be left. Marks "won" and "loot"
// for screenshots. False, with a warning naming the step, as soon as a step does not come or
// `playGame` returns false. Without `winPopup` (a story scene that ends itself) the game goes on
// to the loot popup or out of the scene at once.
bool PlayThroughTemplate(Engine::Harness& h, const std::function<bool(Engine::Harness&)>& playGame, bool winPopup = true);

// A popup that is showing, or none.
bool IsShown(const Engine::Ref<Orvik::Popups::Popup>& popup);

}  // namespace Rovanter
