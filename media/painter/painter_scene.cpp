/*
 * Builds the painter's scene in code and wires it to the Painter component. The canvas and the
 * component come first, then the surface with its stamps, the palette and tools, the result panel,
 * and finally the shared scene template. Button listeners hold a Ref to the game and call its
 * methods, mostly only while the state is PLAY. Finishing opens the result panel, validating there
 * raises OnFinished, and that wins the game. One flag, wide, picks between two sets of positions
 * for the same objects.
 */
#include <array>

#include "engine/render/shapes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/factory.h"
#include "media/painter/painter_game.h"
#include "minigames/framework/camera_helpers.h"
#include "minigames/framework/drawn_pictures.h"
#include "minigames/framework/popup.h"
#include "minigames/framework/scene_template.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter::Painter {
namespace {
using namespace Engine;
using Orvik::Painter::Painter;

constexpr Color kWood = Color::Rgba8(122, 84, 54);
constexpr Color kPaper = Color::Rgba8(250, 246, 236);
// The first pot has the same colour as Painter's default brushColor, so the brush starts with a
// colour found in the palette. The portrait row below is spaced for eight pots.
constexpr std::array<Color, 8> kPots{Color::Rgba8(214, 60, 60),  Color::Rgba8(240, 150, 50), Color::Rgba8(245, 210, 60),
                                     Color::Rgba8(90, 170, 70),  Color::Rgba8(60, 140, 210), Color::Rgba8(130, 80, 180),
                                     Color::Rgba8(140, 90, 50),  Color::Rgba8(30, 30, 36)};

// The stamp's picture: a disc with the same soft edge the bake draws.
SpritePtr StampPicture() {
    constexpr int size = 64;
    return Orvik::MiniGames::Drawn::Picture(size, size, [](float x, float y) {
        // Distance is measured from the middle of the 64 by 64 picture, with radius 32. The disc
        // is white with coverage as alpha, leaving the colour to each stamp's image.
        const float cover = Orvik::Painter::StampCoverage(std::hypot(x - size / 2.0f, y - size / 2.0f), size / 2.0f);
        return Color{1, 1, 1, cover};
    });
}

Button& Tool(GameObject& parent, const char* name, const char* label, Vector2 anchor, Vector2 at, Vector2 size, Color colour) {
    return Orvik::Photomaton::RoundedAction(parent, name, label, anchor, at, size, colour, 36, 50);
}
}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    using Orvik::MiniGames::GameState;
    const bool wide = options.landscape;
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", wide ? Canvas::kLandscape : Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Background"), kWood);
    auto& game = root.AddComponent<Painter>();
    // The listeners below capture this Ref rather than the component itself and test it before
    // use, as they may be called when the game is gone.
    const Ref<Painter> g(game);
    // A starting picture only: Configure can put another in its place and reset the base.
    game.DefaultImage = Orvik::Painter::DrawnColouringPage(512);
    game.stampSprite = StampPicture();

    // The painting surface on its paper, the stamps over it inside its mask, the guide on top.
    const float side = wide ? 1120 : 1150;
    const Vector2 at = wide ? Vector2{-330, -70} : Vector2{0, 190};
    // The paper is 60 larger than the surface at the same centre, leaving a border of 30 on each
    // side.
    UI::Rounded(UI::AddImage(UI::CreateRect(root, "Paper", {0.5f, 0.5f}, at, {side + 60, side + 60}), kPaper), 30);
    RectTransform& surfaceRect = UI::CreateRect(root, "Surface", {0.5f, 0.5f}, at, {side, side});
    RawImage& surface = surfaceRect.GetGameObject().AddComponent<RawImage>();
    // Cuts off the part of a stamp that reaches past the edge of the surface, as DrawStamp does
    // when baking.
    surfaceRect.GetGameObject().AddComponent<Mask>();
    game.surface = surface;
    // The container fills the surface, so the position Paint works out in the surface's own
    // coordinates also serves for a stamp inside it.
    game.brushContainer = Ref<GameObject>(&UI::CreateFill(surfaceRect.GetGameObject(), "Stamps").GetGameObject());
    // Made after the stamp container and beside it, so the guide lies over the stamps and is not
    // destroyed with them by a bake.
    RectTransform& guide = UI::CreateRect(surfaceRect.GetGameObject(), "BrushGuide", {0.5f, 0.5f}, {0, 0}, {60, 60});
    UI::AddImage(guide, Color{0.1f, 0.1f, 0.1f, 0.55f}, Shapes::Disc(128, 8)).raycastTarget = false;
    game.BrushGuide = Ref<GameObject>(&guide.GetGameObject());

    // The palette and the tools.
    RectTransform& tools = UI::CreateRect(root, "Tools", wide ? Vector2{1, 0.5f} : Vector2{0.5f, 0}, wide ? Vector2{-330, -70} : Vector2{0, 330},
                                          wide ? Vector2{560, 1200} : Vector2{1270, 480});
    UI::Rounded(UI::AddImage(tools, Color{0, 0, 0, 0.22f}), 40);
    for (size_t i = 0; i < kPots.size(); ++i) {
        // Landscape has two columns and four rows, portrait a single row. Pot 5 sits at (130, 140)
        // in landscape and at (225, 120) in portrait, within the tools panel.
        const Vector2 potAt = wide ? Vector2{-130.0f + 260.0f * static_cast<float>(i % 2), 440.0f - 150.0f * static_cast<float>(i / 2)}
                                   : Vector2{-525.0f + 150.0f * static_cast<float>(i), 120};
        Button& pot = UI::CreateButton(tools.GetGameObject(), "Pot" + std::to_string(i), "", {0.5f, 0.5f}, potAt, {120, 120}, kPots[i]);
        pot.GetComponent<Image>()->sprite = Shapes::Disc(130);
        // The colour is read from the pot's image at the time of the click, so a pot recoloured
        // later gives its new colour.
        pot.onClick.AddConfiguredListener([g, p = Ref<Button>(pot)] {
            if (g && p && g->State() == GameState::PLAY) g->OnColorPotClicked(*p->GetComponent<Image>());
        });
        game.colorPots.emplace_back(&pot);
    }
    // In landscape the three tools are stacked 190 apart, at -200, -390 and -580; in portrait they
    // share one row at -110.
    const float toolsRow = wide ? -200 : -110;
    Button& brush = Tool(tools.GetGameObject(), "Brush", "", {0.5f, 0.5f}, wide ? Vector2{0, toolsRow} : Vector2{-415, toolsRow},
                         {360, 150}, Color::Rgba8(70, 70, 86));
    Orvik::Utility::FollowInterfaceText(brush, "painter-brush", "Pinceau");
    // Shows the current colour on the brush button; OnColorPotClicked recolours it through
    // BrushChangingColorPart. It starts from brushColor so that the two agree before any pot is
    // chosen.
    Image& tip = UI::AddImage(UI::CreateRect(brush.GetGameObject(), "Colour", {0, 0.5f}, {70, 0}, {80, 80}), game.brushColor, Shapes::Disc(80));
    // Lets a press on the tip reach the button beneath it.
    tip.raycastTarget = false;
    // Moves the label to the right to make room for the colour tip at the button's left.
    if (auto* label = brush.GetGameObject().Find("Text")) label->GetComponent<RectTransform>()->anchoredPosition.x += 50;
    game.BrushChangingColorPart = tip;
    game.Brush = Ref<GameObject>(&brush.GetGameObject());
    brush.onClick.AddConfiguredListener([g] {
        if (g && g->State() == GameState::PLAY) g->OnBrushClicked();
    });
    Button& eraser = Tool(tools.GetGameObject(), "Eraser", "", {0.5f, 0.5f}, wide ? Vector2{0, toolsRow - 190} : Vector2{-10, toolsRow},
                          {300, 150}, Color::Rgba8(236, 170, 190));
    Orvik::Utility::FollowInterfaceText(eraser, "painter-eraser", "Gomme");
    if (auto* t = eraser.GetGameObject().Find("Text")) t->GetComponent<Text>()->color = Color::Rgba8(60, 30, 40);
    game.Eraser = Ref<GameObject>(&eraser.GetGameObject());
    eraser.onClick.AddConfiguredListener([g] {
        if (g && g->State() == GameState::PLAY) g->OnEraserClicked();
    });
    Button& finish = Tool(tools.GetGameObject(), "Finish", "", {0.5f, 0.5f}, wide ? Vector2{0, toolsRow - 380} : Vector2{405, toolsRow},
                          {360, 150}, Color::Rgba8(60, 150, 90));
    Orvik::Utility::FollowInterfaceText(finish, "painter-finish", "Terminer");
    finish.onClick.AddConfiguredListener([g] {
        if (g && g->State() == GameState::PLAY) g->OnFinishPainting();
    });
    game.brushButton = brush;
    game.eraserButton = eraser;
    game.finishButton = finish;

    // The finished picture, with what to do with it.
    RectTransform& result = UI::CreateFill(root, "ResultPannel");
    UI::AddImage(result, Color{0.08f, 0.06f, 0.05f, 0.94f});
    game.ResultPannel = Ref<GameObject>(&result.GetGameObject());
    const float shown = wide ? 1000 : 1120;
    // The mat is 50 larger than the picture and shares its centre, which frames it with 25 on each
    // side.
    UI::AddImage(UI::CreateRect(result.GetGameObject(), "Mat", {0.5f, 0.5f}, {0, wide ? 100.0f : 160.0f}, {shown + 50, shown + 50}), kPaper);
    game.ResultImage = UI::CreateRect(result.GetGameObject(), "ResultImage", {0.5f, 0.5f}, {0, wide ? 100.0f : 160.0f}, {shown, shown})
                           .GetGameObject()
                           .AddComponent<RawImage>();
    const float row = wide ? 130 : 260;
    // The callbacks go in the order back, share, validate. Only validating asks for PLAY; going
    // back and sharing need just a live game.
    const Orvik::Photomaton::PictureActions actions =
        Orvik::Photomaton::BuildPictureActions(result.GetGameObject(), row, {"Back", "painter-retouch", "Retoucher", "Validate", "painter-validate", "Valider"}, kPaper, 36, 50,
                                               {[g] {
                                                    if (g) g->BackToPainting();
                                                },
                                                [g] {
                                                    if (g) g->OnSharePhoto();
                                                },
                                                [g] {
                                                    if (g && g->State() == GameState::PLAY) g->ValidatePainting();
                                                }});
    game.backButton = *actions.back;
    game.shareButton = *actions.share;
    game.validateButton = *actions.keep;
    game.savedMessage = *actions.savedMessage;
    // Must start hidden: IsShowingResult reads this object's active flag, and OnUpdate lays no
    // stamps while it is set.
    result.GetGameObject().SetActive(false);

    // ValidatePainting invokes this after saving. The state is tested again here because
    // OnFinished can also be raised by other callers.
    game.OnFinished.AddConfiguredListener([g] {
        if (g && g->State() == GameState::PLAY) g->WinGame();
    });
    auto parts = Orvik::MiniGames::BuildSceneTemplate(
        root, game, {std::string(Orvik::Painter::kTutorialText), std::string(Orvik::Painter::kTutorialTextKey), wide});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
}

}  // namespace Rovanter::Painter
