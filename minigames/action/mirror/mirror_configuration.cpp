/*
 * Turns a scenario's asset list into the mirror game's content. One pass over the assets collects
 * the two mirror sprites and, for each anchor, a position plus the angle and size found by a
 * second search through the same list. Bad values are warned about and replaced, so a board still
 * results. The finished layout is checked for a solution before it is handed to the game, which
 * builds the mirrors later in its own routine.
 */
#include <algorithm>

#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "minigames/action/mirror/mirror_game.h"

namespace Rovanter::Mirror {
namespace {
// More mirrors than this cannot be told apart on a phone's board (and the solvability check
// stays quick).
constexpr size_t kMaxMirrors = 12;
}  // namespace

// UpdateMirrorGame: the mirrors' looks, then the start point, the end point and each mirror with
// the angle and size assets that refer to it; then the set-up routine. A layout no turns can
// solve refuses the scene here, when it is configured.
void Configure(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<MirrorGame>(kKindWord);
    if (game == nullptr) return;
    const Configuration::SceneValues read(updater, "[MirrorGame]");
    MirroGameData data;
    Engine::SpritePtr off, on;
    auto look = [](const Engine::Ref<Engine::RectTransform>& r) {
        const auto* image = r ? r->GetGameObject().GetComponent<Engine::Image>() : nullptr;
        return image ? image->sprite : nullptr;
    };
    // Both states get the scene's current sprite, so lighting the source or the end point does not
    // change its picture.
    data.StartPointData.OffSprite = data.StartPointData.OnSprite = look(game->StartPoint);
    data.EndPointData.OffSprite = data.EndPointData.OnSprite = look(game->EndPoint);
    std::vector<Asset>& assets = updater.SceneData().assets;
    auto complete = [&](const Asset& owner, MirrorData& into) {
        const std::string key = owner.key.value_or("");
        std::optional<Engine::Vector2> at = Configuration::ParseAnchor(owner.value.value_or(""));
        if (!at || Configuration::IsNoAnchor(*at)) {
            read.Warn(key, "\"" + owner.value.value_or("") + "\" is no anchor; the centre is used");
            at = Engine::Vector2{0.5f, 0.5f};
        } else if (at->x < 0 || at->x > 1 || at->y < 0 || at->y > 1) {
            read.Warn(key, "\"" + owner.value.value_or("") + "\" lies outside the board; it is brought back inside");
            // When either coordinate is outside 0..1 both are clamped: (1.2, 0.02) becomes (0.95,
            // 0.05). An anchor already inside is left as it is, even close to the edge.
            at = Engine::Vector2{std::clamp(at->x, 0.05f, 0.95f), std::clamp(at->y, 0.05f, 0.95f)};
        }
        into.Position = *at;
        // The whole list is searched for each owner, so a part may stand before or after the
        // anchor it refers to.
        for (const Asset& part : assets) {
            if (part.refKey.value_or("") != key) continue;
            const std::string partKey = part.key.value_or("");
            if (partKey.find("angle") != std::string::npos) {
                into.StartAngle = read.Float(partKey, part.value.value_or(""), -100000, 100000, 0);
            } else if (partKey.find("size") != std::string::npos) {
                const std::optional<Engine::Vector2> s = Configuration::ParseAnchor(part.value.value_or(""));
                // Each side may take at most half of the board. A refused size leaves Size unset,
                // which Init and LayoutOf both take as keeping the object's own size.
                if (s && !Configuration::IsNoAnchor(*s) && s->x > 0 && s->y > 0 && s->x <= 0.5f && s->y <= 0.5f) into.Size = *s;
                else read.Warn(partKey, "\"" + part.value.value_or("") + "\" is no size on the board; the scene's own is used");
            }
        }
    };
    for (Asset& asset : assets) {
        const std::string key = asset.key.value_or("");
        if (key.find("image-mirroroff-mirrorgame") != std::string::npos) {
            off = Configuration::ParseSprite(asset);
        } else if (key.find("image-mirroron-mirrorgame") != std::string::npos) {
            on = Configuration::ParseSprite(asset);
        } else if (asset.kind != AssetKind::Anchor) {
            continue;  // the angle and size parts are read with their owner
        } else if (key.find("anchor-startpoint-mirrorgame") != std::string::npos) {
            complete(asset, data.StartPointData);
        } else if (key.find("anchor-endpoint-mirrorgame") != std::string::npos) {
            complete(asset, data.EndPointData);
        } else if (key.find("anchor-mirror") != std::string::npos) {
            if (data.Data.size() >= kMaxMirrors) {
                read.Warn(key, "it is one mirror too many (at most " + std::to_string(kMaxMirrors) + "); it is left out");
                continue;
            }
            complete(asset, data.Data.emplace_back());
        }
    }
    // The sprites are handed out after the loop because their assets may come later in the list
    // than the anchors.
    for (MirrorData& m : data.Data) {
        m.OffSprite = off;
        m.OnSprite = on;
    }
    // The check has to come before the move on the next line, which empties data.
    const bool solvable = SolveLayout(game->LayoutOf(data)).has_value();
    game->StartContent(std::move(data));
    if (!solvable) updater.RefuseScene("\"anchor-mirror\": no turning of the mirrors lights them all and the end point");
}

}  // namespace Rovanter::Mirror
