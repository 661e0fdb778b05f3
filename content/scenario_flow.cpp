#include "content/scenario_flow.h"

#include "engine/core/log.h"

namespace Rovanter {

void ScenarioFlow::OnSceneSucceeded() {
    const Scene* scene = running_.CurrentScene();
    Engine::Log::Info("Scene succeded - Next scene: " + (scene ? scene->successSceneKey.value_or("") : std::string()));
}

void ScenarioFlow::OnSceneFailed() {
    const Scene* scene = running_.CurrentScene();
    Engine::Log::Info("Scene failed - Next scene: " + (scene ? scene->failureSceneKey.value_or("") : std::string()));
}

}  // namespace Rovanter
