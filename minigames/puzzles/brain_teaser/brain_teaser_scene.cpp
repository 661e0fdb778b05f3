// The wine merchant's cellar: a stone floor in a timber frame, crates as blocks, the red cart to
// get out, and the cellar door as the gap in the frame, with its lane and exit zone beyond.
#include "engine/core/log.h"
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/framework/scene_template.h"
#include "minigames/puzzles/brain_teaser/brain_teaser_game.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter::BrainTeaser {
namespace {
using namespace Engine;
using Orvik::MiniGames::EndPosition;
using Orvik::MiniGames::MovableItem;
using Orvik::MiniGames::MovePuzzleGame;

constexpr float kHalf = MovePuzzleGame::kBoard / 2;
constexpr float kFrame = 40;  // the frame's thickness
constexpr float kLane = 150;  // how far the lane beyond the door reaches
constexpr Color kTimber = Color::Rgba8(92, 60, 38);
constexpr Color kStone = Color::Rgba8(168, 160, 146);
constexpr Color kCrate = Color::Rgba8(196, 146, 84);

// A wall: a standalone collider is a static body.
RectTransform& Wall(GameObject& board, Vector2 centre, Vector2 size) {
    RectTransform& wall = UI::CreateRect(board, "Wall", {0.5f, 0.5f}, centre, size);
    UI::AddImage(wall, kTimber).raycastTarget = false;
    wall.GetGameObject().tag = "Wall";
    wall.GetGameObject().AddComponent<Collider2D>();
    return wall;
}

// Along the exit's side: +1 or -1 outward, and whether the side is left/right.
struct Outward {
    Vector2 normal;
    bool sideways;
};
Outward OutwardOf(Side side) {
    switch (side) {
        case Side::Left: return {{-1, 0}, true};
        case Side::Right: return {{1, 0}, true};
        case Side::Top: return {{0, 1}, false};
        case Side::Bottom: return {{0, -1}, false};
    }
    return {{1, 0}, true};
}

// The frame with its door: each side a wall, the exit's side in two pieces around the gap, and
// the lane beyond it closed at its end, with the exit zone inside.
void BuildFrame(MovePuzzleGame& game, GameObject& board, const std::optional<Exit>& exit, Vector2 cell) {
    const float outer = kHalf + kFrame / 2, span = MovePuzzleGame::kBoard + 2 * kFrame;
    const Side sides[] = {Side::Left, Side::Right, Side::Top, Side::Bottom};
    for (Side side : sides) {
        const Outward o = OutwardOf(side);
        const Vector2 centre = o.normal * outer;
        if (!exit || exit->side != side) {
            Wall(board, centre, o.sideways ? Vector2{kFrame, span} : Vector2{span, kFrame});
            continue;
        }
        // The gap: the exit's cell along this side, in board units from its low end.
        const float step = o.sideways ? cell.y : cell.x;
        const float low = o.sideways ? kHalf - static_cast<float>(exit->index + 1) * step : -kHalf + static_cast<float>(exit->index) * step;
        const float high = low + step;
        const float start = -kHalf - kFrame;
        const float end = kHalf + kFrame;
        auto piece = [&](float a, float b) {
            if (b - a <= 0.5f) return;
            const float mid = (a + b) / 2, len = b - a;
            Wall(board, o.sideways ? Vector2{centre.x, mid} : Vector2{mid, centre.y},
                 o.sideways ? Vector2{kFrame, len} : Vector2{len, kFrame});
        };
        piece(start, low);
        piece(high, end);
        // The lane: its floor, two walls and an end, with the exit zone over its floor.
        const float laneMid = kHalf + kFrame + kLane / 2, across = (low + high) / 2;
        auto at = [&](float along, float off) { return o.sideways ? Vector2{o.normal.x * along, off} : Vector2{off, o.normal.y * along}; };
        auto sized = [&](float along, float off) { return o.sideways ? Vector2{along, off} : Vector2{off, along}; };
        RectTransform& floor = UI::CreateRect(board, "Lane", {0.5f, 0.5f}, at(kHalf + (kFrame + kLane) / 2, across), sized(kFrame + kLane, step));
        UI::AddImage(floor, Color::Rgba8(226, 204, 150)).raycastTarget = false;
        Wall(board, at(laneMid, low - kFrame / 2), sized(kLane, kFrame));
        Wall(board, at(laneMid, high + kFrame / 2), sized(kLane, kFrame));
        Wall(board, at(kHalf + kFrame + kLane + kFrame / 2, across), sized(kFrame, step + 2 * kFrame));
        RectTransform& zone = UI::CreateRect(board, "Exit", {0.5f, 0.5f}, at(kHalf + kFrame + 10 + (kLane - 10) / 2, across),
                                             sized(kLane - 10, step * 0.9f));
        // An arrow out of the door: a square of its own, turned to point away from the board.
        RectTransform& arrow = UI::CreateRect(zone.GetGameObject(), "Arrow", {0.5f, 0.5f}, {0, 0}, {120, 120});
        arrow.localRotationZ = side == Side::Left ? 180.0f : side == Side::Top ? 90.0f : side == Side::Bottom ? -90.0f : 0.0f;
        Text& sign = UI::AddText(arrow, "➜", 90, TextAnchor::MiddleCenter, Color::Rgba8(150, 100, 50));
        sign.fontStyle = FontStyle::Bold;
        sign.raycastTarget = false;
        zone.GetGameObject().AddComponentWith<Collider2D>([](Collider2D& c) { c.isTrigger = true; });
        auto& endPosition = zone.GetGameObject().AddComponentWith<EndPosition>([&](EndPosition& e) {
            e.linkedGame = game;
            e.positionTag = std::string(kTargetTag);
        });
        game.exit = endPosition;
    }
}

// The crate every block is a copy of: timber edge, lighter boards, a darker band across.
GameObject& BrickTemplate(GameObject& root) {
    RectTransform& brick = UI::CreateRect(root, "BrickTemplate", {0.5f, 0.5f}, {0, 0}, {200, 200});
    GameObject& o = brick.GetGameObject();
    o.SetActive(false);
    UI::Rounded(UI::AddImage(brick, kCrate), 22);
    UI::Rounded(UI::AddImage(UI::CreateFill(o, "Boards", 16), Color::Rgba8(255, 255, 255, 60)), 14).raycastTarget = false;
    RectTransform& band = UI::CreateFill(o, "Band", 16);
    band.anchorMin = {0, 0.42f};
    band.anchorMax = {1, 0.58f};
    band.SetOffsets({16, 0}, {-16, 0});
    UI::AddImage(band, Color::Rgba8(0, 0, 0, 45)).raycastTarget = false;
    o.AddComponentWith<Rigidbody2D>([](Rigidbody2D& b) {
        b.SetGravityScale(0);
        b.SetFreezeRotation(true);
        b.SetType(BodyType::Kinematic);
    });
    o.AddComponent<Collider2D>();
    o.AddComponent<MovableItem>();
    return o;
}
}  // namespace

