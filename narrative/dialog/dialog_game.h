// A character tells part of the story in text blocks read one after the other: next and
// previous buttons walk them, and reading past the last one ends the scene through the loot
// displayer (coins and loot the first time, then the scenario goes on). The blocks come from
// the scene's texts in the scenario's language.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/loot_displayer.h"
#include "minigames/framework/mini_game.h"
#include "ui/typewriter_text.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Orvik::MiniGames {

class Dialog : public Engine::Cloneable<Dialog, MiniGame> {
public:
    std::vector<std::string> textBlocks;
    int currentBlock = 0;
    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::Button> nextButton;
    Engine::Ref<Popups::LootDisplayer> lootDisplayer;
    // Set with the scene as well: the way back, the "2 / 5" counter and the letter-by-letter
    // reveal of the block shown.
    Engine::Ref<Engine::Button> previousButton;
    Engine::Ref<Engine::Text> blockCounter;
    Engine::Ref<Rovanter::TypewriterText> typewriter;

    void InitializeDialogs(std::vector<std::string> blocks);
    void NextTextBlock();
    void PreviousTextBlock();
    // Nothing to clear: InitializeDialogs replaces every block.
    void Clear() {}

private:
    void ShowBlock();
    int furthestBlock_ = -1;
};

}  // namespace Orvik::MiniGames

namespace Rovanter::Dialog {

inline constexpr std::string_view kSceneType = "Dialog";
inline constexpr std::string_view kArSceneType = "DialogAR";
inline constexpr std::string_view kTutorialText =
    "Lisez ce que le personnage vous raconte. Touchez la bulle pour afficher tout le texte, puis « Suivant » pour continuer.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-dialog";

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
// The same content over the camera: the character stands on the printed picture.
void BuildArScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
void ConfigureAr(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);
bool SolveAr(Engine::Harness& h);

}  // namespace Rovanter::Dialog
