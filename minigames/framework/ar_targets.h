// The image targets of an AR scene come from its record: every picture asset whose key holds
// "image-artarget", in list order, is a target the camera looks for (the first one is followed
// by the scene's handler). A scene that brings none keeps looking for nothing: with a camera,
// it says so and offers the pass; in preview it shows its own drawn poster.
#pragma once

#include <string_view>

#include "minigames/framework/ar_session.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Orvik::AR {

inline constexpr std::string_view kTargetKey = "image-artarget";

// Learns the scene's targets into the session; returns how many were learnt. `step` names the
// configuration step in the log lines.
int LoadImageTargets(Rovanter::ScenarioUpdater& updater, ArSession& session, std::string_view step);

}  // namespace Orvik::AR
