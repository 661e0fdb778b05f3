// The game of an authored AR scene: it has no rules of its own; whatever ends the interaction in
// the scene (a target found, a character touched) calls OnInteractionFinished, which raises
// OnSceneFinished; the scene binds that to the end it wants (a win and its rewards).
#pragma once

#include "engine/core/event_list.h"
#include "minigames/framework/mini_game.h"

namespace Orvik::MiniGames {

class ARController : public Engine::Cloneable<ARController, MiniGame> {
public:
    Engine::EventList<> OnSceneFinished;
    void OnInteractionFinished() { OnSceneFinished.Invoke(); }
};

}  // namespace Orvik::MiniGames
