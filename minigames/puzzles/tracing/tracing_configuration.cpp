/*
 * Turns a scenario's assets into the figure to trace. The board and point size are kept from the
 * game, while points and pictures are gathered by asset key into a new table. Problems are
 * reported through SceneValues, and the table goes to the game in a single SetGameContent call.
 */
#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "minigames/puzzles/tracing/tracing_game.h"

namespace Rovanter::Tracing {
namespace {
using Orvik::MiniGames::TableData;
using Orvik::MiniGames::TracingGame;

// Matches a part of the key, so "anchor-point-3" counts as an anchor point; an asset without a key
// matches nothing.
bool Contains(const Asset& a, std::string_view part) { return a.key && a.key->find(part) != std::string::npos; }
}  // namespace

void UpdateTracingGame(ScenarioUpdater& updater) {
    TracingGame* game = updater.GameAs<TracingGame>(kKindWord);
    if (game == nullptr) return;
    const Configuration::SceneValues values(updater, "[TracingGame]");
    TableData table;
    table.Table = game->Table.Table;
    table.PointSize = game->Table.PointSize;
    const Engine::Vector2 board = table.Table ? table.Table->size() : Engine::Vector2{};
    for (Asset& asset : updater.SceneData().assets) {
        if (Contains(asset, "anchor-point")) {
            if (static_cast<int>(table.Points.size()) >= kMaxPoints) {
                values.Warn(*asset.key, "more than " + std::to_string(kMaxPoints) + " points; left out");
                continue;
            }
            // Fractions of the board become offsets from its centre: on a board 1000 wide, 0.25
            // gives 250 - 500 = -250. Asset order becomes tracing order, and a value that cannot
            // be read adds no point.
            if (auto v = values.Fraction(asset)) table.Points.push_back({v->x * board.x - board.x / 2, v->y * board.y - board.y / 2});
        } else if (Contains(asset, "image-pointon-tracinggame")) {
            table.OnSprite = values.Sprite(asset);
        } else if (Contains(asset, "image-pointoff-tracinggame")) {
            table.OffSprite = values.Sprite(asset);
        }
    }
    if (table.Points.empty())
        values.Refuse("no \"anchor-point\": there is no figure to trace and the game cannot be won");
    else if (table.Points.size() == 1)
        values.Warn("anchor-point", "a figure of one point: touching it wins");
    // Without the scene's pictures the points are drawn as discs; an author gets told.
    if (!table.OnSprite || !table.OffSprite) values.Warn("image-pointon-tracinggame", "a point picture is missing; discs are drawn");
    game->SetGameContent(table);
}

}  // namespace Rovanter::Tracing
