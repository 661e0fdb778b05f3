// The base of every playable scene: the game state, errors counted against an allowance, the
// start/pause/win/loss events the scene template listens to, and the short wait between
// winning and announcing it. A concrete game builds its content in InitGameBase, rebuilds it
// in ResetGame, acts on input only in PLAY and ends itself with WIN or LOSE.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/event_list.h"

namespace Orvik::MiniGames {

enum class GameState : std::int32_t { PREGAME = 0, PAUSE = 1, PLAY = 2, WIN = 3, LOSE = 4 };

const char* GameStateName(GameState state);

class MiniGame : public Engine::Component {
public:
    bool canHaveError = false;
    int maximumErrors = 0;
    bool autoStart = false;
    bool initOnAwake = true;
    Engine::EventList<> onGameWinEvent;
    Engine::EventList<> onGameLostEvent;
    Engine::EventList<> onGamePauseEvent;
    Engine::EventList<> onGameStartEvent;
    float WinDelay = 0.5f;
    // Called after every assignment of the state; listeners are added in code.
    Engine::EventList<> OnStateChanged;
    Engine::EventList<> onErrorsChanged;

    bool IsGameLost() const { return isGameLost_; }
    void SetIsGameLost(bool value) { isGameLost_ = value; }
    GameState State() const { return state_; }
    // No guard: assigning WIN twice starts two waits; WIN after LOSE is allowed.
    void SetState(GameState value);
    int Errors() const { return errors_; }
    void SetErrors(int value);

    void Initialize();
    void StartGame();
    void PauseGame();
    void WinGame() { SetState(GameState::WIN); }
    void LoseGame() { SetState(GameState::LOSE); }
    void AddError();
    void SetCanHaveError(bool value) { canHaveError = value; }
    Engine::Routine WaitToWin();
    // Set by each configuration of the scene, true when it refused the scene
    // (ScenarioUpdater::RefuseScene): the game never reaches PLAY, so no touch counts in a scene
    // the scenario flow passes.
    bool IsRefused() const { return refused_; }
    void SetRefused(bool value) { refused_ = value; }

    virtual void ResetGame();
    // The scene's countdown reached zero: a loss, unless the game decides otherwise (a score
    // reached by then may win).
    virtual void OnTimeDone() { LoseGame(); }

protected:
    virtual void InitGameBase();
    // The creation hook: a game that overrides it calls this base behaviour.
    void OnCreate() override;

private:
    void SetStateDirect(GameState value);
    bool isGameLost_ = false;
    bool refused_ = false;
    GameState state_ = GameState::PREGAME;
    int errors_ = 0;
};

}  // namespace Orvik::MiniGames
