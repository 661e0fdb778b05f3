/*
 * Turns the asset rows of a scene record into the numbers, pictures and missile kinds of one
 * target game. Rows are matched by key and read into local player and target data or the missile
 * list, except that the target's and the launcher's pictures go straight onto the scene. Counts
 * and speeds still at zero are then replaced with playable ones, and a single SetContent call at
 * the end hands the result over and starts the counts afresh.
 */
#include <algorithm>

#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "minigames/action/target/target_game.h"

namespace Rovanter::TargetDuel {

// UpdateTargetGame: the first row whose text the key contains applies, in asset order; then
// SetContent. Two rows of our own come after them: the target's and the launcher's pictures.
void Configure(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<TargetGame>(kKindWord);
    if (game == nullptr) return;
    const Configuration::SceneValues read(updater, "[TargetGame]");
    const Engine::Vector2 board = game->GameImage ? game->GameImage->size() : Engine::Vector2{1440, 1480};
    // Life, Score and both shot speeds start at zero, and the checks after the loop take zero to
    // mean that no row gave them.
    PlayerData player;
    TargetData target;
    std::vector<MissileData> missiles;
    bool shot = false;
    auto position = [&](const std::string& key, const std::string& value, Engine::Vector2 fallback) {
        const std::optional<Engine::Vector2> a = Configuration::ParseAnchor(value);
        // A value that does not parse and the explicit no-anchor value both end at the fallback.
        if (!a || Configuration::IsNoAnchor(*a)) {
            read.Warn(key, "\"" + value + "\" is no anchor; the scene's own place is used");
            return fallback;
        }
        return Configuration::SetAnchorPosition(*a, board);
    };
    auto has = [](const std::string& key, const char* part) { return key.find(part) != std::string::npos; };
    for (Asset& asset : updater.SceneData().assets) {
        const std::string key = asset.key.value_or("");
        const std::string value = asset.value.value_or("");
        if (has(key, "image-player-missile")) {
            // More than one player row may be listed; SetContent keeps the last one for firing.
            missiles.push_back({Configuration::ParseSprite(asset), MissileType::PLAYER, false});
            shot = true;
        } else if (has(key, "image-target-missile")) {
            // The row's tag says whether the launcher can send this missile back; without a tag it
            // cannot.
            missiles.push_back({Configuration::ParseSprite(asset), MissileType::TARGET, read.Bool(key + " tag", asset.tag.value_or("false"), false)});
        } else if (has(key, "player-shotdelay")) {
            player.ShotDelay = read.Float(key, value, 0, 10, 0);
        } else if (has(key, "player-shotspeed")) {
            player.ShotSpeed = read.Float(key, value, 0.1f, 5, 1);
        } else if (has(key, "player-maxverticalmove")) {
            player.MaxVerticalMove = read.Float(key, value, 0, 4, 0);
        } else if (has(key, "player-maxlife")) {
            player.Life = read.Int(key, value, 1, 99, 3);
        } else if (has(key, "score")) {
            player.Score = read.Int(key, value, 1, 99, 5);
        } else if (has(key, "target-shotspeed")) {
            target.MissileSpeed = read.Float(key, value, 0.05f, 5, 0.5f);
        } else if (has(key, "target-maxdistancemove")) {
            target.MaxDistanceToMove = read.Float(key, value, 0, 10, 1);
        } else if (has(key, "target-movex")) {
            target.MoveX = position(key, value, {});
        } else if (has(key, "target-movey")) {
            target.MoveY = position(key, value, {});
        } else if (has(key, "target-startposition")) {
            // On a board 1480 high the fallback is 740 - 260 = 480 above the centre.
            target.StartPosition = position(key, value, {0, board.y / 2 - 260});
        } else if (has(key, "image-targetgame-target")) {
            // SetContent sizes the rectangle from this sprite later, so the picture has to be in
            // place before that call. White replaces the tint the scene gave its own drawn disc.
            if (auto s = Configuration::ParseSprite(asset); s && game->Target)
                if (auto* image = game->Target->GetGameObject().GetComponent<Engine::Image>()) image->sprite = s, image->color = Engine::Color::White();
        } else if (has(key, "image-targetgame-launcher")) {
            if (auto s = Configuration::ParseSprite(asset); s && game->Launcher)
                if (auto* image = game->Launcher->GetGameObject().GetComponent<Engine::Image>()) image->sprite = s, image->color = Engine::Color::White();
        }
    }
    // Counts no one could play with come back to ones that play.
    if (player.Life <= 0) read.Warn("player-maxlife", "it is missing; 3 lives are used"), player.Life = 3;
    if (player.Score <= 0) read.Warn("score", "it is missing; 5 hits are needed"), player.Score = 5;
    if (shot && player.ShotSpeed <= 0) read.Warn("player-shotspeed", "it is missing; the base speed is used"), player.ShotSpeed = 1;
    if (target.MissileSpeed <= 0) read.Warn("target-shotspeed", "it is missing; half the base speed is used"), target.MissileSpeed = 0.5f;
    // A blocked missile turns into a player missile and scores on the target, so one blockable
    // kind is enough to win without any shot of the player's own.
    const bool blockable = std::any_of(missiles.begin(), missiles.end(), [](const MissileData& m) { return m.Type == MissileType::TARGET && m.CanBeBlocked; });
    if (!shot && !blockable) read.Refuse("no \"image-player-missile\" and no target missile that can be blocked: nothing can hit the target and the game cannot be won");
    else if (!shot) read.Warn("image-player-missile", "it is missing: the player cannot fire, and only blocked missiles score");
    game->SetContent(player, target, missiles, shot);
}

}  // namespace Rovanter::TargetDuel
