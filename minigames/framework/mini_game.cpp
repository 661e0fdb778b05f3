/*
 * Runs a game's life as a state machine. Initialize goes to PREGAME, lets InitGameBase prepare the
 * content, then enters PLAY if the game starts by itself. SetState raises the event that belongs
 * to the new state and then OnStateChanged, while SetStateDirect raises only the latter. Errors
 * lead to LOSE through AddError.
 */
#include "minigames/framework/mini_game.h"

namespace Orvik::MiniGames {

const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::PREGAME: return "PREGAME";
        case GameState::PAUSE: return "PAUSE";
        case GameState::PLAY: return "PLAY";
        case GameState::WIN: return "WIN";
        case GameState::LOSE: return "LOSE";
    }
    return "PREGAME";
}

void MiniGame::SetState(GameState value) {
    // Stored before any event, so listeners that read State() see the new value.
    state_ = value;
    switch (value) {
        case GameState::PAUSE: onGamePauseEvent.Invoke(); break;
        case GameState::PLAY: onGameStartEvent.Invoke(); break;
        case GameState::WIN:
            // The announcement waits; it is never raised inside the call that set WIN.
            if (onGameWinEvent.HasListeners() && IsActiveAndEnabled()) StartRoutine(WaitToWin());
            break;
        case GameState::LOSE:
            // Set before the event so that its listeners already find IsGameLost() true.
            isGameLost_ = true;
            onGameLostEvent.Invoke();
            break;
        case GameState::PREGAME: break;
    }
    OnStateChanged.Invoke();
}

void MiniGame::SetStateDirect(GameState value) {
    state_ = value;
    OnStateChanged.Invoke();
}

void MiniGame::SetErrors(int value) {
    errors_ = value;
    // Going back to zero raises nothing.
    if (value != 0) onErrorsChanged.Invoke();
}

void MiniGame::Initialize() {
    SetStateDirect(GameState::PREGAME);
    InitGameBase();
    // Tested after InitGameBase, which a game overrides and which may itself have lost the game.
    if (autoStart && state_ != GameState::LOSE && !refused_) SetState(GameState::PLAY);
}

void MiniGame::StartGame() {
    if (state_ != GameState::LOSE && !refused_) SetState(GameState::PLAY);
}

void MiniGame::PauseGame() {
    if (state_ != GameState::LOSE) SetState(GameState::PAUSE);
}

void MiniGame::AddError() {
    if (!canHaveError) return;
    SetErrors(errors_ + 1);
    // With maximumErrors 3 the third error loses; with 0 the first one does.
    if (errors_ >= maximumErrors) {
        SetState(GameState::LOSE);
        isGameLost_ = true;
    }
}

Engine::Routine MiniGame::WaitToWin() {
    co_await Engine::WaitSeconds{WinDelay};
    onGameWinEvent.Invoke();
}

void MiniGame::ResetGame() {
    SetStateDirect(GameState::PREGAME);
    errors_ = 0;
}

void MiniGame::InitGameBase() {
    isGameLost_ = false;
    errors_ = 0;
}

void MiniGame::OnCreate() {
    if (initOnAwake) Initialize();
}

}  // namespace Orvik::MiniGames
