// Scan: the player looks for a printed picture at the place and points the camera at it; the
// scan succeeds when the camera finds it (the picture framed on screen, then the win and its
// rewards). The scene's game is the plain AR game; finding the target ends its interaction.
#pragma once

#include <string_view>

#include "minigames/framework/game_registry.h"

namespace Rovanter::ScanAr {

inline constexpr std::string_view kSceneType = "ScanAR";
inline constexpr std::string_view kTutorialText =
    "Cherchez l'image autour de vous et visez-la avec la caméra : dès qu'elle est reconnue, l'épreuve est réussie.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-scanar";

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::ScanAr
