/*
 * Moves the player between scenes and keeps the last one entered in the scenario's save file. The
 * recording steps ask the world for the scene, set CurrentScene and then save, so the file holds
 * the new name. GoToSavedScene reads it back to resume. The file path comes from the running
 * scenario, so without one nothing is saved or loaded.
 */
#include "progress/scene_history.h"

#include <system_error>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "progress/localized_stage.h"
#include "progress/save_file.h"
#include "progress/scenario_events.h"
#include "progress/scenario_progress_context.h"

namespace Rovanter {

namespace {

void LoadEngineScene(const std::string& name) {
    Engine::World* world = Engine::World::Current();
    if (!world) {
        Engine::Log::Error("No world to load the scene " + name + " into");
        return;
    }
    world->LoadScene(name);
}

std::string PathOrNone(const std::optional<std::filesystem::path>& path) { return path ? PathText(*path) : std::string(); }

}  // namespace

std::optional<std::filesystem::path> SceneHistory::SaveFilePath() { return ScenarioSaveFilePath("_SceneHistory"); }

void SceneHistory::GoTo(const std::string& sceneName) {
    Engine::Log::Info("GoTo " + sceneName);
    if (sceneName.empty()) {
        // An empty name marks the end of the chain: the listeners are told, and CurrentScene and
        // the file stay as they were.
        ScenarioEvents::SceneSucceeded();
        return;
    }
    LoadEngineScene(sceneName);
    CurrentScene = sceneName;
    Save();
}

// CurrentScene and the file keep the earlier scene, so a later GoToSavedScene does not return to
// this one.
void SceneHistory::GoToWithoutSave(const std::string& sceneName) { LoadEngineScene(sceneName); }

void SceneHistory::GoToMapScene() {
    LoadEngineScene(MapScene);
    CurrentScene = MapScene;
    Save();
}

void SceneHistory::GoToFirstScene() {
    // The path is taken first: the file to write is the one of the scenario being left.
    auto path = SaveFilePath();
    if (IScenarioProgressContext* context = IScenarioProgressContext::Current()) context->DestroyDataBase();
    LoadEngineScene(FirstScene);
    CurrentScene = FirstScene;
    // Writes to the path taken above instead of calling Save, which would ask the context for it
    // again after the database was told to go.
    SaveTo(path);
}

void SceneHistory::GoToSavedScene() {
    auto path = SaveFilePath();
    std::error_code ec;
    // The error code overload does not throw; a failed check counts as no file and leads to the
    // first scene.
    if (path && std::filesystem::exists(*path, ec)) {
        // If the file cannot be read, Load leaves CurrentScene alone, so a scene already held in
        // memory is used.
        Load();
        // A file without a usable scene name must not strand the player on no scene.
        LoadEngineScene(CurrentScene.empty() ? FirstScene : CurrentScene);
        return;
    }
    LoadEngineScene(FirstScene);
}

void SceneHistory::AbortStage() {
    // Goes through the context's own map step, not GoToMapScene above, so this class neither
    // changes CurrentScene nor saves here.
    if (IScenarioProgressContext* context = IScenarioProgressContext::Current()) context->GoToMapScene();
}

void SceneHistory::GoToStage(const LocalizedStage& stage) { Engine::Log::Info("GoToScene " + stage.SceneToLoad); }

void SceneHistory::SceneSucceded() { ScenarioEvents::SceneSucceeded(); }
void SceneHistory::SceneFailed() { ScenarioEvents::SceneFailed(); }

void SceneHistory::Save() { SaveTo(SaveFilePath()); }

void SceneHistory::SaveTo(const std::optional<std::filesystem::path>& path) {
    Engine::Log::Info("[Save]SceneHistorySaveFilePath: " + PathOrNone(path));
    // The file holds the scene name alone, as a single root string, which Load expects.
    if (path) WriteSaveFileBytes(*path, SerializeStringRoot(CurrentScene));
}

void SceneHistory::Load() {
    auto path = SaveFilePath();
    Engine::Log::Info("[Load]SceneHistorySaveFilePath: " + PathOrNone(path));
    if (!path) return;
    SaveFileBytes file = ReadSaveFileBytes(*path);
    if (file.status != SaveReadStatus::Read) return;
    StringRoot root = DeserializeStringRoot(file.bytes);
    if (!root.readable) {
        LogUnreadable(*path, root.error);
        return;
    }
    // A readable file whose root is not a string clears the name, unlike an unreadable one, which
    // keeps it.
    CurrentScene = root.text.value_or(std::string());
}

void SceneHistory::ResetHistory() {
    auto path = SaveFilePath();
    Engine::Log::Info("[Delete]SceneHistorySaveFilePath: " + PathOrNone(path));
    if (path) DeleteSaveFile(*path);
    // Cleared even when there is no path, so memory does not keep a scene that was reset.
    CurrentScene.clear();
}

}  // namespace Rovanter
