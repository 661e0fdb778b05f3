/*
 * Builds the quiz scene from nothing: a paper background, the question line, and four picture
 * buttons, each with a hidden mark behind it. Buttons and marks are pushed in the same loop, so
 * one index names an answer, its button and its mark. An authored question is then loaded through
 * InitGameFromJson, and the shared template is added last, once the game component is filled.
 */
#include "engine/ui/factory.h"
#include "minigames/framework/drawn_pictures.h"
#include "minigames/framework/scene_template.h"
#include "minigames/puzzles/image_quiz/image_quiz_game.h"

namespace Rovanter::ImageQuiz {
namespace {
using namespace Engine;
using Orvik::MiniGames::ImageQuizz;

constexpr Color kPaper = Color::Rgba8(238, 230, 214);
constexpr Color kInk = Color::Rgba8(52, 44, 40);
constexpr Color kCard = Color::Rgba8(255, 252, 246);
}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Paper"), kPaper);
    const bool wide = options.landscape;
    const float width = wide ? 2048.0f : 1536.0f;
    RectTransform& questionRect = UI::CreateRect(root, "Question", {0.5f, 1}, {0, wide ? -300.0f : -330.0f}, {width - 160, wide ? 150.0f : 230.0f});
    Text& question = UI::AddText(questionRect, "Quelle image montre le triangle ?", wide ? 64 : 68, TextAnchor::MiddleCenter, kInk);
    question.bestFit = true;

    auto& game = root.AddComponent<ImageQuizz>();
    game.question = question;
    // Two by two upright, one row sideways.
    const float side = wide ? 420.0f : 600.0f;
    const float gap = wide ? 56.0f : 70.0f;
    const Vector2 centre{0, wide ? -150.0f : -200.0f};
    for (int i = 0; i < kButtons; ++i) {
        // Sideways the step is 420 + 56 = 476, so x runs -714, -238, 238, 714. Upright it is 670:
        // button 0 sits at (-335, 135) and button 3 at (335, -535).
        const Vector2 at = wide ? Vector2{(static_cast<float>(i) - 1.5f) * (side + gap), centre.y}
                                : Vector2{(static_cast<float>(i % 2) - 0.5f) * (side + gap), centre.y + (0.5f - static_cast<float>(i / 2)) * (side + gap)};
        // 36 larger than the button at the same centre, so a rim of 18 shows on each side once the
        // mark is active.
        RectTransform& markRect = UI::CreateRect(root, "Mark" + std::to_string(i), {0.5f, 0.5f}, at, {side + 36, side + 36});
        Image& mark = UI::Rounded(UI::AddImage(markRect, Color::White()), 40);
        mark.raycastTarget = false;
        markRect.GetGameObject().SetActive(false);
        Button& button = UI::CreateButton(root, "Answer" + std::to_string(i), "", {0.5f, 0.5f}, at, {side, side}, kCard);
        UI::Rounded(*button.GetComponent<Image>(), 28);
        button.colors.pressedColor = Color::Rgba8(225, 220, 210);
        Image& picture = UI::AddImage(UI::CreateFill(button.GetGameObject(), "Picture", 18));
        picture.preserveAspect = true;
        // The picture lies over the button and must let touches through to it.
        picture.raycastTarget = false;
        game.ImageButtons.push_back({picture, button});
        game.marks.emplace_back(mark);
    }
    // The authored question, answered when no scene record fills the game.
    for (int i = 0; i < kButtons; ++i) game.JsonEmulation.push_back({Orvik::MiniGames::Drawn::Symbol(i, 360), i == 2});
    // Needs both loops done: the buttons and the four answers, of which only index 2 is right.
    game.InitGameFromJson(game.JsonEmulation);

    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game, {std::string(kTutorialText), std::string(kTutorialTextKey), wide});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
}

}  // namespace Rovanter::ImageQuiz
