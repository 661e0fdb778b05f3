// The question's three layouts (text, sound, both) or the code picture at the top, the answer
// field with its validate button, and the on-screen keyboard that rises when the field is touched.
#include <cmath>

#include "configuration/scenario_updater.h"
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/stretch.h"
#include "minigames/puzzles/encode_answer/answer_game.h"
#include "minigames/puzzles/encode_answer/on_screen_keyboard.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter::EncodeAnswer {
namespace {
using namespace Engine;
using Orvik::MiniGames::AnswerGame;
using Orvik::MiniGames::QuestionBlock;
constexpr Color kInk = Color::Rgba8(36, 40, 52);
constexpr Color kPaper = Color::Rgba8(246, 242, 232);
constexpr Color kAccent = Color::Rgba8(230, 120, 60);

// The sound button's two pictures, drawn in code: a triangle to play, two bars to pause.
SpritePtr Symbol(bool play) {
    // Both shapes are symmetric about the middle height, so the order of the texture's rows does
    // not matter.
    constexpr int n = 128;
    auto texture = std::make_shared<Texture>(n, n);
    auto px = texture->MutablePixels();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float fx = (static_cast<float>(x) + 0.5f) / n, fy = (static_cast<float>(y) + 0.5f) / n;
            bool inside;
            // The triangle is widest at fx 0.3, where it reaches almost 0.3 above and below the
            // middle, and narrows to a point at 0.8; at 0.55 the reach is 0.15.
            if (play) inside = fx > 0.3f && fx < 0.8f && std::abs(fy - 0.5f) < (0.8f - fx) * 0.6f;
            else inside = fy > 0.25f && fy < 0.75f && ((fx > 0.3f && fx < 0.44f) || (fx > 0.56f && fx < 0.7f));
            // Four bytes per pixel, row by row: x 2, y 1 starts at (128 + 2) * 4 = 520.
            const size_t i = (static_cast<size_t>(y) * n + static_cast<size_t>(x)) * 4;
            // Colour is white everywhere and alpha alone draws the shape, so smoothing at the
            // edges does not mix in a dark colour.
            px[i] = px[i + 1] = px[i + 2] = 255;
            px[i + 3] = inside ? 255 : 0;
        }
    return Sprite::FromTexture(texture);
}

