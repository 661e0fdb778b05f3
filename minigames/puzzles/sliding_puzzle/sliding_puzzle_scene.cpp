/*
 * Builds the scene of the sliding puzzle and connects its objects to the game component.
 * BuildScene lays out the title, the small model picture and the framed grid, then adds an
 * inactive template tile and an inactive overlay that the game copies or shows later. The model's
 * image is also the game's BaseImage, so the hint on screen and the picture that gets cut are the
 * same. The shared scene template is added last, when the game's references are set.
 */
#include <cmath>

#include "engine/ui/factory.h"
#include "minigames/framework/drawn_pictures.h"
#include "minigames/framework/scene_template.h"
#include "minigames/puzzles/sliding_puzzle/sliding_puzzle_game.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter::Sliding {
namespace {
using namespace Engine;
using Orvik::MiniGames::SlidingPuzzle;
using Orvik::MiniGames::SlidingPuzzleFrame;

constexpr Color kBack = Color::Rgba8(58, 46, 40);
constexpr Color kLabel = Color::Rgba8(246, 236, 214);

// The authored picture: a sunset over hills, distinct in every part so that each tile can be placed.
SpritePtr AuthoredPicture() {
    using namespace Orvik::MiniGames::Drawn;
    // Painted back to front, each layer covering the one before: sky, sun, far hills, near hills,
    // trunk, crown. The far edge runs between y 340 and 420 and the near one between 440 and 500,
    // so the two do not cross. The crown, of radius 60 around y 320, hides the trunk's upper end
    // at 330.
    return Picture(600, 600, [](float x, float y) {
        const float v = y / 600;
        Color c{0.25f + 0.7f * (1 - v), 0.3f + 0.45f * (1 - v), 0.55f + 0.2f * v, 1};
        c = Over(c, Color::Rgba8(255, 214, 90), Cover(std::hypot(x - 420, y - 250) - 80));
        const float far = 380 + 40 * std::sin(x / 70.0f);
        if (y > far) c = Color::Rgba8(92, 70, 120);
        const float near = 470 + 30 * std::sin(x / 45.0f + 1.5f);
        if (y > near) c = Color::Rgba8(46, 92, 70);
        c = Over(c, Color::Rgba8(40, 30, 30), Cover(std::abs(x - 150) - 8) * (y > 330 && y < 480 ? 1.0f : 0.0f));
        c = Over(c, Color::Rgba8(60, 130, 70), Cover(std::hypot(x - 150, y - 320) - 60));
        return c;
    });
}
}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Back"), kBack);
    RectTransform& titleRect = UI::CreateRect(root, "Title", {0.5f, 1}, {0, -330}, {0, 120});
    titleRect.SetAnchors({0, 1}, {1, 1});
    // Stretches with the screen's width but stops 360 short of the right edge, leaving that corner
    // to the model.
    titleRect.SetOffsets({60, -390}, {-360, -270});
    Text& title = Orvik::Utility::FollowInterfaceText(UI::AddText(titleRect, "", 58, TextAnchor::MiddleLeft, kLabel), "sliding-title", "Remettez la photo en ordre");
    title.bestFit = true;
    // The picture to rebuild, small, as a model.
    RectTransform& modelRect = UI::CreateRect(root, "Model", {1, 1}, {-190, -360}, {260, 260});
    Image& model = UI::AddImage(modelRect);
    model.preserveAspect = true;
    model.raycastTarget = false;

    // This size holds only until the first deal, when CreateFrames sets the picture's size plus
    // 36: a board 600 wide gets a surround of 636.
    RectTransform& boardFrame = UI::CreateRect(root, "BoardFrame", {0.5f, 1}, {0, -520 - 650}, {1340, 1340});
    UI::Rounded(UI::AddImage(boardFrame, Color::Rgba8(30, 24, 22)), 24);
    RectTransform& gridRect = UI::CreateRect(boardFrame.GetGameObject(), "Board", {0.5f, 0.5f}, {0, 0}, {1300, 1300});
    auto& grid = gridRect.GetGameObject().AddComponent<GridLayoutGroup>();
    grid.childAlignment = TextAnchor::UpperLeft;

    auto& game = root.AddComponent<SlidingPuzzle>();
    game.BaseImage = model;
    game.puzzleGrid = grid;
    game.title = title;
    game.boardRoom = {1300, 1300};
    game.boardFrame = boardFrame;
    game.preferedSideSize = SlidingPuzzle::Side::WIDTH;

    RectTransform& tileRect = UI::CreateRect(root, "TileTemplate", {0.5f, 0.5f}, {0, 0}, {100, 100});
    Image& tileImage = UI::AddImage(tileRect);
    auto& tileCollider = tileRect.GetGameObject().AddComponent<Collider2D>();
    auto& tile = tileRect.GetGameObject().AddComponent<SlidingPuzzleFrame>();
    tile.Collider = tileCollider;
    tile.LinkedImage = tileImage;
    tile.rectTransform = tileRect;
    tile.dragSize = 1.12f;
    // The edge is a child of the template, so every tile copied from it has one. It takes no
    // raycasts, leaving the pointer to the tile's own image.
    Image& edge = UI::Rounded(UI::AddImage(UI::CreateFill(tileRect.GetGameObject(), "Edge"), Color::Rgba8(255, 255, 255, 40)), 6);
    edge.raycastTarget = false;
    edge.type = Image::Type::Sliced;
    tileRect.GetGameObject().SetActive(false);
    game.tileTemplate = tile;

    RectTransform& overlayRect = UI::CreateRect(root, "Overlay", {0.5f, 0.5f}, {0, 0}, {100, 100});
    // Image, collider and rect must sit on one object, because the game reaches the image and the
    // rect through the collider's GetComponent.
    Image& overlayImage = UI::AddImage(overlayRect);
    // The copy lies under the finger during a drag and must not catch the pointer itself.
    overlayImage.raycastTarget = false;
    auto& overlay = overlayRect.GetGameObject().AddComponent<Collider2D>();
    overlay.isTrigger = true;
    overlayRect.GetGameObject().SetActive(false);
    game.frameOverlayCollider = overlay;

    // The picture has to be in the model before the game deals, as SetContent takes it from there.
    model.sprite = AuthoredPicture();
    game.rows = 3;
    game.columns = 3;

    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game, {std::string(kTutorialText), std::string(kTutorialTextKey), options.landscape});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
}

}  // namespace Rovanter::Sliding
