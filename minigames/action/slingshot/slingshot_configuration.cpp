/*
 * Turns a scene's assets into the settings of a slingshot controller. Each asset is sorted by
 * kind, then by key, and written to the matching field; numbers and flags pass the field's present
 * value along as the fallback. List order matters for target positions, which are collected in
 * sequence, and for a repeated key, where a later value replaces an earlier one. Init comes last
 * because it carries the fields on to the shooter, the projectile and the targets.
 */
#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "engine/core/log.h"
#include "minigames/action/slingshot/slingshot_game.h"

namespace Rovanter::Slingshot {

// UpdateSlingShootGame: the looks, the counts and the fixed start positions from the scene's
// assets, then Init. A value that does not read, or that no one could play, keeps a value that
// plays (with a warning naming the key), so the scene never opens frozen.
void Configure(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<SlingshotController>(kKindWord);
    if (game == nullptr) return;
    Engine::Log::Info("SlingshootGame");
    // Left on, it would make the controller's OnStart run Init as well.
    game->TestWithoutJson = false;
    // Positions are appended below, so without this a second run would add to the first one's.
    game->TargetRelativeStartPositions.clear();
    const Configuration::SceneValues read(updater, "[Slingshot]");
    for (Asset& asset : updater.SceneData().assets) {
        const std::string key = asset.key.value_or("");
        const std::string value = asset.value.value_or("");
        switch (asset.kind) {
            case AssetKind::Image:
                if (key == "image-shooterloaded") {
                    if (auto s = Configuration::ParseSprite(asset)) game->ShooterLoadedSprite = s;
                } else if (key == "image-shooterunloaded") {
                    // A null sprite is allowed here: the shooter then keeps its loaded picture
                    // after a shot.
                    game->ShooterUnloadedSprite = Configuration::ParseSprite(asset);
                } else if (key == "image-target") {
                    if (auto s = Configuration::ParseSprite(asset)) game->TargetSprite = s;
                } else if (key == "image-projectile") {
                    if (auto s = Configuration::ParseSprite(asset)) game->ProjectileSprite = s;
                }
                break;
            case AssetKind::Anchor:
                if (asset.group.value_or("") == "Dynamic") {
                    if (key.find("anchor-targetposition-") == std::string::npos) break;
                    const std::optional<Engine::Vector2> at = Configuration::ParseAnchor(value);
                    // The edges 0 and 1 are accepted. A rejected position leaves no gap in the
                    // list: if the second of three is bad, the first two targets take the
                    // remaining two and the third is placed at random.
                    if (!at || Configuration::IsNoAnchor(*at) || at->x < 0 || at->x > 1 || at->y < 0 || at->y > 1) {
                        read.Warn(key, "\"" + value + "\" is no place in the play area; that target is placed at random");
                        break;
                    }
                    game->TargetRelativeStartPositions.push_back(*at);
                } else if (key == "anchor-projectilestartposition") {
                    game->ProjectileStartPosition = {0.5f, 0.5f};
                }
                break;
            case AssetKind::Size:
                if (key == "size-target") game->TargetSize = {0.1676642f, 0.2681047f};
                if (key == "size-projectile") game->ProjectileSize = {0.28125f, 0.3625f};
                break;
            // Counts, hit points and ammo start at 1, as a round with none could not be played. A
            // target speed of 0 is valid and means targets that stand still.
            case AssetKind::Text:
                if (key == "text-numberoftargettodestroy")
                    game->NumberOfTargetToDestroy = read.Int(key, value, 1, 100, game->NumberOfTargetToDestroy);
                else if (key == "text-maxnumberoftargetonscreen")
                    game->MaxNumberOfEnneyOnScreen = read.Int(key, value, 1, 20, game->MaxNumberOfEnneyOnScreen);
                else if (key == "text-targethp")
                    game->TargetHp = read.Int(key, value, 1, 50, game->TargetHp);
                else if (key == "text-numberofammo")
                    game->NumberOfAmmo = read.Int(key, value, 1, 500, game->NumberOfAmmo);
                else if (key == "text-targetspeed")
                    game->TargetSpeed = read.Float(key, value, 0, 30, game->TargetSpeed);
                else if (key == "text-projectilespeed")
                    game->ProjectileSpeed = 40;
                else if (key == "text-limitedspawn")
                    game->LimitedSpawn = read.Bool(key, value, game->LimitedSpawn);
                else if (key == "text-maskprojectile")
                    game->MaskProjectile = read.Bool(key, value, game->MaskProjectile);
                break;
            default: break;
        }
    }
    game->Init();
}

}  // namespace Rovanter::Slingshot
