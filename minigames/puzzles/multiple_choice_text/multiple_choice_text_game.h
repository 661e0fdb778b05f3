// Multiple-choice text: a question page with an optional narration and a column of answers.
// Choosing one shows a reaction page, the "correct" one for a right answer, the "incorrect" one
// otherwise; the reaction pages' own buttons go on (a win) or back to the question (an error).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

struct MCT_Interaction {
    bool CorrectInteraction = false;
    Engine::SpritePtr ReactionImage;
    std::string InteractionText;
    std::string ReactionText;
    MCT_Interaction() = default;
    MCT_Interaction(bool correct, Engine::SpritePtr image, std::string interaction, std::string reaction)
        : CorrectInteraction(correct), ReactionImage(std::move(image)), InteractionText(std::move(interaction)),
          ReactionText(std::move(reaction)) {}
};

class MCT_InterractionButton : public Engine::Cloneable<MCT_InterractionButton> {
public:
    Engine::Ref<Engine::Button> InterractionButton;
    Engine::Ref<Engine::Text> InterractionText;
};

class MCT_ReactionPage : public Engine::Cloneable<MCT_ReactionPage> {
public:
    Engine::Ref<Engine::Text> ReactionText;
    Engine::Ref<Engine::Image> ReactionImage;
    // The page's own control: go on after a right answer, try again after a wrong one.
    Engine::Ref<Engine::Button> control;

    void DisplayReaction(const Engine::SpritePtr& reactionImage, const std::string& reactionText);
};

class MultipleChoiceTextController : public Engine::Cloneable<MultipleChoiceTextController, Orvik::MiniGames::MiniGame> {
public:
    Engine::Ref<Engine::GameObject> QuestionPage;
    Engine::Ref<Engine::RectTransform> InteractionButtonLayout;
    Engine::Ref<Engine::GameObject> NarrationBlock;
    // The answer button template, built in code: an image, a button and an MCT_InterractionButton.
    std::function<MCT_InterractionButton&(Engine::GameObject& layout, int index)> answerButtonTemplate;
    Engine::Ref<Engine::Text> NarrationTextComponent;
    Engine::Ref<MCT_ReactionPage> CorrectInteractionPage, IncorrectInteractionPage;
    bool TestWithoutJson = false;
    Engine::SpritePtr InteractionButtonImage;
    std::vector<MCT_Interaction> ListOfInterraction;
    std::string NarrationText;
    // The buttons of the current answers, in order.
    std::vector<Engine::Ref<MCT_InterractionButton>> answerButtons;

    void Init();
    // The reaction pages' controls.
    void ContinueAfterRightAnswer();
    void RetryAfterWrongAnswer();
    void ResetGame() override;

protected:
    void OnStart() override;
    void InitGameBase() override;

private:
    void Choose(size_t index);
    void ShowQuestion();
};

namespace Rovanter::MultipleChoice {

inline constexpr std::string_view kSceneType = "MultipleChoiceText";
inline constexpr std::string_view kTutorialText = "Lisez le récit et choisissez une réponse : la bonne vous laisse continuer, une mauvaise vous fait recommencer.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-multiplechoicetext";
// The narration, when the scene record brings one (the page's authored text otherwise).
inline constexpr std::string_view kNarrationKey = "text-narration";

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::MultipleChoice
