/*
 * Turns the assets of a scenario scene into obstacles and moving targets and gives them to the
 * game. Configure walks the assets in order: a picture opens an obstacle or a target, and a second
 * walk gathers the assets that refer to it by key for its place, size, speed, wait and points. The
 * results are collected in local lists and SetContent is called once at the end, so a scene
 * stopped by a bad number or a bad maximum score does not replace the game's targets.
 */
#include <algorithm>

#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "minigames/action/whack_a_mole/whack_a_mole_game.h"

namespace Rovanter::WhackAMole {
namespace {
// Matches anywhere in the key, so "image-target-2" counts as an "image-target"; an asset without a
// key matches nothing.
bool Contains(const Asset& a, std::string_view text) { return a.key && a.key->find(text) != std::string::npos; }

std::string Where(ScenarioUpdater& u, std::string_view key) {
    return "[ScenarioUpdater] scene \"" + u.SceneData().key.value_or("") + "\", " + std::string(key);
}

std::optional<Engine::Vector2> Read(ScenarioUpdater& u, const Asset& a, Engine::Vector2 panel, bool size) {
    return Configuration::SceneValues(u, "[ScenarioUpdater]").OnBoard(a, panel, size ? Configuration::BoardValue::Size : Configuration::BoardValue::Position);
}
}  // namespace

void Configure(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<WhackAMoleGame>("whackAMole");
    if (game == nullptr) return;
    Scene& scene = updater.SceneData();
    // Read before any asset, so a tag that is no whole number refuses the scene with the game
    // unchanged.
    const auto maxPoint = Configuration::ParseInt(scene.tag.value_or(""));
    if (!maxPoint) {
        return updater.RefuseScene("tag: the maximum score \"" + scene.tag.value_or("") + "\" is not a whole number");
    }
    const Engine::Vector2 targetPanel = game->TargetPanel ? game->TargetPanel->rect().size() : Engine::Vector2{};
    const Engine::Vector2 obstaclePanel = game->ObstaclePanel ? game->ObstaclePanel->rect().size() : Engine::Vector2{};
    std::vector<ObstacleData> obstacles;
    std::vector<MovingTargetData> targets;
    // Parts are tied to their owner by refKey. An owner without a key has no parts, and both keys
    // are checked for presence before they are compared.
    auto parts = [&](const Asset& owner, auto&& f) {
        for (Asset& part : scene.assets)
            if (part.refKey && owner.key && *part.refKey == *owner.key) f(part);
    };
    for (Asset& asset : scene.assets) {
        if (Contains(asset, "image-obstacle")) {
            ObstacleData o;
            o.ObstacleSprite = Configuration::ParseSprite(asset);
            parts(asset, [&](const Asset& part) {
                if (Contains(part, "anchor-obstacle")) {
                    // A value that cannot be read leaves the field as ObstacleData had it.
                    if (auto v = Read(updater, part, obstaclePanel, false)) o.Position = *v;
                } else if (Contains(part, "size-obstacle")) {
                    if (auto v = Read(updater, part, obstaclePanel, true)) o.Size = *v;
                }
            });
            obstacles.push_back(o);
        } else if (asset.key == "image-background") {
            // The picture the obstacles stand on, laid over the whole field.
            auto* field = game->TargetPanel ? game->TargetPanel->ParentRect() : nullptr;
            if (auto sprite = Configuration::ParseSprite(asset); sprite && field)
                if (auto* image = field->GetComponent<Engine::Image>()) image->sprite = sprite;
        } else if (Contains(asset, "image-target")) {
            MovingTargetData t;
            t.TargetSprite = Configuration::ParseSprite(asset);
            bool bad = false;
            parts(asset, [&](const Asset& part) {
                if (bad) return;
                const std::string value = part.value.value_or("");
                // Stores the parsed number, or marks the target bad and leaves the field alone. A
                // part without a value arrives here as empty text. A part that is absent
                // altogether is no error: the field keeps its default, such as 0 points.
                auto number = [&](auto parsed, auto& out) {
                    if (parsed) out = *parsed;
                    else {
                        Engine::Log::Error(Where(updater, "asset \"" + part.key.value_or("") + "\"") + ": \"" + value +
                                           "\" is not a number; the configuration stops");
                        bad = true;
                    }
                };
                if (Contains(part, "anchor-target")) {
                    if (auto v = Read(updater, part, targetPanel, false)) t.StartPosition = *v;
                } else if (Contains(part, "size-target")) {
                    if (auto v = Read(updater, part, targetPanel, true)) t.Size = *v;
                } else if (Contains(part, "destination-target")) {
                    if (auto v = Read(updater, part, targetPanel, false)) t.PointToReach = *v;
                } else if (Contains(part, "waitingtime-target")) {
                    number(Configuration::ParseFloat(value), t.WaitingTime);
                } else if (Contains(part, "valuetoadd-target")) {
                    number(Configuration::ParseInt(value), t.ValueToAdd);
                } else if (Contains(part, "speed-target")) {
                    number(Configuration::ParseFloat(value), t.Speed);
                }
            });
            // Leaves Configure itself, not just this target: MaxPoint and the content the game
            // already had stay as they were.
            if (bad) return;
            // A target that never moves would never show itself, and a wait below nothing means none.
            if (t.Speed <= 0) {
                Engine::Log::Warning(Where(updater, "asset \"" + asset.key.value_or("") + "\"") +
                                     ": no speed above zero; the target moves at speed 20");
                t.Speed = 20;
            }
            t.WaitingTime = std::max(0.0f, t.WaitingTime);
            targets.push_back(t);
        }
    }
    // Set before SetContent, whose closing Refresh writes the score line from it.
    game->MaxPoint = *maxPoint;
    // One target worth points is enough, because a target can score again on each round trip: a
    // single one worth 1 reaches a maximum of 10 in ten trips.
    const bool reachable = std::any_of(targets.begin(), targets.end(), [](const MovingTargetData& t) { return t.ValueToAdd > 0; });
    if (*maxPoint <= 0 || !reachable)
        return updater.RefuseScene("tag: the maximum score " + std::to_string(*maxPoint) +
                                   (reachable ? " is not above zero" : " can never be reached: no target is worth points"));
    game->SetContent(std::move(obstacles), std::move(targets));
}

}  // namespace Rovanter::WhackAMole