// Builds one question layout and returns the references the game needs to fill and show it. Parts
// that the layout lacks stay empty in the result, and the game tests for them before use.
QuestionBlock Block(GameObject& parent, const char* name, bool text, bool sound, AnswerGame& game, Vector2 size) {
    QuestionBlock b;
    RectTransform& panel = UI::CreateRect(parent, name, {0.5f, 0.5f}, {0, 0}, size);
    if (text) Orvik::MiniGames::StretchAcross(panel, 0);
    UI::Rounded(UI::AddImage(panel, kPaper), 50);
    b.Panel = panel.GetGameObject();
    // Room kept at the left for the sound button: 240 wide and centred at 40 + 150 = 190, it spans
    // 70 to 310, and the text begins at 330.
    const float soundWidth = sound ? 300.f : 0.f;
    if (text) {
        ScrollRect& scroll = UI::CreateScrollView(panel.GetGameObject(), "Scroll", {0.5f, 0.5f}, {0, 0}, {100, 100});
        scroll.GetComponent<Image>()->color = Color::Clear();
        auto* scrollRect = scroll.GetComponent<RectTransform>();
        scrollRect->Stretch();
        // Offsets are measured from the anchors, so the area is stretched first; the 100 by 100 it
        // was created with does not last.
        scrollRect->SetOffsets({30 + soundWidth, 30}, {-30, -30});
        // Hung from the top of the scrolled content with no height of its own; the fitter below
        // gives it the height its text needs, so a long question can scroll.
        RectTransform& line = UI::CreateRect(scroll.content->GetGameObject(), "Question", {0.5f, 1}, {0, 0}, {100, 0});
        Text& t = UI::AddText(line, "", 56, TextAnchor::MiddleCenter, kInk);
        line.GetGameObject().AddComponentWith<ContentSizeFitter>([](ContentSizeFitter& f) { f.verticalFit = ContentSizeFitter::FitMode::PreferredSize; });
        b.Question = t;
        b.QuestionScrollView = scroll;
    }
    if (sound) {
        Button& button = UI::CreateButton(panel.GetGameObject(), "Sound", "", {text ? 0.f : 0.5f, 0.5f},
                                          {text ? 40 + soundWidth / 2 : 0.f, 0}, {240, 240}, kAccent);
        Image& disc = *button.GetComponent<Image>();
        disc.sprite = Shapes::Disc(240);
        RectTransform& icon = UI::CreateFill(button.GetGameObject(), "Icon", 40);
        Image& symbol = UI::AddImage(icon, Color::White(), Symbol(true));
        // The icon lies over the button and must not take the press meant for it.
        symbol.raycastTarget = false;
        button.onClick.AddConfiguredListener([g = Ref<AnswerGame>(game)] {
            if (g) g->PlaySound();
        });
        // This is the icon, not the button's disc, so switching between play and pause changes the
        // symbol and leaves the disc alone.
        b.SoundBoutton = symbol;
    }
    // Blocks start hidden; SetGameContent shows the one it picks.
    panel.GetGameObject().SetActive(false);
    return b;
}
}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", options.landscape ? Canvas::kLandscape : Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(40, 64, 78));
    auto& updater = root.AddComponent<ScenarioUpdater>();
    auto& game = root.AddComponent<AnswerGame>();
    // The configuration reaches the game through the updater.
    updater.game = game;
    const bool code = options.type == kCodeType;

    RectTransform& top = Orvik::MiniGames::StretchAcross(UI::CreateRect(root, "Question", {0.5f, 1}, {0, -640}, {1400, 840}), 40);
    const Vector2 blockSize{1400, 760};
    // The three layouts share the same area, which works because SetGameContent hides them all
    // before showing one.
    game.OnlyQuestionBlock = Block(top.GetGameObject(), "OnlyQuestion", true, false, game, blockSize);
    game.OnlySoundBlock = Block(top.GetGameObject(), "OnlySound", false, true, game, {700, 420});
    game.QuestionSoundBlock = Block(top.GetGameObject(), "QuestionSound", true, true, game, blockSize);
    // Never shown in this scene: it carries the pause symbol, which SetGameContent copies into
    // PauseSprite.
    RectTransform& pause = UI::CreateRect(root, "PauseButtonImage", {0, 0}, {0, -500}, {10, 10});
    game.PauseButtonImage = UI::AddImage(pause, Color::White(), Symbol(false));
    pause.GetGameObject().SetActive(false);
    game.AudioSource = root.AddComponent<AudioSource>();

    RectTransform& codeRect = Orvik::MiniGames::StretchAcross(UI::CreateRect(top.GetGameObject(), "CodeImage", {0.5f, 0.5f}, {0, 0}, {1400, 820}), 0);
    game.CodeImage = UI::AddImage(codeRect, Color::White());
    game.CodeImage->preserveAspect = true;
    codeRect.GetGameObject().SetActive(false);

    // The field and its button; the keyboard rises under them once the field is touched.
    RectTransform& fieldRect = UI::CreateRect(root, "AnswerField", {0.5f, 0}, {0, 880}, {1000, 160});
    fieldRect.anchorMin.x = 0;
    fieldRect.anchorMax.x = 1;
    // The field spans the canvas less 480: a margin of 40 on both sides, the 380 of the button and
    // a gap of 20. On a canvas 1440 wide it runs from 40 to 1000 and the button from 1020 to 1400.
    fieldRect.sizeDelta.x = -(40 + 40 + 20 + 380);
    // Moves the centre left by half of what the button and the gap take, so that the left margin
    // stays 40.
    fieldRect.anchoredPosition.x = -(380 + 20) / 2.f;
    UI::Rounded(UI::AddImage(fieldRect, Color::White()), 40);
    RectTransform& placeholderRect = UI::CreateFill(fieldRect.GetGameObject(), "Placeholder", 40);
    Text& placeholder = Orvik::Utility::FollowInterfaceText(UI::AddText(placeholderRect, "", 50, TextAnchor::MiddleLeft, Color::Rgba8(140, 140, 150)), "answer-placeholder",
                                                             "Touchez ici pour répondre…");
    placeholder.fontStyle = FontStyle::Italic;
    Text& typed = UI::AddText(UI::CreateFill(fieldRect.GetGameObject(), "Text", 40), "", 60, TextAnchor::MiddleLeft, kInk);
    typed.wrap = false;
    auto& field = fieldRect.GetGameObject().AddComponentWith<InputField>([&](InputField& f) {
        f.textComponent = typed;
        f.placeholder = placeholder;
        f.characterLimit = 80;
    });
    game.AnswerField = field;
    // Placed from the right edge: a margin of 40 plus half the button's width of 380.
    Button& validate = Orvik::Utility::FollowInterfaceText(UI::CreateButton(root, "Validate", "", {1, 0}, {-40 - 190, 880}, {380, 160}, Color::Rgba8(60, 150, 90)),
                                                           "answer-validate", "Valider");
    UI::Rounded(*validate.GetComponent<Image>(), 50);
    validate.onClick.AddConfiguredListener([g = Ref<AnswerGame>(game)] {
        if (g) g->CheckAnswer();
    });
    game.validateButton = validate;
    // The keyboard reports each key as a string; the backspace one is a command and is kept out of
    // the text.
    OnScreenKeyboard& keyboard = BuildKeyboard(root, {1480, 760}, [g = Ref<AnswerGame>(game)](const std::string& key) {
        if (!g) return;
        if (key == OnScreenKeyboard::kBackspace) g->Backspace();
        else g->Type(key);
    });
    game.keyboard = keyboard.GetGameObject();
    // Hidden until the game's OnUpdate finds the field focused during play.
    keyboard.GetGameObject().SetActive(false);

    // The authored question, kept when the scene record brings none.
    if (code) {
        // The configuration looks this object up by its name to hide it, and as a child of the
        // code picture it is shown and hidden with it.
        RectTransform& caption = UI::CreateFill(codeRect.GetGameObject(), "Caption");
        UI::AddText(caption, "3 × 4 = ?", 220, TextAnchor::MiddleCenter, Color::Rgba8(250, 230, 160)).fontStyle = FontStyle::Bold;
        // Called after the widgets are assigned, since the game silently skips those it does not
        // have. The answer may be typed in figures or as a word.
        game.SetGameContent(false, false, {"12", "douze"}, "", nullptr, true, nullptr);
    } else {
        // Accents do not count here, so "echo" is accepted too. With text and no sound, the
        // text-only layout is shown.
        game.SetGameContent(false, false, {"écho"},
                            "Je réponds sans qu'on me parle, je répète sans comprendre. Qui suis-je ?", nullptr, false, nullptr);
    }

    Orvik::MiniGames::TemplateOptions t;
    t.tutorialText = std::string(code ? kCodeTutorialText : kTutorialText);
    t.tutorialTextKey = std::string(code ? kCodeTutorialTextKey : kTutorialTextKey);
    t.landscape = options.landscape;
    // The template receives the finished game and returns the popups, hence the tutorial setting
    // after it.
    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game, t);
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
}

}  // namespace Rovanter::EncodeAnswer
