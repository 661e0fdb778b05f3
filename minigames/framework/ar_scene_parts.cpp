/*
 * Opens the target-video scene in the current world, or logs an error when there is none, and
 * passes an interaction's end to its listeners.
 */
#include "minigames/framework/ar_scene_parts.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

void LoadAR::LoadARScene() {
    Engine::World* world = Engine::World::Current();
    if (!world) {
        Engine::Log::Error(std::string("No world to load the scene ") + kSceneName + " into");
        return;
    }
    world->LoadScene(kSceneName);
}

void ARController::OnInteractionFinished() {
    Engine::Log::Info("Show Reward window here");
    OnSceneFinished.Invoke();
}
