/*
 * Subscribes the game, timer, popups and header buttons to one another while the component is
 * enabled. OnEnable goes through Connect, which records each subscription with its owner, and
 * OnDisable uses those records to undo them. Control runs in a loop: the game's events drive the
 * timer and the result popups, and hiding a popup starts or resets the game.
 */
#include "minigames/framework/template_assets_references.h"

void TemplateAssetsReferences::Connect(Engine::Component* owner, Engine::EventList<>* list, std::function<void()> fn) {
    if (owner == nullptr || list == nullptr) return;
    connections_.push_back({Engine::Ref<Engine::Component>(owner), list, list->AddListener(std::move(fn))});
}

void TemplateAssetsReferences::OnEnable() {
    using namespace Orvik;
    MiniGames::MiniGame* game = LinkedGame.Get();
    // Without a linked game nothing is connected, not even the buttons, and OnDisable then has
    // nothing to undo.
    if (game == nullptr) return;
    Engine::Ref<MiniGames::MiniGame> g = LinkedGame;
    Engine::Ref<Utility::Timer> t = timer;
    Popups::PopupInitializer* popups = popup.Get();
    Popups::Popup* win = popups ? popups->winPopup.Get() : nullptr;
    Popups::Popup* lose = popups ? popups->losePopup.Get() : nullptr;
    Popups::Popup* tuto = popups ? popups->tutoPopup.Get() : nullptr;
    Popups::Popup* pass = popups ? popups->passPopup.Get() : nullptr;
    Engine::Ref<Popups::Popup> winRef(win), loseRef(lose);
    auto button = [](const Engine::Ref<Engine::GameObject>& o) { return o ? o->GetComponent<Engine::Button>() : nullptr; };

    // The delay is read once, here: a timer still at 0 gets no time-out listener, and raising it
    // later adds none until the next enable.
    if (Utility::Timer* tm = t.Get(); tm && tm->delay > 0)
        Connect(tm, &tm->onTimeDoneEvent, [g] { if (g) g->OnTimeDone(); });
    Connect(game, &game->onGameWinEvent, [t, winRef] {
        if (t) t->PauseTimer();
        if (winRef) winRef->DisplayPopup();
    });
    Connect(game, &game->onGameLostEvent, [t, loseRef] {
        if (t) t->PauseTimer();
        if (loseRef) loseRef->DisplayPopup();
    });
    Connect(game, &game->onGamePauseEvent, [t] { if (t) t->PauseTimer(); });
    Connect(game, &game->onGameStartEvent, [t] { if (t) t->StartTimer(); });
    // The header buttons only pause here; play resumes through the onHideEvent listeners of the
    // tutorial and pass popups below.
    if (Engine::Button* b = button(TutorialButton)) Connect(b, &b->onClick, [g] { if (g) g->PauseGame(); });
    if (Engine::Button* b = button(PassButton)) Connect(b, &b->onClick, [g] { if (g) g->PauseGame(); });
    if (tuto) {
        Connect(tuto, &tuto->onHideEvent, [g] { if (g) g->StartGame(); });
        Connect(tuto, &tuto->onDisplayEvent, [g] { if (g) g->PauseGame(); });
    }
    if (lose) Connect(lose, &lose->onHideEvent, [g] { if (g) g->ResetGame(); });
    if (pass) Connect(pass, &pass->onHideEvent, [g] { if (g) g->StartGame(); });
}

void TemplateAssetsReferences::OnDisable() {
    for (const auto& c : connections_)
        if (c.owner) c.list->RemoveListener(c.id);
    connections_.clear();
}

bool TemplateAssetsReferences::CheckIfSet() const {
    // LinkedGame, popup and ErrorPanel are not tested, so true does not promise that OnEnable will
    // connect anything.
    const Orvik::Utility::Timer* t = timer.Get();
    return LootDisplayer && PassPopupValidateButton && TutorialButton && PassButton && t && t->timerBackground;
}
