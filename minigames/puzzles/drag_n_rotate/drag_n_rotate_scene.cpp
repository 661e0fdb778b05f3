/*
 * Builds the playable scene in code: a canvas with a board, a layer for the pictures, the ring
 * that marks the selected one, two turn buttons and a gesture detector. One DragAndRotateGame on
 * the canvas root ties them together: buttons and gestures both feed it, and the shared scene
 * template is added last, once the game's fields are filled. The solver finds the two buttons by
 * the names given here, so renaming one makes it give up.
 */
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/framework/drawn_pictures.h"
#include "minigames/framework/scene_template.h"
#include "minigames/puzzles/drag_n_rotate/drag_n_rotate_game.h"
#include "ui/mobile_input_detector.h"

namespace Rovanter::DragNRotate {

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    using namespace Engine;
    using Orvik::MiniGames::DragAndRotateGame;
    using Orvik::MiniGames::TurnButton;
    const bool landscape = options.landscape;
    // Upright, the width is what must fit: phones are narrower than the reference.
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", landscape ? Canvas::kLandscape : Canvas::kPortrait, landscape ? 1.0f : 0.0f);
    GameObject& root = canvas.GetGameObject();
    // Decoration has raycastTarget off, so that touches go to the pictures and the buttons.
    UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(36, 40, 60)).raycastTarget = false;
    const Vector2 at = landscape ? Vector2{-180, -90} : Vector2{0, 160};
    const Vector2 size = landscape ? Vector2{1200, 1200} : Vector2{1300, 1300};
    // Created before the board so that it lies beneath it; the shift of 10 right and 14 down
    // leaves a thin edge in view.
    RectTransform& shadow = UI::CreateRect(root, "BoardShadow", {0.5f, 0.5f}, {at.x + 10, at.y - 14}, size);
    UI::Rounded(UI::AddImage(shadow, Color::Rgba8(0, 0, 0, 80)), 44).raycastTarget = false;
    RectTransform& board = UI::CreateRect(root, "Board", {0.5f, 0.5f}, at, size);
    UI::Rounded(UI::AddImage(board, Color::Rgba8(64, 60, 88)), 44).raycastTarget = false;
    auto& game = root.AddComponent<DragAndRotateGame>();
    game.GameImage = UI::CreateFill(board.GetGameObject(), "Pieces");
    // The ring around the selected picture, its notch showing the picture's angle.
    RectTransform& ring = UI::CreateRect(game.GameImage->GetGameObject(), "RotationIndicator", {0.5f, 0.5f}, {}, {400, 400});
    UI::AddImage(ring, Color::Rgba8(255, 214, 102, 200), Shapes::Disc(256, 10)).raycastTarget = false;
    // Parented to the ring and anchored to the middle of its top edge, the notch goes round as the
    // ring turns.
    RectTransform& notch = UI::CreateRect(ring.GetGameObject(), "Notch", {0.5f, 1}, {0, 0}, {44, 44});
    UI::AddImage(notch, Color::Rgba8(255, 214, 102), Shapes::Disc(64)).raycastTarget = false;
    ring.GetGameObject().SetActive(false);
    game.RotationIndicator = ring;
    // Without a scene record: three tiles to turn upright where they lie.
    for (int i = 0; i < 3; ++i) {
        Orvik::MiniGames::DragNRotateItemInfo info;
        info.Sprite = Orvik::MiniGames::Drawn::Tile(Color::Rgba8(80 + 60 * i, 140, 200 - 50 * i), 4);
        info.RotationTolenrance = kDefaultTolerance;
        // On a board 1200 wide the tiles sit at -360, 0 and 360 and measure 288, which leaves 72
        // between neighbours.
        info.DropZone = {(static_cast<float>(i) - 1) * size.x * 0.3f, 0};
        info.ItemSize = {size.x * 0.24f, size.x * 0.24f};
        game.DragNRotateItemsData.push_back(info);
    }
    // The turn buttons: held, they turn the selected picture.
    const Vector2 leftAt = landscape ? Vector2{700, 180} : Vector2{-330, -760};
    const Vector2 rightAt = landscape ? Vector2{700, -280} : Vector2{330, -760};
    // A direction of 1 goes with a growing angle and -1 with a shrinking one: the solver holds
    // TurnLeft while the angle must still increase.
    for (auto [name, label, direction, place] : {std::tuple{"TurnLeft", "\u21BA", 1.0f, leftAt}, std::tuple{"TurnRight", "\u21BB", -1.0f, rightAt}}) {
        Button& b = UI::CreateButton(root, name, label, {0.5f, 0.5f}, place, {380, 300}, Color::Rgba8(90, 120, 190));
        UI::Rounded(*b.GetComponent<Image>(), 48);
        if (auto* text = b.GetGameObject().GetComponentInChildren<Text>()) text->fontSize = 170;
        auto& turn = b.GetGameObject().AddComponent<TurnButton>();
        turn.game = game;
        turn.direction = direction;
    }
    // Two fingers (or a right drag on the desktop) turn the selected picture too.
    auto& gestures = root.AddComponent<Orvik::Utility::MobileInputDetector>();
    // The listener keeps a Ref and tests it at each turn, so an empty one is skipped.
    gestures.OnTurn.AddConfiguredListener([g = Ref<DragAndRotateGame>(game)](float degrees) {
        if (g) g->OnTurn(degrees);
    });
    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game, {std::string(kTutorialText), std::string(kTutorialTextKey), landscape});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
}

}  // namespace Rovanter::DragNRotate
