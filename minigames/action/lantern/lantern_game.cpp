/*
 * Wins the game once all lanterns have been lit during play; Light counts them in lit_, and Darken
 * restores count, buttons and colours together for a new round.
 */
#include "minigames/action/lantern/lantern_game.h"

namespace Rovanter::Lantern {
namespace {
constexpr Engine::Color kDark = Engine::Color::Rgba8(90, 110, 140);
constexpr Engine::Color kLit = Engine::Color::Rgba8(255, 214, 102);

void Paint(Engine::Button& b, Engine::Color color) {
    if (auto* image = b.targetGraphic.Get()) image->color = color;
}
}  // namespace

void LanternGame::Light(Engine::Button& lantern) {
    if (State() != Orvik::MiniGames::GameState::PLAY || !lantern.interactable) return;
    lantern.SetInteractable(false);
    Paint(lantern, kLit);
    // A lit lantern is no longer interactable and returns above, so none counts twice; with three
    // lanterns the third one lit wins.
    if (++lit_ == static_cast<int>(lanterns.size())) WinGame();
}

void LanternGame::Darken() {
    lit_ = 0;
    for (auto& l : lanterns)
        if (Engine::Button* b = l.Get()) {
            b->SetInteractable(true);
            Paint(*b, kDark);
        }
}

void LanternGame::InitGameBase() {
    Darken();
    MiniGame::InitGameBase();
}

void LanternGame::ResetGame() {
    MiniGame::ResetGame();
    Darken();
}

}  // namespace Rovanter::Lantern
