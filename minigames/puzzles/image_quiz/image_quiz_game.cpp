/*
 * Runs a quiz in which one tap on a picture decides. InitGameFromJson fills answers_ and gives
 * each button a listener; a tap reaches Choose, which records the choice and its time, lights the
 * marks and sets the state to WIN or LOSE. OnUpdate animates from that recorded choice and time. A
 * new start or a reset clears the choice but keeps answers and listeners.
 */
#include "minigames/puzzles/image_quiz/image_quiz_game.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace Orvik::MiniGames {
namespace {
constexpr Engine::Color kRight = Engine::Color::Rgba8(70, 190, 110);
constexpr Engine::Color kWrong = Engine::Color::Rgba8(220, 70, 70);
constexpr float kFeedbackSeconds = 0.45f;
}  // namespace

// Takes back exactly the listeners this game added, by their ids, and leaves others on the
// buttons. Clearing answers_ makes the next indices start at 0.
void ImageQuizz::Unwire() {
    for (auto& [button, id] : wired_)
        if (Engine::Button* b = button.Get()) b->onClick.RemoveListener(id);
    wired_.clear();
    answers_.clear();
}

void ImageQuizz::InitGameFromJson(const std::vector<ImageButtonJSon>& imageButtonJSon) {
    // Needed when answers arrive a second time: an old listener left on a button would run first
    // and decide with the former answer.
    Unwire();
    // Answers and buttons are paired by position, so three answers for four buttons are refused as
    // a whole rather than dealt in part.
    if (imageButtonJSon.size() != ImageButtons.size()) {
        Engine::Log::Error("ImageButton count don't match ImageButtonJSon count");
        // Without answers the buttons show nothing a player could pick.
        for (ImageButton& b : ImageButtons) {
            if (Engine::Image* image = b.Image.Get()) image->sprite = nullptr;
            if (Engine::Button* button = b.Button.Get()) button->SetInteractable(false);
        }
        return;
    }
    for (size_t i = 0; i < ImageButtons.size(); ++i) InitImageButtonFromJson(ImageButtons[i], imageButtonJSon[i]);
}

void ImageQuizz::InitImageButtonFromJson(ImageButton& imageButton, const ImageButtonJSon& imageButtonJSon) {
    if (Engine::Image* image = imageButton.Image.Get()) image->sprite = imageButtonJSon.ButtonSprite;
    Engine::Button* button = imageButton.Button.Get();
    if (button == nullptr) return;
    // Undoes the switch-off that an earlier mismatch may have left.
    button->SetInteractable(true);
    // Read before the push_back, so it is the slot this answer is about to take.
    const size_t index = answers_.size();
    const bool right = imageButtonJSon.IsCorrecteAnswer;
    answers_.push_back(imageButtonJSon);
    // Index and flag are copied, so the listener does not depend on the caller's list; the
    // reference is tested in case the game is gone.
    const Engine::ListenerId id = button->onClick.AddListener([self = Engine::Ref<ImageQuizz>(*this), index, right] {
        if (self) self->Choose(index, right);
    });
    wired_.emplace_back(button, id);
}

// The first answer decides; the buttons stop answering until the game is played again.
void ImageQuizz::Choose(size_t index, bool right) {
    if (State() != GameState::PLAY || decided_) return;
    decided_ = true;
    chosen_ = static_cast<int>(index);
    chosenAt_ = Time().time;
    ShowMarks(chosen_);
    if (right)
        OnCorrectButtonClicked();
    else
        OnIncorrectButtonClicked();
}

void ImageQuizz::OnCorrectButtonClicked() {
    SetState(GameState::WIN);
    Engine::Log::Info("CorrectAnswerClicked");
}

void ImageQuizz::OnIncorrectButtonClicked() {
    SetState(GameState::LOSE);
    Engine::Log::Info("IncorrectAnswerClicked");
}

// The chosen picture lights green or red; after a wrong one, the right pictures light too.
void ImageQuizz::ShowMarks(int chosen) {
    // With -1, as at a start or reset, nothing is wrong and nothing is chosen, so every mark is
    // hidden. If answer 2 is right and 0 is chosen, mark 0 turns red, mark 2 green and the others
    // stay hidden.
    const bool wrong = chosen >= 0 && static_cast<size_t>(chosen) < answers_.size() && !answers_[static_cast<size_t>(chosen)].IsCorrecteAnswer;
    for (size_t i = 0; i < marks.size(); ++i) {
        Engine::Image* mark = marks[i].Get();
        if (mark == nullptr) continue;
        const bool isChosen = static_cast<int>(i) == chosen;
        const bool rightOne = i < answers_.size() && answers_[i].IsCorrecteAnswer;
        const bool shown = isChosen || (wrong && rightOne);
        mark->GetGameObject().SetActive(shown);
        if (shown) mark->color = isChosen && wrong ? kWrong : kRight;
    }
}

void ImageQuizz::InitGameBase() {
    decided_ = false;
    chosen_ = -1;
    ShowMarks(-1);
    MiniGame::InitGameBase();
}

void ImageQuizz::ResetGame() {
    decided_ = false;
    chosen_ = -1;
    ShowMarks(-1);
    MiniGame::ResetGame();
}

void ImageQuizz::OnStart() {
    // Uses the answers stored on the component in place of a scene record.
    if (EmulateJson) InitGameFromJson(JsonEmulation);
}

// The chosen button swells a little for a right answer and shakes for a wrong one.
void ImageQuizz::OnUpdate() {
    for (size_t i = 0; i < ImageButtons.size(); ++i) {
        Engine::Button* button = ImageButtons[i].Button.Get();
        auto* rect = button ? button->GetComponent<Engine::RectTransform>() : nullptr;
        if (rect == nullptr) continue;
        // Runs from 0 at the tap to 1 after 0.45 s; from then on the button rests.
        const float u = static_cast<float>((Time().time - chosenAt_) / kFeedbackSeconds);
        float scale = 1, angle = 0;
        if (static_cast<int>(i) == chosen_ && u < 1) {
            if (i < answers_.size() && answers_[i].IsCorrecteAnswer)
                scale = 1 + 0.08f * std::sin(std::numbers::pi_v<float> * u);
            else
                angle = 5 * std::sin(2 * std::numbers::pi_v<float> * 3 * u) * (1 - u);
        }
        // Written on every frame for every button, so the animation leaves nothing behind when it
        // ends or is cut short by a reset. A scale or turn set elsewhere on these buttons would be
        // overwritten.
        rect->localScale = {scale, scale, 1};
        rect->localRotationZ = angle;
    }
}

}  // namespace Orvik::MiniGames
