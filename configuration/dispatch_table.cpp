// Scene type -> configuration step. The games' own steps come from the registry handed to the
// updater (each game's descriptor); nothing here names a game. A type without a step
// configures nothing, its game is still initialised.
#include <array>
#include <string_view>

#include "configuration/scenario_updater.h"
#include "minigames/framework/game_registry.h"

namespace Rovanter {
namespace {
// Camera scenes known before their games exist: their scenes have nothing to fill from assets.
// A registered game of the same type takes precedence, so these rows never need editing when the
// game arrives (they can go then).
constexpr std::array<std::string_view, 3> kTypesWithoutStep{"Photobooth", "Photobooth_Landscape", "ScanAR"};
}  // namespace

const ScenarioUpdater::Step* ScenarioUpdater::FindStep(const GameRegistry* games, std::string_view sceneType) {
    if (games != nullptr)
        if (const GameDescriptor* game = games->Find(sceneType); game && game->configure) return &game->configure;
    static const Step nothing = [](ScenarioUpdater&) {};
    for (std::string_view type : kTypesWithoutStep)
        if (type == sceneType) return &nothing;  // exact and case-sensitive
    return nullptr;
}

}  // namespace Rovanter
