// Dialog quiz: a character asks a question and the player answers with one of at most three
// buttons. The right answer announces the win at once, a wrong one the loss, through the game's
// events; the question and the dialog around it come from the scene's history items.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

struct AnswerdButton {
    std::string AnswerText;
    bool SuccessAnswer = false;
};

class DialogQuizz : public Engine::Cloneable<DialogQuizz, Orvik::MiniGames::MiniGame> {
public:
    static constexpr size_t kMaxAnswers = 3;
    Engine::Ref<Engine::RectTransform> AnswerButtonContainer;
    // The answer button template (built in code): an image, a button, and a child "AnswerText".
    std::function<Engine::Button&(Engine::GameObject& container, int index)> answerButtonTemplate;
    // The buttons of the current answers, in order.
    std::vector<Engine::Ref<Engine::Button>> answerButtons;

    void InitGameFromJson(const std::vector<AnswerdButton>& answerdButtons, Engine::SpritePtr answerdButtonImage);
    void OnSuccessAnswerClicked();
    void OnFailureAnswerClicked();
    void ResetGame() override;
    const std::vector<AnswerdButton>& Answers() const { return answers_; }

protected:
    void InitGameBase() override;

private:
    void Clicked(Engine::Button& button, bool right);
    void Rearm();
    std::vector<AnswerdButton> answers_;
    Engine::SpritePtr image_;
    bool answered_ = false;
};

namespace Rovanter::DialogQuiz {

inline constexpr std::string_view kSceneType = "DialogQuizz";
inline constexpr std::string_view kTutorialText = "Écoutez la question et touchez la bonne réponse : vous n'avez qu'un essai.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-dialogquizz";
inline constexpr std::string_view kQuestionKey = "text-question-dialogquizz";
inline constexpr std::string_view kSpeakerKey = "text-speaker-dialogquizz";
inline constexpr std::string_view kPortraitKey = "image-speaker-dialogquizz";

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::DialogQuiz
