/*
 * Turns a scene record's assets into the blocks of a sliding puzzle and refuses the scene when the
 * board cannot be played. One pass sorts the assets into pictures and anchors, a second joins each
 * anchor to its picture, so their order in the record does not matter. SetBricks then builds the
 * board and PlanMoves searches it for a way out.
 */
#include <regex>

#include "configuration/scenario_updater.h"
#include "engine/core/log.h"
#include "minigames/puzzles/brain_teaser/brain_teaser_game.h"

namespace Rovanter::BrainTeaser {

void UpdateBrainTeaser(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<Orvik::MiniGames::MovePuzzleGame>(kKindWord);
    if (game == nullptr) return;
    Scene& scene = updater.SceneData();
    game->sceneKey = scene.key.value_or("");
    const std::string where = "[UpdateBrainTeaser] scene \"" + scene.key.value_or("") + "\"";
    // regex_match needs the whole key to fit, so "#item-3" is a picture and "#item-3-anchor" only
    // an anchor.
    static const std::regex picture("^#item-(\\d+|target)$"), anchor("^#item-(\\d+|target)-anchor$");
    std::map<std::string, std::string> pictures;
    std::vector<std::map<std::string, std::string>> items;
    for (const Asset& asset : scene.assets) {
        const std::string key = asset.key.value_or("");
        if (std::regex_match(key, picture)) {
            pictures[key.substr(1)] = asset.value.value_or("");
        } else if (std::regex_match(key, anchor)) {
            std::string refKey = asset.refKey.value_or("");
            // Pictures are stored without their leading '#', so "#item-3" and "item-3" both find
            // the same one.
            if (!refKey.empty() && refKey.front() == '#') refKey.erase(0, 1);
            items.push_back({{"Key", key}, {"Value", asset.value.value_or("")}, {"Tag", asset.tag.value_or("")}, {"RefKey", refKey}});
        }
    }
    // A record without blocks plays the board the scene was built with.
    if (items.empty()) {
        Engine::Log::Info(where + ": no \"#item-...-anchor\" block; the board as built is played");
        if (game->problem) updater.RefuseScene(*game->problem);
        return;
    }
    for (auto& item : items) {
        const auto found = pictures.find(item["RefKey"]);
        if (found == pictures.end())
            Engine::Log::Warning(where + ", key \"" + item["Key"] + "\": its refKey \"" + item["RefKey"] +
                                 "\" names no \"#item-...\" picture; the block keeps the board's look");
        item["Image"] = found == pictures.end() ? std::string() : found->second;
    }
    game->SetBricks(items, scene.gridDefinition.value_or(""));
    if (game->problem) return updater.RefuseScene(*game->problem);
    // A board no sequence of moves can clear would leave the player stuck.
    const Plan plan = PlanMoves(game->CurrentLayout());
    // A plan flagged exhausted does not refuse the scene, even though no way out was found.
    if (!plan.found && !plan.exhausted) updater.RefuseScene("no sequence of moves gets a block out through the exit");
}

}  // namespace Rovanter::BrainTeaser
