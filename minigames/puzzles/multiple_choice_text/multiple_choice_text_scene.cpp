// The question page (narration above a column of answers) and the two reaction pages, each with
// its picture, its text and the control that goes on or back.
#include "configuration/scenario_updater.h"
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/stretch.h"
#include "minigames/framework/touch_feedback.h"
#include "minigames/puzzles/multiple_choice_text/multiple_choice_text_game.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter::MultipleChoice {
namespace {
using namespace Engine;
constexpr Color kInk = Color::Rgba8(40, 34, 30);
constexpr Color kPaper = Color::Rgba8(248, 242, 228);

// The title and the button are the interface's own words, by key with their built-in French.
MCT_ReactionPage& ReactionPage(GameObject& root, const char* name, std::pair<const char*, const char*> title, Color accent,
                               std::pair<const char*, const char*> control, const GameSceneOptions& options) {
    // The margins set just below are 60 at the left, bottom and right and 240 at the top. The
    // question page uses the same ones, so swapping pages keeps the same frame.
    RectTransform& page = UI::CreateFill(root, name, 60);
    page.SetOffsets({60, 60}, {-60, -240});
    UI::Rounded(UI::AddImage(page, kPaper), 60);
    GameObject& o = page.GetGameObject();
    auto& reaction = o.AddComponent<MCT_ReactionPage>();
    // The page is stacked by hand from its top: the banner is centred at -90 with height 120, so
    // it ends 150 down and leaves 50 before the picture at 200.
    RectTransform& banner = UI::CreateRect(o, "Title", {0.5f, 1}, {0, -90}, {900, 120});
    UI::Rounded(UI::AddImage(banner, accent), 60);
    Text& titleText = Orvik::Utility::FollowInterfaceText(UI::AddText(UI::CreateFill(banner.GetGameObject(), "Text"), "", 64, TextAnchor::MiddleCenter, Color::White()),
                                                          title.first, title.second);
    titleText.fontStyle = FontStyle::Bold;
    const Vector2 pictureSize = options.landscape ? Vector2{900, 700} : Vector2{1100, 820};
    // Half the height is subtracted so that the top edge stays 200 below the page's top for either
    // size: the centre is at -610 for the 820 portrait height and at -550 for the 700 landscape
    // height.
    RectTransform& picture = UI::CreateRect(o, "ReactionImage", {0.5f, 1}, {0, -200 - pictureSize.y / 2}, pictureSize);
    Orvik::MiniGames::StretchAcross(picture, 50);
    reaction.ReactionImage = UI::AddImage(picture);
    // Reaction pictures may have other proportions than this box; they are fitted into it without
    // distortion.
    reaction.ReactionImage->preserveAspect = true;
    // Measured from the bottom, the text covers 270 to 690 and the button below it covers 75 to
    // 245. Raising either height needs the other's offset checked.
    RectTransform& text = Orvik::MiniGames::StretchAcross(UI::CreateRect(o, "ReactionText", {0.5f, 0}, {0, 480}, {1200, 420}), 50);
    reaction.ReactionText = UI::AddText(text, "", 50, TextAnchor::MiddleCenter, kInk);
    // A long reaction shrinks from 50 towards 28 instead of spilling over the button.
    reaction.ReactionText->bestFit = true;
    reaction.ReactionText->minSize = 28;
    Button& button = Orvik::Utility::FollowInterfaceText(UI::CreateButton(o, "Control", "", {0.5f, 0}, {0, 160}, {620, 170}, accent), control.first, control.second);
    UI::Rounded(*button.GetComponent<Image>(), 60);
    // Kept on the page because the two pages share this builder but not their click handler;
    // BuildScene attaches that afterwards.
    reaction.control = button;
    // The page starts hidden and DisplayReaction turns it on, so only the question page shows at
    // first.
    o.SetActive(false);
    return reaction;
}
}  // namespace

