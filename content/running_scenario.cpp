/*
 * Tracks the player's place as list positions and turns them into records on each call. The map
 * flag lies over the place: while it is set, CurrentScene gives mapScene, but the stored place
 * remains. Setting a scene or place clears the flag.
 */
#include "content/running_scenario.h"

namespace Rovanter {

namespace {

template <class Records>
auto* At(Records& records, std::size_t index) {
    // An index equal to the size is already out of range and gives null.
    return index < records.size() ? &records[index] : nullptr;
}

}  // namespace

Scene* RunningScenario::CurrentScene() {
    // The const overload does the lookup; casting back is allowed because this object and the
    // scenario it points to are not const here.
    return const_cast<Scene*>(static_cast<const RunningScenario&>(*this).CurrentScene());
}

const Scene* RunningScenario::CurrentScene() const {
    if (onMap_) return &mapScene;
    const Stage* stage = CurrentStage();
    return stage && place_ ? At(stage->scenes, place_->scene) : nullptr;
}

const Stage* RunningScenario::CurrentStage() const {
    if (!current || !place_) return nullptr;
    return At(current->stages, place_->stage);
}

std::optional<ScenePlace> RunningScenario::FirstScene() const {
    if (!current) return std::nullopt;
    auto lowest = [](const auto& list) {
        std::optional<std::size_t> best;
        // The strict comparison keeps the earlier of equals: orders 3, 1, 1 give index 1.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!best || list[i].order < list[*best].order) best = i;
        return best;
    };
    auto stage = lowest(current->stages);
    if (!stage) return std::nullopt;
    auto scene = lowest(current->stages[*stage].scenes);
    // No other stage is tried: if the lowest-order stage is empty, the result is none.
    if (!scene) return std::nullopt;
    return ScenePlace{*stage, *scene};
}

void RunningScenario::SetCurrentScene(const Scene* scene) {
    onMap_ = false;
    place_.reset();
    if (!current || !scene) return;
    for (std::size_t s = 0; s < current->stages.size(); ++s) {
        const auto& scenes = current->stages[s].scenes;
        // Matches by address, so an equal copy of a scene is not found. The third scene of the
        // second stage gives {1, 2}.
        if (!scenes.empty() && scene >= scenes.data() && scene < scenes.data() + scenes.size()) {
            place_ = ScenePlace{s, static_cast<std::size_t>(scene - scenes.data())};
            return;
        }
    }
}

// Positions are not checked here; CurrentScene and CurrentStage check them when they read.
void RunningScenario::SetCurrentPlace(std::optional<ScenePlace> place) {
    onMap_ = false;
    place_ = place;
}

void RunningScenario::ShowMap() { onMap_ = true; }

// Depends on current, so it must be set first; without a scenario the type is NotLocalizedMap.
void RunningScenario::MakeMapScene() {
    mapScene = Scene{};
    mapScene.type = current && current->isMapBased ? "LocalizedMap" : "NotLocalizedMap";
}

Loot* RunningScenario::LootAt(const LootPlace& place) {
    if (!current) return nullptr;
    Stage* stage = At(current->stages, place.stage);
    Scene* scene = stage ? At(stage->scenes, place.scene) : nullptr;
    return scene ? At(scene->lootList, place.loot) : nullptr;
}

}  // namespace Rovanter