void DrawBoard(MovePuzzleGame& game, int columns, int rows) {
    GameObject* floor = game.boardFloor.Get();
    if (floor == nullptr || columns < 1 || rows < 1) return;
    for (int i = floor->ChildCount() - 1; i >= 0; --i) {
        GameObject& old = floor->Child(i);
        old.SetActive(false);  // hidden at once: destroyed objects are drawn until the frame ends
        game.GetWorld().Destroy(&old);
    }
    game.exit = {};
    const Vector2 cell{static_cast<float>(static_cast<int>(MovePuzzleGame::kBoard) / columns),
                       static_cast<float>(static_cast<int>(MovePuzzleGame::kBoard) / rows)};
    // The flagstones, one per cell.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            RectTransform& stone = UI::CreateRect(*floor, "Flagstone", {0.5f, 0.5f},
                                                  {-kHalf + (static_cast<float>(c) + 0.5f) * cell.x, kHalf - (static_cast<float>(r) + 0.5f) * cell.y},
                                                  {cell.x - 8, cell.y - 8});
            UI::Rounded(UI::AddImage(stone, Color::Rgba8(184, 176, 160)), 10).raycastTarget = false;
        }
    std::optional<Exit> exit = game.boardExit;
    // The door stays on its side, on a row or column this grid has.
    if (exit) exit->index = std::clamp(exit->index, 0, (exit->side == Side::Left || exit->side == Side::Right ? rows : columns) - 1);
    BuildFrame(game, *floor, exit, cell);
    game.boardColumns = columns;
    game.boardRows = rows;
}

