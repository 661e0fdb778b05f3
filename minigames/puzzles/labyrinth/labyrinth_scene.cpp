// A boxwood maze built from its text grid: gravel tiles on the ground layer, hedges and closed
// gates tagged as walls, stone switches with their triggers, the exit's sundial, and the walker.
#include <map>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/touch_feedback.h"
#include "minigames/puzzles/labyrinth/labyrinth_game.h"
#include "minigames/puzzles/labyrinth/labyrinth_layouts.h"

namespace Rovanter::Labyrinth {
namespace {
using namespace Engine;
using namespace Orvik::MiniGames;

constexpr Color kHedge = Color::Rgba8(46, 104, 58);
constexpr Color kGravel = Color::Rgba8(222, 206, 170);
constexpr Color kIron = Color::Rgba8(70, 74, 84);

// Layer and tag go on the whole game object, not on the collider alone. Solid colliders are the
// default; only the switches ask for a trigger.
Collider2D& AddCollider(RectTransform& rect, const char* layer, const char* tag, bool trigger = false) {
    rect.GetGameObject().layer = Layers::NameToLayer(layer);
    rect.GetGameObject().tag = tag;
    return rect.GetGameObject().AddComponentWith<Collider2D>([&](Collider2D& c) { c.isTrigger = trigger; });
}
}  // namespace

// Builds the whole scene from one grid. The grid is parsed before anything is created, so a false
// return leaves the scene as it was, with the reason in the log.
bool BuildSceneWith(Engine::Scene& scene, const GameSceneOptions& options, std::string_view grid) {
    std::string why;
    const auto layout = ParseLayout(grid, &why);
    if (!layout) {
        Log::Error("[Labyrinth] the labyrinth's grid cannot be used: " + why);
        return false;
    }
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", options.landscape ? Canvas::kLandscape : Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(30, 62, 40));
    auto& game = root.AddComponent<Orvik::MiniGames::Labyrinth>();
    // Tiles as large as the screen allows, a margin around the maze.
    const float T = std::min(1240.f / static_cast<float>(layout->columns), 1420.f / static_cast<float>(layout->rows));
    game.tileSize = T;
    RectTransform& maze = UI::CreateRect(root, "Maze", {0.5f, 0.5f}, {0, -90},
                                         {T * static_cast<float>(layout->columns), T * static_cast<float>(layout->rows)});
    UI::Rounded(UI::AddImage(maze, kHedge), 30);
    // Centre of a cell in the maze's own units, with the origin in the middle and y upwards while
    // rows count downwards. In a grid of 9 x 11, column 1 and row 1 give (1.5 - 4.5, 5.5 - 1.5)
    // tiles, that is (-3T, 4T).
    auto at = [&](const Cell& c) {
        return Vector2{(static_cast<float>(c.column) + 0.5f - static_cast<float>(layout->columns) / 2) * T,
                       (static_cast<float>(layout->rows) / 2 - static_cast<float>(c.row) - 0.5f) * T};
    };
    // The physics layers: the walker meets only the switches' triggers.
    auto& physics = PhysicsSystem::Of(scene.GetWorld());
    // Hedges and gates do not stop the walker by collision, since the Wall layer is switched off
    // for it as well.
    for (const char* other : {"Ground", "Wall", "Default"}) physics.SetLayerCollision("Player", other, false);
    physics.SetLayerCollision("Player", "Switch", true);

    // Hedges: every cell of the grid that is not floor.
    std::vector<bool> open(static_cast<size_t>(layout->columns * layout->rows), false);
    // Row by row index: column 2 of row 1 in a maze 9 wide is entry 11. The loops below must use
    // the same formula.
    for (const Cell& c : layout->cells) open[static_cast<size_t>(c.row * layout->columns + c.column)] = true;
    for (int r = 0; r < layout->rows; ++r)
        for (int col = 0; col < layout->columns; ++col) {
            if (open[static_cast<size_t>(r * layout->columns + col)]) continue;
            // Slightly smaller than its cell, so the darker hedge colour of the maze's background
            // shows as a seam between neighbours.
            RectTransform& wall = UI::CreateRect(maze.GetGameObject(), "Wall", {0.5f, 0.5f}, at({col, r, '#'}), {T * 0.96f, T * 0.96f});
            UI::Rounded(UI::AddImage(wall, Color::Rgba8(58, 124, 70)), static_cast<int>(T * 0.25f)).raycastTarget = false;
            AddCollider(wall, "Wall", "Wall");
            game.walls.emplace_back(wall);
        }
    // Gates and switches are only gathered in the loop and linked after it, because a switch can
    // come before its gate: in kBoxwoodGarden 'a' is in row 3 and 'A' in row 7. One letter may
    // stand for several gates.
    std::map<char, std::vector<Ref<LabyrinthDoor>>> gates;
    std::vector<std::pair<char, Ref<LabyrinthDoorActivator>>> switches;
    const SpritePtr plate = TintedDisc(128, Color::Rgba8(150, 150, 160)), lit = TintedDisc(128, Color::Rgba8(245, 196, 70));
    for (const Cell& c : layout->cells) {
        // Each open cell gets a gravel tile, also under a gate, a switch, the start and the exit.
        // The solver takes its floor from these tiles, so a cell missing from floorTiles could not
        // be walked on there.
        RectTransform& tile = UI::CreateRect(maze.GetGameObject(), std::string("Tile ") + c.what, {0.5f, 0.5f}, at(c), {T, T});
        UI::Rounded(UI::AddImage(tile, kGravel), static_cast<int>(T * 0.12f)).raycastTarget = false;
        AddCollider(tile, "Ground", "Untagged");
        game.floorTiles.emplace_back(tile);
        // 'S' and 'E' are capitals too and must be kept out, or the start and the exit would
        // become gates.
        if (std::isupper(static_cast<unsigned char>(c.what)) && c.what != 'S' && c.what != 'E') {
            // The door sits on the tile, not on the bars, and the solver looks for it there.
            auto& door = tile.GetGameObject().AddComponent<LabyrinthDoor>();
            // The bars are a child of the maze and the posts below a child of the tile, so the two
            // looks of the gate can be shown apart from each other. The wall collider belongs to
            // the bars.
            RectTransform& bars = UI::CreateRect(maze.GetGameObject(), "Gate", {0.5f, 0.5f}, at(c), {T * 0.96f, T * 0.96f});
            UI::Rounded(UI::AddImage(bars, kIron), static_cast<int>(T * 0.1f)).raycastTarget = false;
            for (int b = 0; b < 3; ++b) {
                // The three bars stand at -0.28T, 0 and 0.28T across the gate.
                RectTransform& bar = UI::CreateRect(bars.GetGameObject(), "Bar", {0.5f, 0.5f}, {(static_cast<float>(b) - 1) * T * 0.28f, 0}, {T * 0.1f, T * 0.8f});
                UI::AddImage(bar, Color::Rgba8(150, 156, 170)).raycastTarget = false;
            }
            AddCollider(bars, "Wall", "Wall");
            RectTransform& posts = UI::CreateRect(tile.GetGameObject(), "Open", {0.5f, 0.5f}, {0, 0}, {T, T});
            UI::AddImage(posts, Color::Rgba8(120, 124, 134, 120), Shapes::Disc(128, 10)).raycastTarget = false;
            door.OffElement = bars.GetGameObject();
            door.OnElement = posts.GetGameObject();
            gates[c.what].emplace_back(door);
        } else if (std::islower(static_cast<unsigned char>(c.what))) {
            // The stone must stay a direct child of its tile: the solver finds a switch's cell by
            // its parent's position, as the stone's own is (0, 0).
            RectTransform& stone = UI::CreateRect(tile.GetGameObject(), "Switch", {0.5f, 0.5f}, {0, 0}, {T * 0.6f, T * 0.6f});
            Image& image = UI::AddImage(stone, Color::White(), plate);
            image.raycastTarget = false;
            AddCollider(stone, "Switch", "Untagged", true);
            auto& s = stone.GetGameObject().AddComponentWith<LabyrinthDoorActivator>([&](LabyrinthDoorActivator& a) {
                a.SpriteRenderer = image;
                a.OnSprite = lit;
                a.OffSprite = plate;
                a.CanBeReverse = true;
            });
            // Stored under the capital letter, which is the key its gates have in the map.
            switches.emplace_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c.what))), s);
        }
    }
    for (auto& [gate, s] : switches) {
        // ParseLayout has refused a switch without a gate, so this list has at least one door.
        // Switches with the same letter each work all the gates of that letter.
        s->LinkedDoors = gates[gate];
        // Despite its name, Doors holds the switches; the gates are reached through their
        // LinkedDoors.
        game.Doors.push_back(s);
    }
    // The start and the exit: a sundial to reach.
    RectTransform& startMark = UI::CreateRect(maze.GetGameObject(), "Start", {0.5f, 0.5f}, at(*layout->start), {T * 0.7f, T * 0.7f});
    UI::AddImage(startMark, Color::Rgba8(190, 170, 130), Shapes::Disc(128, 12)).raycastTarget = false;
    // A child of the maze like the tiles, so its anchored position can be compared with theirs;
    // the solver turns it into the cell to reach.
    RectTransform& exit = UI::CreateRect(maze.GetGameObject(), "Exit", {0.5f, 0.5f}, at(*layout->exit), {T * 0.8f, T * 0.8f});
    UI::AddImage(exit, Color::Rgba8(240, 200, 90), Shapes::Disc(128)).raycastTarget = false;
    UI::AddText(UI::CreateFill(exit.GetGameObject(), "Mark"), "XII", static_cast<int>(T * 0.28f), TextAnchor::MiddleCenter,
                Color::Rgba8(110, 70, 30)).fontStyle = FontStyle::Bold;
    game.StartPosition = startMark;
    game.ExitPosition = exit;

    // The drawing head and the walker, above the tiles.
    RectTransform& head = UI::CreateRect(maze.GetGameObject(), "MoveController", {0.5f, 0.5f}, at(*layout->start), {10, 10});
    auto& controller = head.GetGameObject().AddComponent<MoveController>();
    controller.PathSprite = TintedDisc(64, Color::Rgba8(232, 120, 60));
    // Only the gravel tiles were put on the Ground layer, so hedges, bars and switches are outside
    // this mask.
    controller.Ground = PhysicsSystem::Mask({"Ground"});
    controller.tileSize = T;
    // The walker starts on the same point as the drawing head and is also placed in the maze's
    // units.
    RectTransform& walker = UI::CreateRect(maze.GetGameObject(), "Player", {0.5f, 0.5f}, at(*layout->start), {T * 0.7f, T * 0.7f});
    walker.GetGameObject().layer = Layers::NameToLayer("Player");
    walker.GetGameObject().tag = "Player";
    UI::AddImage(walker, Color::Rgba8(60, 90, 170), Shapes::Disc(128)).raycastTarget = false;
    RectTransform& feet = UI::CreateRect(walker.GetGameObject(), "Feet", {0.5f, 0.5f}, {0, T * 0.2f}, {T * 0.4f, T * 0.3f});
    auto& player = walker.GetGameObject().AddComponent<LabyrinthPlayer>();
    player.Feets = {TintedDisc(64, Color::Rgba8(250, 230, 200)), TintedDisc(64, Color::Rgba8(250, 230, 200), 16)};
    // Feets must be filled before this line, which shows its first picture.
    player.Feet = UI::AddImage(feet, Color::White(), player.Feets[0]);
    player.Feet->raycastTarget = false;
    // The maze is seen from above, so gravity must not pull the walker down the screen.
    walker.GetGameObject().AddComponentWith<Rigidbody2D>([](Rigidbody2D& b) { b.SetGravityScale(0); });
    walker.GetGameObject().AddComponentWith<Collider2D>([](Collider2D& c) { c.shape = ColliderShape::Circle; });
    // The solver counts this as tiles a second when it works out how long a leg may take.
    player.Speed = 5;
    // Walker, drawing head and game refer to one another. The solver goes from the game to Player
    // and on to MoveController, and gives up when either is unset.
    player.MoveController = controller;
    player.Game = game;
    controller.Master = player;
    game.Player = player;

    TemplateOptions t;
    t.tutorialText = std::string(kTutorialText);
    t.tutorialTextKey = std::string(kTutorialTextKey);
    t.landscape = options.landscape;
    auto parts = BuildSceneTemplate(root, game, t);
    // The popup comes from the template, so its flag can be set only on the parts returned.
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
    return true;
}

// The built-in grid keeps ParseLayout's rules, so the result is not looked at. If it is edited to
// break one, the scene stays empty and only the log tells why.
void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) { BuildSceneWith(scene, options, kBoxwoodGarden); }

}  // namespace Rovanter::Labyrinth
