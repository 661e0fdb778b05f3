// Navigation of the running scenario: loading a scene through the scene-type table, what
// happens when a scene reports success or failure, and the way back to the map. The content
// knows no game, progress record or view: what the flow needs from the layers above comes
// through the world's FlowHooks service, composed by the player.
//
// Choices where a scenario's document leaves the flow nowhere to go:
//   - a scene whose type has no row (or whose engine scene cannot be loaded): the error is
//     logged, the player is told, and the scene counts as passed;
//   - a scene its configuration refuses (a record no player could win): the same as a scene
//     of a type without a row, with the reason in the player's notice;
//   - a success or failure key naming no scene: the error is logged, the player is told, and
//     the stage ends as if the key were empty (back to the map, or the end of a scenario
//     without a map);
//   - scenes passed without being played follow their keys in a loop, not by recursion; a
//     chain of them that comes back on itself ends the stage instead of spinning forever;
//   - a scenario without a map ends when a scene succeeds with no success key;
//   - a scenario played before resumes where its progress record says the player was: the
//     entry scene of the stage being visited, else the map of a map-based scenario whose
//     stages were played (a scene's own position is not recorded: its stage starts again).
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/running_scenario.h"
#include "engine/core/event_list.h"

namespace Engine {
class World;
class Scene;
}  // namespace Engine

namespace Rovanter {

// One row of the scene-type table: the engine scene that plays a scene type.
struct SceneType {
    std::string type;
    std::string path;
    bool isArCoreOrArKit = false;
};

// What the layers above the content do for the flow; every hook may be empty.
struct FlowHooks {
    // The stage progress record: enter the first stage, close the current one.
    std::function<void()> goToFirstStage;
    // Where a scenario played before goes on: the entry scene key of the stage the player was
    // in, or an empty key for the map. None: a first start (the first stage, its first scene).
    std::function<std::optional<std::string>()> resumeAt;
    std::function<void()> setCurrentStageSolved;
    // Configures a scene once its engine scene is loaded (the scene configurator).
    std::function<void(const Scene&, const Scenario&)> launchScene;
    // A scene the engine scene of `row` is about to be loaded for (orientation, views).
    std::function<void(const Scene&, const SceneType&)> sceneLoading;
    // The AR popups: title, the install message, the unsupported message.
    std::function<void(const std::string&, const std::string&, const std::string&)> prepareArPopups;
    // Something in the scenario's document the player should know went wrong.
    std::function<void(const std::string&)> showProblem;
    // A scenario without a map has been played to its end.
    std::function<void()> scenarioEnded;
    // A scene counted as passed without being played: `played` false when nothing could play
    // it (no row, no engine scene), true for an AR scene on a device without AR.
    std::function<void(const Scene&, bool ar)> scenePassed;
    // A scene passed because its configuration refused it (ScenarioUpdater::RefuseScene), with why.
    std::function<void(const Scene&, const std::string& why)> sceneRefused;
};

class ScenarioFlow {
  public:
    ScenarioFlow(Engine::World& world, RunningScenario& running, const std::vector<SceneType>& sceneTypes,
                 const SceneType& sceneMapType);
    virtual ~ScenarioFlow();
    ScenarioFlow(const ScenarioFlow&) = delete;
    ScenarioFlow& operator=(const ScenarioFlow&) = delete;

    // `arAvailable`: whether the world has a camera, checked by Begin; without one every AR
    // scene is passed (after the AR popups).
    bool arAvailable = false;

    // The end of start-up, once the records are made: the first stage entered, then the first
    // scene loaded, or the AR popups prepared when the scenario needs AR and no camera is
    // there (then true).
    bool Begin();

    void LoadScene(const Scene* scene);
    void LoadMap();
    void GoToMapScene();
    void GoToStageMapZero();
    virtual void OnSceneSucceeded();
    virtual void OnSceneFailed();
    void UserDeniedArInstallation();
    // The scene just loaded cannot be played as its record stands (its configuration step said
    // why): the player is told and the flow goes on as from a scene of a type it cannot play.
    void SceneRefused(const std::string& why);
    void CheckARAvaibility() {}
    void UserAcceptArInstallation() {}
    void ArAvaibilityCheckDone() {}

    // The first scene over the stages and their scenes in document order with that key.
    const Scene* FindScene(const std::string& key) const;
    // The first row of the table with the scene's type.
    const SceneType* GetSceneType(const Scene& scene) const;
    bool ScenerioRequireArCoreOrArKit() const;
    // The scenario without a map has been played to its end.
    bool Ended() const { return ended_; }

  private:
    // What to do after a scene is passed without being played.
    enum class Next { None, Succeed, EndStage };
    FlowHooks* Hooks() const;
    void Problem(const std::string& message);
    void OnSceneLoaded(Engine::Scene& scene);
    void StopListening();
    void Passed(const Scene& scene, bool ar);
    // Loads `scene`; returns what is left to do when the scene was passed instead.
    Next Load(const Scene* scene);
    Next Succeed();
    void EndStage();
    void GoToFirst();
    void Run(Next next);
    bool MapBased() const;

    Engine::World& world_;
    RunningScenario& running_;
    const std::vector<SceneType>& sceneTypes_;
    const SceneType& sceneMapType_;
    Engine::ListenerId loadedListener_ = 0;
    bool inLoop_ = false;
    Next pending_ = Next::None;
    bool ended_ = false;
    std::optional<std::string> resumeAt_;
    // The scenes refused since a scene was last launched and kept (a chain of refusals).
    std::set<const Scene*> refusedSincePlayed_;
    bool refusedInLaunch_ = false;
};

}  // namespace Rovanter
