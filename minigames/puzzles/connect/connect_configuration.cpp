/*
 * Turns a scene record's assets into the picture pairs of the connect game. Each left picture is
 * matched to a right one by the pair id in their keys, then Read looks up the position and size
 * assets that refer to each picture. Incomplete pairs are dropped, and missing places or sizes get
 * defaults. The finished list goes to the game in a single SetContent call.
 */
#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "minigames/puzzles/connect/connect_game.h"

namespace Rovanter::Connect {
namespace {
using Orvik::MiniGames::ConnectGame;
using Orvik::MiniGames::ConnectionPairInfo;

bool Contains(const Asset& a, std::string_view part) { return a.key && a.key->find(part) != std::string::npos; }

// The pair id: the fourth part of the key split at "-".
std::optional<std::string> PairId(const std::string& key) {
    // Steps over three dashes: "a-b-c-7-d" gives "7". Without a further dash the count runs past
    // the end and substr stops at the end of the key, so "a-b-c-7" gives "7" too.
    size_t start = 0;
    for (int part = 1; part < 4; ++part) {
        const size_t dash = key.find('-', start);
        if (dash == std::string::npos) return std::nullopt;
        start = dash + 1;
    }
    return key.substr(start, key.find('-', start) - start);
}

struct Placement {
    std::optional<Engine::Vector2> position, size;
};

Placement Read(const Configuration::SceneValues& values, const std::vector<Asset>& assets, const std::string& owner,
               std::string_view anchorKey, std::string_view sizeKey, Engine::Vector2 board) {
    Placement p;
    for (const Asset& a : assets) {
        // Only assets that refer to this picture's key count. If several fit, the last readable
        // one wins.
        if (a.refKey != owner) continue;
        if (Contains(a, anchorKey)) {
            // Fractions run from 0 to 1 across the board, while items are placed from its centre:
            // 0.25 on a board 1000 wide becomes 250 - 500 = -250.
            if (auto v = values.Fraction(a)) p.position = Engine::Vector2{v->x * board.x - board.x / 2, v->y * board.y - board.y / 2};
        } else if (Contains(a, sizeKey)) {
            if (auto v = values.SizeFraction(a)) p.size = Engine::Vector2{v->x * board.x, v->y * board.y};
        }
    }
    return p;
}
}  // namespace

void UpdateConnectGame(ScenarioUpdater& updater) {
    ConnectGame* game = updater.GameAs<ConnectGame>(kKindWord);
    if (game == nullptr) return;
    const Configuration::SceneValues values(updater, "[ConnectGame]");
    std::vector<Asset>& assets = updater.SceneData().assets;
    const Engine::Vector2 board = game->GameImage ? game->GameImage->size() : Engine::Vector2{};
    std::vector<ConnectionPairInfo> pairs;
    for (Asset& left : assets) {
        if (!Contains(left, "image-leftitem")) continue;
        const std::string key = *left.key;
        const std::optional<std::string> id = PairId(key);
        if (!id) {
            values.Warn(key, "the key has no pair id (its fourth part, split at \"-\"); left out");
            continue;
        }
        Asset* right = nullptr;
        // Contains has already made sure the key is there, so it can be dereferenced. The first
        // right picture with the id is taken.
        for (Asset& a : assets)
            if (Contains(a, "image-rightitem") && PairId(*a.key) == id) {
                right = &a;
                break;
            }
        if (right == nullptr) {
            // A picture without a partner could never be connected: the scene could not be won.
            values.Warn(key, "no \"image-rightitem\" has the pair id \"" + *id + "\"; the pair is left out");
            continue;
        }
        ConnectionPairInfo info;
        info.LeftItemSprite = values.Sprite(left);
        info.RightItemSprite = values.Sprite(*right);
        if (!info.LeftItemSprite || !info.RightItemSprite) continue;
        const Placement l = Read(values, assets, key, "anchor-leftitem", "size-leftitem", board);
        const Placement r = Read(values, assets, *right->key, "anchor-rightitem", "size-rightitem", board);
        // Without a place the pairs line up in two columns; without a size they take a card's.
        const float row = 0.8f - 0.2f * static_cast<float>(pairs.size() % 4);
        const Engine::Vector2 card{board.x * 0.22f, board.y * 0.16f};
        if (!l.position) values.Warn(key, "no \"anchor-leftitem\"; put in the left column");
        if (!r.position) values.Warn(*right->key, "no \"anchor-rightitem\"; put in the right column");
        info.LeftItemPosition = l.position.value_or(Engine::Vector2{-board.x * 0.3f, row * board.y - board.y / 2});
        info.RightItemPosition = r.position.value_or(Engine::Vector2{board.x * 0.3f, row * board.y - board.y / 2});
        info.LeftItemSize = l.size.value_or(card);
        info.RightItemSize = r.size.value_or(card);
        pairs.push_back(info);
    }
    if (pairs.empty()) values.Refuse("no pair of \"image-leftitem\" and \"image-rightitem\" pictures: the game cannot be won");
    // Called even with no pairs, so that the items the scene was built with don't stay on the
    // board.
    game->SetContent(pairs);
}

}  // namespace Rovanter::Connect
