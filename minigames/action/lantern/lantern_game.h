// A small game of our own: tap every lantern on the lake to light it; a tap on the water counts
// an error. It has no authored content, so it is the game to copy when starting a new one.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/widgets.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Rovanter::Lantern {

// The scene type, and the word of the wrong-kind warning.
inline constexpr std::string_view kSceneType = "Lantern";
inline constexpr std::string_view kTutorialText =
    "Allumez toutes les lanternes en les touchant. Attention : chaque touche dans l'eau compte comme une erreur.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-lantern";

class LanternGame : public Engine::Cloneable<LanternGame, Orvik::MiniGames::MiniGame> {
public:
    std::vector<Engine::Ref<Engine::Button>> lanterns;
    Engine::Ref<Engine::Button> water;

    // Lights one lantern while playing; the last one wins.
    void Light(Engine::Button& lantern);
    int Lit() const { return lit_; }
    // Retrying after a loss starts over with every lantern dark.
    void ResetGame() override;

protected:
    void InitGameBase() override;

private:
    void Darken();
    int lit_ = 0;
};

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::Lantern
