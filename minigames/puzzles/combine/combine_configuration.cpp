/*
 * Turns the scene's tag and assets into the data of a combining puzzle and hands it to the game.
 * The tag says whether order counts, and each picture asset becomes a component, which belongs to
 * the recipe when another asset refers to it and is a decoy otherwise. Doubtful values are warned
 * about and replaced by a fallback, while a recipe that cannot be made is refused. The count of
 * slots is checked last, because it needs the recipe that SetGameContent builds.
 */
#include <set>

#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "minigames/puzzles/combine/combine_game.h"

namespace Rovanter::Combine {
namespace {
using Orvik::MiniGames::CombineGame;
using Orvik::MiniGames::CombineGameData;
using Orvik::MiniGames::ComponentData;

bool Contains(const Asset& a, std::string_view part) { return a.key && a.key->find(part) != std::string::npos; }
}  // namespace

void UpdateCombineGame(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<CombineGame>(kKindWord);
    if (game == nullptr) return;
    Scene& scene = updater.SceneData();
    const Configuration::SceneValues values(updater, "[UpdateCombineGame]");
    CombineGameData data;
    const std::string tag = scene.tag.value_or("");
    if (auto ordered = Configuration::ParseBool(tag)) {
        data.IsOrdered = *ordered;
    } else {
        values.Warn("tag", "\"" + tag + "\" is not true or false; the recipe may be made in any order");
    }
    std::vector<Asset>& assets = scene.assets;
    // Gathered before the main loop and without regard to whether a picture loads, so that the
    // later check for unknown references catches only keys the scene really lacks.
    std::set<std::string> componentKeys;
    for (const Asset& a : assets)
        if (Contains(a, "image-component") && a.key) componentKeys.insert(*a.key);
    bool targetNamed = false, cannotBeMade = false;
    for (Asset& asset : assets) {
        if (Contains(asset, "audio-successsound-combinegame")) {
            if (!asset.value.value_or("").empty()) data.SuccessSound = updater.Clip(asset);
        } else if (Contains(asset, "data-targetedcomponent")) {
            data.TargetedComponent.Name = asset.value.value_or("");
            targetNamed = true;
        } else if (Contains(asset, "image-component")) {
            // Only components already accepted count towards the limit; one skipped for want of a
            // picture takes no place.
            if (static_cast<int>(data.Components.size()) >= kMostComponents) {
                values.Warn(asset.key.value_or(""), "more than " + std::to_string(kMostComponents) + " components; this one is left out");
                continue;
            }
            ComponentData c;
            c.Sprite = values.Sprite(asset);
            // The first asset whose refKey equals this asset's key is its rank: that asset's key
            // becomes the component's name and its value the position. A later asset with the same
            // reference is ignored.
            const Asset* rank = nullptr;
            for (const Asset& other : assets)
                if (other.refKey && asset.key && *other.refKey == *asset.key) {
                    rank = &other;
                    break;
                }
            if (rank != nullptr) {
                c.Name = rank->key.value_or("");
                c.Quantity = 1;
                c.IsRight = true;
                if (auto position = Configuration::ParseInt(rank->value.value_or(""))) {
                    c.Position = *position;
                } else {
                    values.Warn(rank->key.value_or(""), "the rank \"" + rank->value.value_or("") +
                                                            "\" is not a whole number; the component comes after the ranked ones");
                    // 1 << 20 is 1048576, so ranks 1, 2 and an unreadable one sort as 1, 2,
                    // 1048576. Several unreadable ranks tie and keep their scene order, since the
                    // game sorts stably.
                    c.Position = 1 << 20;
                }
            } else {
                // Decoys share this one name. CombineComponents looks names up among the recipe's
                // own, so a decoy in the mix makes it wrong.
                c.Name = "false";
            }
            if (!c.Sprite) {
                // A component that cannot be shown could never be dragged in.
                if (c.IsRight) {
                    values.Refuse("the recipe's component \"" + asset.key.value_or("") + "\" has no picture to show in the grid");
                    cannotBeMade = true;
                }
                continue;
            }
            data.Components.push_back(std::move(c));
        }
    }
    // A rank that names a component the scene does not have: the recipe lacks it.
    for (const Asset& a : assets)
        if (a.refKey && a.refKey->find("image-component") != std::string::npos && !componentKeys.contains(*a.refKey)) {
            values.Refuse("\"" + a.key.value_or("") + "\" puts \"" + *a.refKey + "\" in the recipe, but the grid has no such component");
            cannotBeMade = true;
        }
    if (!targetNamed) values.Warn("data-targetedcomponent", "missing; the recipe has no name");
    const bool anyRight = std::any_of(data.Components.begin(), data.Components.end(), [](const ComponentData& c) { return c.IsRight; });
    // Skipped when a refusal above already gives the cause, so one missing picture is not reported
    // twice.
    if (!anyRight && !cannotBeMade) {
        values.Refuse("no \"image-component\" is in the recipe: there is nothing to combine");
    }
    game->SetGameContent(data);
    // Each unit of quantity needs its own slot: quantities 1, 1 and 2 need four. With hasOneSlot
    // the single slot takes any number of pieces, so there is nothing to check.
    int needed = 0;
    for (const auto& r : game->targetedComponent->recipes) needed += r.quantity;
    if (!game->hasOneSlot && needed > static_cast<int>(game->slots.size())) {
        values.Refuse("the recipe takes " + std::to_string(needed) + " components and the scene has " + std::to_string(game->slots.size()) +
                    " slots");
    }
}

}  // namespace Rovanter::Combine
