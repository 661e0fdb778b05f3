// The scene history: knows the first scene, the map scene and the scene last entered through
// it, remembers the last one on disk per scenario, and offers the navigation steps buttons and
// events bind to. Its success and failure steps raise the scenario events.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Rovanter {

class LocalizedStage;

class SceneHistory {
public:
    std::string FirstScene;
    std::string MapScene;
    std::string SaveFileName = "ScenarioName";  // not used for the path: the scenario's name is
    std::string CurrentScene;

    // An empty name reports success instead of loading anything.
    void GoTo(const std::string& sceneName);
    void GoToWithoutSave(const std::string& sceneName);
    void GoToMapScene();
    // Leaves the scenario: its database goes, and its file keeps the first scene.
    void GoToFirstScene();
    void GoToSavedScene();
    void AbortStage();
    void GoToStage(const LocalizedStage& stage);
    void SceneSucceded();
    void SceneFailed();
    void Save();
    void Load();
    void ResetHistory();

    static std::optional<std::filesystem::path> SaveFilePath();

private:
    void SaveTo(const std::optional<std::filesystem::path>& path);
};

}  // namespace Rovanter
