/*
 * Keeps the descriptors in the order they were added and answers by searching them for an exact
 * scene type. Add lets no type belong to two games, so the first match in Find is the only owner.
 * The scene builders and solvers handed out copy what they need from the descriptor, so they do
 * not depend on the registry's storage.
 */
#include "minigames/framework/game_registry.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "minigames/framework/template_solver.h"

namespace Rovanter {

bool IsLandscapeType(std::string_view type) {
    constexpr std::string_view suffix = "_Landscape";
    // The size test comes first because the subtraction would wrap for a shorter name and substr
    // would throw. A name that is only the suffix does not count as landscape.
    return type.size() > suffix.size() && type.substr(type.size() - suffix.size()) == suffix;
}

void GameRegistry::Add(GameDescriptor descriptor) {
    for (const std::string& type : descriptor.sceneTypes)
        if (const GameDescriptor* owner = Find(type)) {
            Engine::Log::Error("[GameRegistry] scene type \"" + type + "\" of " + descriptor.name + " already belongs to " +
                               owner->name + "; " + descriptor.name + " is not registered");
            // One clash refuses the whole descriptor, including its types that are still free.
            return;
        }
    games_.push_back(std::move(descriptor));
}

// The pointer leads into games_, so a later Add may invalidate it; use it before adding more.
const GameDescriptor* GameRegistry::Find(std::string_view sceneType) const {
    for (const GameDescriptor& game : games_)
        for (const std::string& type : game.sceneTypes)
            if (type == sceneType) return &game;
    return nullptr;
}

std::vector<SceneTypeInfo> GameRegistry::SceneTypes() const {
    std::vector<SceneTypeInfo> out;
    for (const GameDescriptor& game : games_)
        for (const std::string& type : game.sceneTypes) out.push_back({type, IsLandscapeType(type), game.arOnly});
    return out;
}

void GameRegistry::RegisterScenes(Engine::World& world) const {
    for (const GameDescriptor& game : games_) {
        // A game without a builder gets no engine scene, yet Find and SceneTypes still report it.
        if (!game.build) continue;
        for (const std::string& type : game.sceneTypes)
            world.RegisterScene({type, "Scenes/" + type + ".scene",
                                 [build = game.build, options = GameSceneOptions{type, IsLandscapeType(type)}](Engine::Scene& s) {
                                     build(s, options);
                                 }});
    }
}

std::function<bool(Engine::Harness&)> GameRegistry::SolverFor(std::string_view sceneType) const {
    const GameDescriptor* game = Find(sceneType);
    if (game == nullptr || !game->solve) return nullptr;
    return [solve = game->solve, winPopup = game->winPopup](Engine::Harness& h) { return PlayThroughTemplate(h, solve, winPopup); };
}

}  // namespace Rovanter
