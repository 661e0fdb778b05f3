/*
 * Stores and finds the scenario context as a service of the current world; without a world,
 * Current gives null and SetCurrent does nothing.
 */
#include "progress/scenario_progress_context.h"

#include "engine/core/world.h"

namespace Rovanter {

IScenarioProgressContext* IScenarioProgressContext::Current() {
    Engine::World* world = Engine::World::Current();
    return world ? world->GetService<IScenarioProgressContext>() : nullptr;
}

void IScenarioProgressContext::SetCurrent(IScenarioProgressContext* context) {
    if (Engine::World* world = Engine::World::Current()) world->SetService<IScenarioProgressContext>(context);
}

}  // namespace Rovanter
