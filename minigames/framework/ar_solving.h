// What the AR scenes' solvers share. The camera and the search for targets run in real time on
// threads of their own while a rehearsal steps game time as fast as it can; a solver therefore
// waits for them on the wall clock, a few milliseconds a frame, as a player holding the phone
// waits for the picture to be recognised.
#pragma once

#include <functional>

#include "engine/app/harness.h"

namespace Orvik::AR {

// Steps frames until `done` holds (true), the scene's camera fails or `wallSeconds` pass
// (false, with a warning naming why).
bool WaitWhileFilming(Engine::Harness& h, const std::function<bool()>& done, float wallSeconds = 60);
// Whether the loaded scene's camera sees any of its targets.
bool SomeTargetSeen(Engine::Harness& h);

}  // namespace Orvik::AR
