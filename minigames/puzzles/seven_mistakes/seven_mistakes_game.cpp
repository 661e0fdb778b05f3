/*
 * Runs a round of finding mistakes in a picture. SetMistakeButtonInfos clones one button per
 * mistake onto the picture; a touch then reaches either a MistakeButton, which draws its ring and
 * afterwards reports to AddDiscoveredMistake, or the MistakeVoid, which leaves a marker and adds
 * an error through ClickOnVoid. A find is therefore counted about a third of a second after the
 * touch, when the ring is complete. RestartScene takes back both kinds of result for a new round.
 */
#include "minigames/puzzles/seven_mistakes/seven_mistakes_game.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "configuration/parsing.h"
#include "engine/core/world.h"
#include "engine/ui/selectable.h"

namespace Orvik::MiniGames {

// Changes the templates only, so it has to run before buttons are cloned from them.
void MistakeGame::SetSpritesToTemplates() {
    if (Engine::Image* marker = errorMarkerTemplate.Get(); marker && WrongAnswerRef) marker->sprite = WrongAnswerRef->sprite;
    if (MistakeButton* button = mistakeButtonTemplate.Get(); button && button->ring && RightAnswerRef)
        button->ring->sprite = RightAnswerRef->sprite;
}

// Replaces the whole set of buttons: the old objects are destroyed before their references are
// dropped. The template and the picture must both be in place, or no buttons are made.
void MistakeGame::SetMistakeButtonInfos(const std::vector<MistakeButtonInfos>& mistakeButtonInfos) {
    for (const auto& old : mistakeButtons)
        if (MistakeButton* b = old.Get()) GetWorld().Destroy(&b->GetGameObject());
    mistakeButtons.clear();
    mistakeButtonsInformations = mistakeButtonInfos;
    totalMistakes = static_cast<int>(mistakeButtonInfos.size());
    Engine::RectTransform* picture = GameImage.Get();
    MistakeButton* model = mistakeButtonTemplate.Get();
    if (picture == nullptr || model == nullptr) return;
    // Fractions become positions and sizes from the picture's present size; nothing here lays the
    // buttons out again if the picture is resized later.
    const Engine::Vector2 size = picture->rect().size();
    for (const MistakeButtonInfos& info : mistakeButtonInfos) {
        Engine::GameObject& copy = GetWorld().Instantiate(model->GetGameObject(), &picture->GetGameObject());
        copy.name = "Mistake" + std::to_string(mistakeButtons.size());
        // The template is kept inactive, so each copy has to be switched on.
        copy.SetActive(true);
        auto* button = copy.GetComponent<MistakeButton>();
        if (button == nullptr) continue;
        button->Initialize(*this, Rovanter::Configuration::SetAnchorPosition(info.Position, size),
                           Rovanter::Configuration::SetAnchorSize(info.Size, size));
        mistakeButtons.emplace_back(button);
    }
    ShowCount();
}

void MistakeGame::ClickOnVoid(Engine::Vector2 screenPosition) {
    if (State() != GameState::PLAY) return;
    Engine::RectTransform* picture = GameImage.Get();
    Engine::Image* model = errorMarkerTemplate.Get();
    if (picture != nullptr && model != nullptr) {
        Engine::GameObject& marker = GetWorld().Instantiate(model->GetGameObject(), &picture->GetGameObject());
        marker.SetActive(true);
        if (auto* rect = marker.GetComponent<Engine::RectTransform>()) rect->SetPosition(screenPosition);
        if (auto* pop = marker.GetComponent<MistakeMarker>()) pop->Display();
        errorMarkers.emplace_back(marker);
    }
    // The error counts even when there is no template to show a marker with.
    AddError();
}

void MistakeGame::AddDiscoveredMistake() {
    ++discoveredMistakes;
    ShowCount();
    // Each button reports once per round, so the count rises by one and meets the total exactly:
    // with seven mistakes, the seventh report wins.
    if (discoveredMistakes == totalMistakes) {
        SetState(GameState::WIN);
        EnableMistakeButtons(false);
    }
}

void MistakeGame::EnableMistakeButtons(bool mustbeEnable) {
    for (const auto& ref : mistakeButtons)
        if (MistakeButton* b = ref.Get())
            if (auto* button = b->GetComponent<Engine::Button>()) button->SetInteractable(mustbeEnable);
}

void MistakeGame::RestartScene() {
    discoveredMistakes = 0;
    EnableMistakeButtons(true);
    for (const auto& marker : errorMarkers)
        if (Engine::GameObject* o = marker.Get()) GetWorld().Destroy(o);
    errorMarkers.clear();
    // Resetting a button also stops a ring still being drawn, which would otherwise add its find
    // to the new round's count.
    for (const auto& ref : mistakeButtons)
        if (MistakeButton* b = ref.Get()) b->ResetButton();
    ShowCount();
}

void MistakeGame::ResetGame() {
    RestartScene();
    MiniGame::ResetGame();
}

void MistakeGame::InitGameBase() {
    errorMarkers.clear();
    MiniGame::InitGameBase();
}

void MistakeGame::ShowCount() {
    if (Engine::Text* text = counter.Get())
        text->text = std::to_string(discoveredMistakes) + " / " + std::to_string(totalMistakes);
}

void MistakeButton::Initialize(MistakeGame& linkedGame, Engine::Vector2 position, Engine::Vector2 size) {
    ResetButton();
    // Linking and placing happen once; a later call only resets the button. A fresh clone passes
    // because the template itself is never linked to a game.
    if (mistakeGame) return;
    mistakeGame = linkedGame;
    if (Engine::RectTransform* rect = RectTransform.Get()) {
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
    }
}

void MistakeButton::OnClick() {
    MistakeGame* game = mistakeGame.Get();
    if (game == nullptr || game->State() != GameState::PLAY || isClicked) return;
    // Three flags with separate lives: isClicked refuses a second touch, clicked_ keeps the ring
    // drawn until a reset, and counting_ ends as soon as the find is counted.
    isClicked = true;
    clicked_ = true;
    counting_ = true;
    clickedAt_ = Time().time;
    if (Engine::Image* r = ring.Get()) r->GetGameObject().SetActive(true);
}

void MistakeButton::ResetButton() {
    isClicked = false;
    clicked_ = false;
    counting_ = false;
    if (Engine::Image* r = ring.Get()) r->GetGameObject().SetActive(false);
}

void MistakeButton::AddDiscoverdMistake() {
    if (MistakeGame* game = mistakeGame.Get()) game->AddDiscoveredMistake();
}

// The ring draws itself around the mistake; when it has, the mistake counts (once).
void MistakeButton::OnUpdate() {
    Engine::Image* r = ring.Get();
    // The find is counted further down, so a button needs its ring for its mistake to count.
    if (!clicked_ || r == nullptr) return;
    const float u = std::min(1.0f, static_cast<float>((Time().time - clickedAt_) / kRingSeconds));
    auto* rect = r->GetComponent<Engine::RectTransform>();
    if (rect) {
        // The ring closes in from 1.6 times its size to 1, with a sine term that slows the middle:
        // 1.6 at the start, 1.42 halfway, 1 at the end.
        const float grow = 1.6f - 0.6f * u + 0.12f * std::sin(std::numbers::pi_v<float> * u);
        rect->localScale = {grow, grow, 1};
    }
    r->color.a = u;
    // u stays at 1 on every later frame; without counting_ the same mistake would be counted again
    // each time.
    if (counting_ && u >= 1) {
        counting_ = false;
        AddDiscoverdMistake();
    }
}

void MistakeVoid::OnPointerClick(Engine::PointerEventData& e) {
    if (MistakeGame* g = game.Get()) g->ClickOnVoid(e.position);
}

void MistakeMarker::Display() { shownAt_ = Time().time; }

void MistakeMarker::OnUpdate() {
    // A negative time means no animation is running.
    if (shownAt_ < 0) return;
    const float u = std::min(1.0f, static_cast<float>((Time().time - shownAt_) / 0.3f));
    // Grows from 0 to 1.3 during the first 60 percent, then settles back to 1: the peak comes 0.18
    // seconds in, the end at 0.3.
    const float s = u < 0.6f ? 1.3f * u / 0.6f : 1.3f - 0.3f * (u - 0.6f) / 0.4f;
    if (auto* rect = GetComponent<Engine::RectTransform>()) rect->localScale = {s, s, 1};
    if (u >= 1) shownAt_ = -1;
}

}  // namespace Orvik::MiniGames
