/*
 * Runs the quiz: it makes one button per answer and turns the first touch during play into a win
 * or a loss event. InitGameFromJson rebuilds the buttons, each button's listener leads to Clicked,
 * and Clicked colours the button and announces the result. The answered_ flag blocks further
 * touches until Rearm clears it, which happens when the game starts or resets.
 */
#include "minigames/puzzles/dialog_quiz/dialog_quiz_game.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "minigames/framework/touch_feedback.h"

using Orvik::MiniGames::GameState;

namespace {
constexpr Engine::Color kRight = Engine::Color::Rgba8(90, 190, 110);
constexpr Engine::Color kWrong = Engine::Color::Rgba8(220, 80, 70);
}  // namespace

// The answers are stored first, so Answers() is up to date even when no button can be made for
// want of a container or template. Calling it again replaces the earlier buttons.
void DialogQuizz::InitGameFromJson(const std::vector<AnswerdButton>& answerdButtons, Engine::SpritePtr answerdButtonImage) {
    answers_ = answerdButtons;
    image_ = std::move(answerdButtonImage);
    answerButtons.clear();
    answered_ = false;
    Engine::RectTransform* container = AnswerButtonContainer.Get();
    if (container == nullptr || !answerButtonTemplate) return;
    // Old buttons are destroyed at once, from the last child back. The loop waits for the child
    // count to reach zero, so a destruction put off to the end of the frame would keep it running
    // forever.
    Engine::GameObject& parent = container->GetGameObject();
    while (parent.ChildCount() > 0) GetWorld().DestroyImmediate(&parent.Child(parent.ChildCount() - 1));
    for (size_t i = 0; i < answers_.size() && i < kMaxAnswers; ++i) {
        const AnswerdButton& answer = answers_[i];
        Engine::Button& button = answerButtonTemplate(parent, static_cast<int>(i));
        if (auto* image = button.GetComponent<Engine::Image>(); image && image_) image->sprite = image_;
        if (Engine::GameObject* label = button.GetGameObject().Find("AnswerText"))
            if (auto* text = label->GetComponent<Engine::Text>()) text->text = answer.AnswerText;
        // The listener keeps references that it tests on each click, and its own copy of the right
        // flag, so it does not depend on answers_ staying unchanged.
        button.onClick.AddListener([self = Engine::Ref<DialogQuizz>(this), b = Engine::Ref<Engine::Button>(button), right = answer.SuccessAnswer] {
            if (self && b) self->Clicked(*b, right);
        });
        answerButtons.emplace_back(button);
    }
}

void DialogQuizz::Clicked(Engine::Button& button, bool right) {
    // One answer per attempt: the popup that follows covers the buttons, and a second touch in
    // the same moment must not announce a second result.
    if (State() != GameState::PLAY || answered_) return;
    answered_ = true;
    if (auto* image = button.GetComponent<Engine::Image>()) image->color = right ? kRight : kWrong;
    if (right) {
        Orvik::MiniGames::FeedbackOf(button.GetGameObject()).Pop();
        OnSuccessAnswerClicked();
    } else {
        Orvik::MiniGames::FeedbackOf(button.GetGameObject()).Shake();
        OnFailureAnswerClicked();
    }
}

void DialogQuizz::OnSuccessAnswerClicked() { onGameWinEvent.Invoke(); }

void DialogQuizz::OnFailureAnswerClicked() { onGameLostEvent.Invoke(); }

// Undoes what Clicked did: the buttons take touches again and lose the green or red of the last
// attempt.
void DialogQuizz::Rearm() {
    answered_ = false;
    for (auto& b : answerButtons)
        if (b)
            if (auto* image = b->GetComponent<Engine::Image>()) image->color = Engine::Color::White();
}

// Rearms before the base class starts the game, so play never begins with an old answer still
// blocking the buttons.
void DialogQuizz::InitGameBase() {
    Rearm();
    MiniGame::InitGameBase();
}

void DialogQuizz::ResetGame() {
    Rearm();
    MiniGame::ResetGame();
}