// Builds the canvas, the controller and its three pages, then fills the controller with authored
// content. Nothing here creates the answer buttons: the controller does that in Init, from the
// layout, the template and the list set below, so all three must be in place before it starts.
void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", options.landscape ? Canvas::kLandscape : Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(70, 56, 84));
    auto& updater = root.AddComponent<ScenarioUpdater>();
    auto& game = root.AddComponent<MultipleChoiceTextController>();
    updater.game = game;

    RectTransform& question = UI::CreateFill(root, "QuestionPage");
    question.SetOffsets({60, 60}, {-60, -240});
    game.QuestionPage = question.GetGameObject();
    // The block spans 20 to 640 below the page's top; the answers are anchored to the bottom
    // instead, so the gap between them varies with the page's height.
    RectTransform& narration =
        Orvik::MiniGames::StretchAcross(UI::CreateRect(question.GetGameObject(), "Narration", {0.5f, 1}, {0, -330}, {1300, 620}), 0);
    UI::Rounded(UI::AddImage(narration, kPaper), 60);
    game.NarrationBlock = narration.GetGameObject();
    // Left empty here because Init copies NarrationText into it, whether that is the authored text
    // or a replacement.
    Text& narrationText = UI::AddText(UI::CreateFill(narration.GetGameObject(), "Text", 50), "", 54, TextAnchor::MiddleCenter, kInk);
    narrationText.bestFit = true;
    narrationText.minSize = 28;
    game.NarrationTextComponent = narrationText;
    game.NarrationText =
        "Au fond de la bibliothèque, un vieux coffre est fermé par trois serrures. Un parchemin dit : « Seule la clé de "
        "celui qui écrit sans parler ouvrira ». Quelle clé prenez-vous ?";

    // The column is 900 high. Buttons are 170 high with 36 between them, so three take 582 and
    // four take 788, while five would need 994.
    RectTransform& answers =
        Orvik::MiniGames::StretchAcross(UI::CreateRect(question.GetGameObject(), "Answers", {0.5f, 0}, {0, 560}, {1240, 900}), 30);
    answers.GetGameObject().AddComponentWith<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
        g.spacing = 36;
        // With neither forced expansion nor height control, the buttons keep their own 170 height
        // and gather at the top of the column rather than stretching to fill it.
        g.childForceExpandHeight = false;
        g.childControlHeight = false;
        g.childAlignment = TextAnchor::UpperCenter;
    });
    game.InteractionButtonLayout = answers;
    // Init calls this once for each answer, with the layout's object as parent. The index only
    // serves the object's name; the click handler and the final text are added by Init.
    game.answerButtonTemplate = [](GameObject& parent, int index) -> MCT_InterractionButton& {
        Button& b = UI::CreateButton(parent, "Answer" + std::to_string(index), "", {0.5f, 0.5f}, {0, 0}, {1240, 170},
                                     Color::Rgba8(250, 214, 120), kInk);
        UI::Rounded(*b.GetComponent<Image>(), 50);
        auto& answer = b.GetGameObject().AddComponent<MCT_InterractionButton>();
        answer.InterractionButton = b;
        // This relies on the button factory placing a Text under the button, since the label is
        // used straight away without a test.
        answer.InterractionText = b.GetGameObject().GetComponentInChildren<Text>();
        answer.InterractionText->fontSize = 52;
        answer.InterractionText->bestFit = true;
        answer.InterractionText->minSize = 28;
        return answer;
    };

    // Both pages come from one builder and differ in name, words and accent colour. The name has
    // no part in the choice between them: Choose goes by the two references assigned below.
    auto& right = ReactionPage(root, "CorrectInteractionPage", {"choice-right", "Bien vu !"}, Color::Rgba8(70, 160, 90), {"choice-continue", "Continuer"}, options);
    auto& wrong = ReactionPage(root, "IncorrectInteractionPage", {"choice-wrong", "Raté…"}, Color::Rgba8(200, 80, 70), {"choice-retry", "Réessayer"}, options);
    // The handlers hold a handle to the controller and do nothing once it is gone.
    right.control->onClick.AddConfiguredListener([g = Ref<MultipleChoiceTextController>(game)] {
        if (g) g->ContinueAfterRightAnswer();
    });
    wrong.control->onClick.AddConfiguredListener([g = Ref<MultipleChoiceTextController>(game)] {
        if (g) g->RetryAfterWrongAnswer();
    });
    game.CorrectInteractionPage = right;
    game.IncorrectInteractionPage = wrong;

    // The authored answers, built on the first frame unless a scene record replaces them.
    game.TestWithoutJson = true;
    // The pictures are shared sprites: both wrong answers below point to the same disc.
    const auto plume = Orvik::MiniGames::TintedDisc(300, Color::Rgba8(90, 140, 200));
    const auto cross = Orvik::MiniGames::TintedDisc(300, Color::Rgba8(200, 90, 80), 60);
    game.ListOfInterraction = {
        {false, cross, "La clé du forgeron", "La clé tourne à vide : le forgeron parle fort et n'écrit guère."},
        {true, plume, "La clé du copiste", "Le copiste écrit en silence toute la journée : la serrure cède."},
        {false, cross, "La clé du crieur", "Le crieur ne sait que parler : la clé refuse d'entrer."},
    };

    // The tutorial strings are views over constants, so they are copied into strings the options
    // own.
    Orvik::MiniGames::TemplateOptions t;
    t.tutorialText = std::string(kTutorialText);
    t.tutorialTextKey = std::string(kTutorialTextKey);
    t.landscape = options.landscape;
    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game, t);
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
}

}  // namespace Rovanter::MultipleChoice
