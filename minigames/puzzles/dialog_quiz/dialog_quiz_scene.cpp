// The dialog around the quiz: a speaker's portrait and name, the question in a speech bubble (all
// three filled from the scene's assets by the configurator's history items), and the answers.
#include "configuration/scenario_updater.h"
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/stretch.h"
#include "minigames/puzzles/dialog_quiz/dialog_quiz_game.h"

namespace Rovanter::DialogQuiz {
namespace {
using namespace Engine;
constexpr Color kInk = Color::Rgba8(45, 35, 30);
constexpr Color kPaper = Color::Rgba8(250, 244, 230);
}  // namespace

// The order of the steps matters. The container and the button template must be set before
// InitGameFromJson, which makes no buttons without them, and the game must exist before the
// updater and the scene template are given it.
void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", options.landscape ? Canvas::kLandscape : Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(52, 74, 96));
    auto& updater = root.AddComponent<ScenarioUpdater>();
    auto& game = root.AddComponent<DialogQuizz>();
    // Configure reaches the quiz through the updater, so the two are tied together here.
    updater.game = game;

    // The speaker: a portrait the scene may replace, and a name under it.
    RectTransform& portrait = UI::CreateRect(root, "Portrait", {0.5f, 1}, {0, -470}, {440, 440});
    UI::AddImage(portrait, Color::Rgba8(240, 200, 150), Shapes::Disc(440));
    // The face is inset by 20 on each side of the 440 portrait, which leaves 400, the diameter of
    // its disc. The larger disc behind shows as a ring.
    RectTransform& face = UI::CreateFill(portrait.GetGameObject(), "Face", 20);
    Image& faceImage = UI::AddImage(face, Color::White(), Shapes::Disc(400));
    faceImage.color = Color::Rgba8(255, 226, 186);
    // A portrait from the scene may have other proportions than the square face; it is fitted in
    // without being distorted.
    faceImage.preserveAspect = true;
    RectTransform& name = UI::CreateRect(root, "Speaker", {0.5f, 1}, {0, -735}, {1300, 80});
    Text& speaker = UI::AddText(name, "Le gardien", 56, TextAnchor::MiddleCenter, Color::Rgba8(255, 230, 160));
    speaker.fontStyle = FontStyle::Bold;

    RectTransform& bubble = Orvik::MiniGames::StretchAcross(UI::CreateRect(root, "Bubble", {0.5f, 1}, {0, -1020}, {1340, 380}), 50);
    UI::Rounded(UI::AddImage(bubble, kPaper), 60);
    RectTransform& tail = UI::CreateRect(bubble.GetGameObject(), "Tail", {0.5f, 1}, {0, 10}, {70, 70});
    // A 70 by 70 square turned by 45 degrees and set at the bubble's top edge shows one corner as
    // a point towards the speaker above.
    tail.localRotationZ = 45;
    UI::AddImage(tail, kPaper);
    // First among the bubble's children, so that the question is drawn over the tail and not under
    // it.
    tail.GetGameObject().SetSiblingIndex(0);
    Text& question = UI::AddText(UI::CreateFill(bubble.GetGameObject(), "Question", 40),
                                 "Trois chemins partent d'ici. Lequel mène à la fontaine ?", 56, TextAnchor::MiddleCenter, kInk);
    // A long question shrinks to fit the bubble, from 56 down to 30 at the least.
    question.bestFit = true;
    question.minSize = 30;
    // Each item ties an asset key to the component that shows it, so the three components have to
    // be made before this point.
    updater.items.push_back({std::string(kQuestionKey), question, 0});
    updater.items.push_back({std::string(kSpeakerKey), speaker, 0});
    updater.items.push_back({std::string(kPortraitKey), faceImage, 0});

    RectTransform& answers = Orvik::MiniGames::StretchAcross(UI::CreateRect(root, "Answers", {0.5f, 0}, {0, 520}, {1240, 640}), 80);
    // The buttons keep their own height of 180. Three of them with two gaps of 40 take 620 of the
    // container's 640, so a higher kMaxAnswers or taller buttons would need a taller container.
    answers.GetGameObject().AddComponentWith<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
        g.spacing = 40;
        g.childForceExpandHeight = false;
        g.childControlHeight = false;
        g.childAlignment = TextAnchor::UpperCenter;
    });
    game.AnswerButtonContainer = answers;
    // The game relies on what this returns: an Image on the button's own object, which it
    // recolours after an answer, and a child named "AnswerText" that carries the label. It
    // captures nothing, so it can still be called after BuildScene has returned.
    game.answerButtonTemplate = [](GameObject& parent, int index) -> Button& {
        RectTransform& rt = UI::CreateRect(parent, "Answer" + std::to_string(index), {0.5f, 0.5f}, {0, 0}, {1240, 180});
        Image& image = UI::Rounded(UI::AddImage(rt, Color::White()), 50);
        RectTransform& label = UI::CreateFill(rt.GetGameObject(), "AnswerText", 24);
        Text& text = UI::AddText(label, "", 52, TextAnchor::MiddleCenter, kInk);
        text.bestFit = true;
        text.minSize = 28;
        Button& b = rt.GetGameObject().AddComponentWith<Button>([&](Button& button) { button.targetGraphic = image; });
        // White is the resting colour that Rearm gives back after an attempt, so a new button and
        // a rearmed one look the same.
        image.color = Color::White();
        return b;
    };
    // The authored answers, kept when the scene record brings none.
    game.InitGameFromJson({{"Le chemin des saules", false}, {"Le chemin des tilleuls", true}, {"Le chemin des ronces", false}}, nullptr);

    Orvik::MiniGames::TemplateOptions t;
    t.tutorialText = std::string(kTutorialText);
    t.tutorialTextKey = std::string(kTutorialTextKey);
    t.landscape = options.landscape;
    // The template wires its parts to the finished game; its tutorial popup is then set to open as
    // soon as the scene awakes.
    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game, t);
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
}

}  // namespace Rovanter::DialogQuiz
