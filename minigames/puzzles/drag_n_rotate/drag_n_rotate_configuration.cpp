/*
 * Turns a scene's flat asset list into the pictures of a drag-and-rotate board. Each picture asset
 * is joined with the assets that refer to its key, fractions become board units, and values the
 * game could not play with are replaced under a warning. The finished list is stored on the game
 * before InitializeContent, which builds the pictures from it.
 */
#include <cmath>

#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "minigames/puzzles/drag_n_rotate/drag_n_rotate_game.h"

namespace Rovanter::DragNRotate {
namespace {
using Orvik::MiniGames::DragAndRotateGame;
using Orvik::MiniGames::DragNRotateItemInfo;

// An asset without a key never matches, so past this test the key may be dereferenced.
bool Contains(const Asset& a, std::string_view part) { return a.key && a.key->find(part) != std::string::npos; }
}  // namespace

void UpdateDragnRotate(ScenarioUpdater& updater) {
    DragAndRotateGame* game = updater.GameAs<DragAndRotateGame>(kKindWord);
    if (game == nullptr) return;
    const Configuration::SceneValues values(updater, "[DragAndRotateGame]");
    std::vector<Asset>& assets = updater.SceneData().assets;
    // Without a board the size is zero, and every place and size scaled by it becomes zero too.
    const Engine::Vector2 board = game->GameImage ? game->GameImage->size() : Engine::Vector2{};
    bool canMove = true;
    std::vector<DragNRotateItemInfo> items;
    for (Asset& asset : assets) {
        if (Contains(asset, "canitemsmove-dragnrotate")) {
            if (auto v = values.Flag(asset)) canMove = *v;
            continue;
        }
        if (!Contains(asset, "image-item")) continue;
        DragNRotateItemInfo info;
        info.Sprite = values.Sprite(asset);
        // A picture that cannot be had is left out entirely; CheckVictory waits for every item
        // made.
        if (!info.Sprite) continue;
        const std::string key = *asset.key;
        bool hasTolerance = false, hasSize = false;
        // The whole list is searched for each picture, so assets may come in any order; of two
        // readable values of one kind, the later wins.
        for (const Asset& a : assets) {
            if (a.refKey != asset.key) continue;
            // "startangle-item" contains "angle-item": the longer key is tested first.
            if (Contains(a, "startangle-item")) {
                if (auto v = values.Number(a)) info.StartAngle = *v;
            } else if (Contains(a, "rotation-item")) {
                if (auto v = values.Number(a)) info.Rotation = *v;
            } else if (Contains(a, "angle-tolerence-item")) {
                // The comma keeps both assignments under the condition: a value that gives no
                // number leaves hasTolerance false and brings in the default below.
                if (auto v = values.Number(a)) info.RotationTolenrance = *v, hasTolerance = true;
            } else if (Contains(a, "angle-item")) {
                if (auto v = values.Number(a)) info.RotationAngle = *v;
            } else if (Contains(a, "anchor-tolerence-item")) {
                if (auto v = values.Pair(a)) info.PositionTolerence = {v->x * board.x - board.x / 2, v->y * board.y - board.y / 2};
            } else if (Contains(a, "anchor-item")) {
                // Fractions run from the board's edge, places from its centre: 0.75 of a board
                // 1000 wide is 750 - 500 = 250.
                if (auto v = values.Fraction(a)) info.DropZone = {v->x * board.x - board.x / 2, v->y * board.y - board.y / 2};
            } else if (Contains(a, "size-item")) {
                if (auto v = values.SizeFraction(a)) info.ItemSize = {v->x * board.x, v->y * board.y}, hasSize = true;
            }
        }
        // Angles are compared in (-180, 180]: a right angle given as 270 is the same as -90.
        const float right = Orvik::MiniGames::SignedAngle(info.RotationAngle);
        if (right != info.RotationAngle) {
            values.Warn(key, "its right angle " + std::to_string(info.RotationAngle) + " is read as " + std::to_string(right));
            info.RotationAngle = right;
        }
        // WithinTolerance compares with a strict less-than, so even a perfect angle would fail a
        // tolerance of 0.
        if (!hasTolerance || info.RotationTolenrance <= 0) {
            values.Warn(key, "an angle tolerance above 0 is needed to ever be in place; " +
                                 std::to_string(static_cast<int>(kDefaultTolerance)) + " degrees are used");
            info.RotationTolenrance = kDefaultTolerance;
        }
        if (info.Rotation != -1 && info.Rotation < 0) {
            values.Warn(key, "a negative turning range; the turning is left free");
            info.Rotation = -1;
        }
        // The range counts from the start angle and the tolerance reaches a little past it. With
        // start 0, range 30 and tolerance 5, a right angle of 34 can be met from 30, while 40
        // frees the turning. A random start is not known yet and is not tested.
        if (info.StartAngle != -999 && info.Rotation != -1 &&
            std::fabs(right - info.StartAngle) > info.Rotation + info.RotationTolenrance) {
            values.Warn(key, "its right angle lies outside its turning range; the turning is left free");
            info.Rotation = -1;
        }
        // Only a warning, the values stay: a start of 358 reads as -2, within 5 degrees of a right
        // angle of 0.
        if (info.StartAngle != -999 &&
            std::fabs(Orvik::MiniGames::SignedAngle(info.StartAngle) - right) < info.RotationTolenrance)
            values.Warn(key, "it starts at its right angle: a touch locks it in place");
        // A quarter is taken of each side, so a 1200 by 800 board gives a 300 by 200 picture.
        if (!hasSize) {
            values.Warn(key, "no \"size-item\"; a quarter of the board is used");
            info.ItemSize = {board.x / 4, board.y / 4};
        }
        items.push_back(info);
    }
    if (items.empty()) values.Refuse("no \"image-item\" with a picture: nothing to turn and the game cannot be won");
    game->DragNRotateItemsData = items;
    game->InitializeContent();
    game->CanItemsMove = canMove;
}

}  // namespace Rovanter::DragNRotate