std::vector<std::map<std::string, std::string>> ItemsOf(const Layout& layout) {
    std::vector<std::map<std::string, std::string>> items;
    const float cellW = static_cast<float>(static_cast<int>(MovePuzzleGame::kBoard) / std::max(layout.columns, 1));
    const float cellH = static_cast<float>(static_cast<int>(MovePuzzleGame::kBoard) / std::max(layout.rows, 1));
    for (const Block& b : layout.blocks) {
        const float x = (static_cast<float>(b.column) + static_cast<float>(b.width) / 2) * cellW / MovePuzzleGame::kBoard;
        const float y = 1 - (static_cast<float>(b.row) + static_cast<float>(b.height) / 2) * cellH / MovePuzzleGame::kBoard;
        std::string refKey = b.key.substr(1, b.key.size() - std::string("-anchor").size() - 1);
        items.push_back({{"Key", b.key},
                         {"Value", "[" + std::to_string(x) + "," + std::to_string(y) + "]"},
                         {"Tag", "[" + std::to_string(b.width) + "," + std::to_string(b.height) + "]"},
                         {"RefKey", refKey},
                         {"Image", ""}});
    }
    return items;
}

void BuildSceneWith(Engine::Scene& scene, const GameSceneOptions& options, std::string_view grid) {
    std::string why;
    std::optional<Layout> layout = ParseLayout(grid, &why);
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", options.landscape ? Canvas::kLandscape : Canvas::kPortrait,
                                      options.landscape ? 1.0f : 0.0f);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(48, 40, 36)).raycastTarget = false;
    auto& game = root.AddComponent<MovePuzzleGame>();
    const Outward away = layout && layout->exit ? OutwardOf(layout->exit->side) : Outward{{0, 0}, true};
    // The board gives way to the lane beyond its door, so both fit on the screen.
    const Vector2 centre = Vector2{0, -60} - away.normal * 80;
    RectTransform& shadow = UI::CreateRect(root, "BoardShadow", {0.5f, 0.5f}, centre + Vector2{12, -16},
                                           {MovePuzzleGame::kBoard + 2 * kFrame, MovePuzzleGame::kBoard + 2 * kFrame});
    UI::Rounded(UI::AddImage(shadow, Color::Rgba8(0, 0, 0, 80)), 30).raycastTarget = false;
    RectTransform& board = UI::CreateRect(root, "Board", {0.5f, 0.5f}, centre, {MovePuzzleGame::kBoard, MovePuzzleGame::kBoard});
    UI::AddImage(board, kStone).raycastTarget = false;
    // The floor and the frame, drawn again by the game for a record's other grid.
    game.boardFloor = UI::CreateFill(board.GetGameObject(), "Floor").GetGameObject();
    game.boardExit = layout ? layout->exit : std::nullopt;
    DrawBoard(game, layout ? layout->columns : 6, layout ? layout->rows : 6);
    RectTransform& bricks = UI::CreateFill(board.GetGameObject(), "Bricks");
    game.bricksParent = bricks;
    game.brickTemplate = BrickTemplate(root);
    Text& hint = Orvik::Utility::FollowInterfaceText(UI::AddText(UI::CreateRect(root, "Hint", {0.5f, 0.5f}, {0, 700}, {1400, 120}), "", 56,
                                                                 TextAnchor::MiddleCenter, Color::Rgba8(250, 232, 200)),
                                                     "brain-teaser-hint", "Faites sortir la charrette rouge par la porte");
    hint.raycastTarget = false;
    if (layout) {
        game.SetBricks(ItemsOf(*layout), "[" + std::to_string(layout->columns) + "," + std::to_string(layout->rows) + "]");
    } else {
        game.SetBricks({}, "[6,6]");
        game.NoteProblem("the board's grid cannot be read: " + why);
    }
    Orvik::MiniGames::TemplateOptions t;
    t.tutorialText = std::string(kTutorialText);
    t.tutorialTextKey = std::string(kTutorialTextKey);
    t.landscape = options.landscape;
    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game, t);
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
}

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) { BuildSceneWith(scene, options, kCellar); }

}  // namespace Rovanter::BrainTeaser
