/*
 * Decides which scene of the scenario comes next and gets it launched. Begin picks the entry
 * point, or leaves that to the answer to the AR popups. Load makes a scene current, finds its
 * table row and asks the world for the engine scene; once that is loaded, OnSceneLoaded hands the
 * scene to the launch hook. Run carries out the Succeed and EndStage steps that results and passed
 * scenes leave behind, until none remains. The steps share the current scene held in running_: its
 * keys name the next one, so it is set before a load is tried.
 */
#include "content/scenario_flow.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/media/camera_service.h"

namespace Rovanter {

namespace {

// An absent value and an empty one read the same from here on, so callers only test for empty.
std::string Text(const std::optional<std::string>& value) { return value.value_or(""); }

}  // namespace

// All four arguments are kept as references and must outlive the flow.
ScenarioFlow::ScenarioFlow(Engine::World& world, RunningScenario& running, const std::vector<SceneType>& sceneTypes,
                           const SceneType& sceneMapType)
    : world_(world), running_(running), sceneTypes_(sceneTypes), sceneMapType_(sceneMapType) {}

// The listener's lambda captures this, so it must not stay registered once the flow is gone.
ScenarioFlow::~ScenarioFlow() { StopListening(); }

// Asked of the world at each use and possibly null, so every caller tests the pointer as well as
// the single hook.
FlowHooks* ScenarioFlow::Hooks() const { return world_.GetService<FlowHooks>(); }

bool ScenarioFlow::MapBased() const { return running_.current && running_.current->isMapBased; }

void ScenarioFlow::Problem(const std::string& message) {
    Engine::Log::Error("[ScenarioFlow] " + message);
    if (FlowHooks* hooks = Hooks(); hooks && hooks->showProblem) hooks->showProblem(message);
}

// True means no scene has been loaded yet: the popups are prepared and the flow rests until
// UserDeniedArInstallation or GoToStageMapZero is called. The resume point waits in resumeAt_
// meanwhile.
bool ScenarioFlow::Begin() {
    ended_ = false;
    refusedSincePlayed_.clear();
    // A tool that runs start-up alone gives no table: nothing is played, nothing recorded.
    if (sceneTypes_.empty()) {
        Engine::Log::Info("[ScenarioFlow] no scene types: no scene is loaded");
        return false;
    }
    FlowHooks* hooks = Hooks();
    resumeAt_ = hooks && hooks->resumeAt ? hooks->resumeAt() : std::nullopt;
    // The first stage is entered only without a resume point, so that saved progress is not moved
    // back to the start.
    if (!resumeAt_ && hooks && hooks->goToFirstStage) hooks->goToFirstStage();
    // AR scenes need a camera to film the printed pictures; asked at every start, since a
    // camera may have been plugged in or taken away since the last one.
    arAvailable = Engine::CameraService::Of(world_).HasCamera();
    if (!ScenerioRequireArCoreOrArKit() || arAvailable) {
        if (arAvailable) Engine::Log::Info("[ScenarioFlow] a camera is there: AR scenes are played");
        Engine::Log::Info("Load Scene");
        GoToFirst();
        return false;
    }
    if (hooks == nullptr || !hooks->prepareArPopups) {
        // Nothing here can ask the player about AR: the AR scenes are passed and the rest played,
        // rather than waiting for an answer that cannot come.
        Engine::Log::Info("[ScenarioFlow] the scenario has AR scenes and no AR here: they are passed");
        UserDeniedArInstallation();
        return false;
    }
    std::string title, unsupported, install;
    bool haveTitle = false, haveUnsupported = false, haveInstall = false;
    // The first "Values" asset with each key wins, even when its value is empty; a text the
    // scenario lacks is passed on as an empty string.
    if (running_.current)
        for (const Asset& asset : running_.current->scenarioAssets) {
            if (haveTitle && haveUnsupported && haveInstall) break;
            if (Text(asset.group) != "Values") continue;
            const std::string key = Text(asset.key);
            if (key == "text-title-ar" && !haveTitle) title = Text(asset.value), haveTitle = true;
            if (key == "text-unsuported-ar" && !haveUnsupported) unsupported = Text(asset.value), haveUnsupported = true;
            if (key == "text-needinstall-ar" && !haveInstall) install = Text(asset.value), haveInstall = true;
        }
    if (hooks && hooks->prepareArPopups) hooks->prepareArPopups(title, install, unsupported);
    return true;
}

void ScenarioFlow::GoToFirst() {
    // Taking the resume point also clears it, so it serves once: a later call starts at the first
    // scene.
    if (std::optional<std::string> resume = std::exchange(resumeAt_, std::nullopt)) {
        if (resume->empty() && MapBased()) {
            Engine::Log::Info("[ScenarioFlow] resumed on the map");
            LoadMap();
            return;
        }
        // An empty key means the map, so it gets here only in a scenario without one; it then
        // counts as naming no scene, like an unknown key.
        if (const Scene* scene = resume->empty() ? nullptr : FindScene(*resume)) {
            Engine::Log::Info("[ScenarioFlow] resumed at the stage of " + *resume);
            LoadScene(scene);
            return;
        }
        Engine::Log::Warning("[ScenarioFlow] the saved progress names no scene (\"" + *resume + "\"); the scenario starts again");
        // Begin skipped this hook because there was a resume point; now that the point has proved
        // useless, the first stage has to be entered here.
        if (FlowHooks* hooks = Hooks(); hooks && hooks->goToFirstStage) hooks->goToFirstStage();
    }
    const Scene* first = nullptr;
    if (auto place = running_.FirstScene())
        first = &running_.current->stages[place->stage].scenes[place->scene];
    if (first == nullptr) {
        Problem("the scenario has no scene to play");
        return;
    }
    LoadScene(first);
}

void ScenarioFlow::GoToStageMapZero() {
    Engine::Log::Info("Loading zero scene");
    GoToFirst();
}

void ScenarioFlow::UserDeniedArInstallation() {
    // Cleared before the first load, because Load passes AR scenes by this flag.
    arAvailable = false;
    GoToStageMapZero();
}

// The scene must not be null: Load reads it at once.
void ScenarioFlow::LoadScene(const Scene* scene) {
    Next next = Load(scene);
    Run(next);
}

ScenarioFlow::Next ScenarioFlow::Load(const Scene* scene) {
    Engine::Log::Info("[LoadScene] Loading scene : " + Text(scene->name) + "  -  " + Text(scene->key));
    // Set even for a scene that turns out to be passed, since Succeed then follows the success key
    // of the current scene.
    running_.SetCurrentScene(scene);
    const SceneType* row = GetSceneType(*scene);
    if (row == nullptr) {
        Problem("the scene \"" + Text(scene->key) + "\" has the type \"" + Text(scene->type) +
                "\", which this player cannot play; it is passed");
        Passed(*scene, false);
        return Next::Succeed;
    }
    if (row->isArCoreOrArKit && !arAvailable) {
        Engine::Log::Info("Scene is ar core and not compatible");
        Passed(*scene, true);
        return Next::Succeed;
    }
    Engine::Log::Info("Load scene at path: " + row->path);
    if (FlowHooks* hooks = Hooks(); hooks && hooks->sceneLoading) hooks->sceneLoading(*scene, *row);
    // Any earlier listener goes first, so one load never launches twice. The new one is added
    // before LoadScene so that the event is caught even if it is raised during the call.
    StopListening();
    loadedListener_ = world_.sceneLoaded.AddListener([this](Engine::Scene& loaded) { OnSceneLoaded(loaded); });
    if (!world_.LoadScene(row->path)) {
        // Without this, the next engine scene loaded for another reason would be taken for this
        // one.
        StopListening();
        Problem("the scene \"" + Text(scene->key) + "\" cannot be shown (no engine scene " + row->path + "); it is passed");
        Passed(*scene, false);
        return Next::Succeed;
    }
    return Next::None;
}

void ScenarioFlow::SceneRefused(const std::string& why) {
    const Scene* scene = running_.CurrentScene();
    if (scene == nullptr) return;
    // The map has no scene to go on to: the player is told and stays on it.
    if (running_.OnMap()) return Problem("the map cannot be played (" + why + ")");
    // Tells OnSceneLoaded, which may be waiting for the launch hook to return, that the scene was
    // not kept.
    refusedInLaunch_ = true;
    Problem("the scene \"" + Text(scene->key) + "\" cannot be played (" + why + "); it is passed");
    if (FlowHooks* hooks = Hooks(); hooks && hooks->sceneRefused) hooks->sceneRefused(*scene, why);
    // Each refused scene is left a frame later, so the loop guard of Run does not see a chain of
    // them: one coming back before any scene was played ends the stage.
    if (!refusedSincePlayed_.insert(scene).second) {
        Problem("the scenes refused lead back to each other; the stage ends");
        Run(Next::EndStage);
        return;
    }
    Run(Next::Succeed);
}

void ScenarioFlow::Passed(const Scene& scene, bool ar) {
    if (FlowHooks* hooks = Hooks(); hooks && hooks->scenePassed) hooks->scenePassed(scene, ar);
}

// Zero stands for no listener, which makes repeated calls harmless.
void ScenarioFlow::StopListening() {
    if (loadedListener_ != 0) world_.sceneLoaded.RemoveListener(loadedListener_);
    loadedListener_ = 0;
}

void ScenarioFlow::OnSceneLoaded(Engine::Scene&) {
    StopListening();
    FlowHooks* hooks = Hooks();
    const Scene* scene = running_.CurrentScene();
    // Reset before the hook and tested after it: if the launch brought no refusal, the scene was
    // kept and the chain of refusals is forgotten.
    refusedInLaunch_ = false;
    if (hooks && hooks->launchScene && scene && running_.current) hooks->launchScene(*scene, *running_.current);
    if (!refusedInLaunch_) refusedSincePlayed_.clear();
}

void ScenarioFlow::LoadMap() {
    Engine::Log::Info("[LoadMap]");
    const Scene* left = running_.CurrentScene();
    // Read before ShowMap, while the scene being left is still current; with no such scene the
    // text is cleared.
    running_.mapScene.nextMapText = left ? left->nextMapText : std::nullopt;
    // The map writes the chosen stage's entry here before it reports success.
    running_.mapScene.successSceneKey.reset();
    running_.ShowMap();
    StopListening();
    loadedListener_ = world_.sceneLoaded.AddListener([this](Engine::Scene& loaded) { OnSceneLoaded(loaded); });
    if (FlowHooks* hooks = Hooks(); hooks && hooks->sceneLoading) hooks->sceneLoading(running_.mapScene, sceneMapType_);
    if (!world_.LoadScene(sceneMapType_.path)) {
        StopListening();
        Problem("the map cannot be shown (no engine scene " + sceneMapType_.path + ")");
    }
}

// Does nothing in a scenario without a map.
void ScenarioFlow::GoToMapScene() {
    if (MapBased()) LoadMap();
}

void ScenarioFlow::OnSceneSucceeded() { Run(Next::Succeed); }

// The failure key is tried first, then the success key, so a scene with no usable failure key goes
// on as if it had succeeded. A problem is reported only when a key is given and neither finds a
// scene. With both keys empty, a map-based scenario ends the stage and one without a map stays on
// the current scene.
void ScenarioFlow::OnSceneFailed() {
    const Scene* current = running_.CurrentScene();
    if (current == nullptr) return;
    Engine::Log::Info("Scene failed - Next scene: " + Text(current->failureSceneKey));
    const Scene* scene = FindScene(Text(current->failureSceneKey));
    if (scene == nullptr) scene = FindScene(Text(current->successSceneKey));
    if (scene != nullptr) {
        LoadScene(scene);
        return;
    }
    if (!Text(current->failureSceneKey).empty() || !Text(current->successSceneKey).empty()) {
        Problem("the scene \"" + Text(current->key) + "\" goes on to no scene of the scenario (\"" +
                Text(current->failureSceneKey) + "\" / \"" + Text(current->successSceneKey) + "\")");
        Run(Next::EndStage);
        return;
    }
    if (MapBased()) Run(Next::EndStage);
}

// An empty key is the ordinary end of a stage; a key that finds nothing ends it too, but is
// reported. None comes back when there is no current scene or the next one is loading.
ScenarioFlow::Next ScenarioFlow::Succeed() {
    const Scene* current = running_.CurrentScene();
    if (current == nullptr) return Next::None;
    const std::string key = Text(current->successSceneKey);
    Engine::Log::Info("Scene succeded - Next scene: " + key);
    if (key.empty()) return Next::EndStage;
    const Scene* scene = FindScene(key);
    if (scene == nullptr) {
        Problem("the scene \"" + Text(current->key) + "\" goes on to \"" + key + "\", which is no scene of the scenario");
        return Next::EndStage;
    }
    return Load(scene);
}

void ScenarioFlow::EndStage() {
    if (MapBased()) {
        if (FlowHooks* hooks = Hooks(); hooks && hooks->setCurrentStageSolved) hooks->setCurrentStageSolved();
        LoadMap();
        return;
    }
    // Keeps scenarioEnded to one call per Begin, which resets the flag.
    if (ended_) return;
    ended_ = true;
    Engine::Log::Info("[ScenarioFlow] the scenario is finished");
    if (FlowHooks* hooks = Hooks(); hooks && hooks->scenarioEnded) hooks->scenarioEnded();
}

// Passed scenes lead on to the next without a frame in between; a hook reporting a result
// while this runs is queued rather than nested.
void ScenarioFlow::Run(Next next) {
    if (inLoop_) {
        // One slot only: a later result replaces an earlier one, but None never erases it.
        if (next != Next::None) pending_ = next;
        return;
    }
    inLoop_ = true;
    std::size_t scenes = 0;
    if (running_.current)
        for (const Stage& stage : running_.current->stages) scenes += stage.scenes.size();
    std::size_t passes = 0;
    while (next != Next::None) {
        if (next == Next::EndStage) {
            EndStage();
            next = Next::None;
        } else {
            // With 3 scenes, a chain starting from the map needs at most 4 steps: three that each
            // pass a scene and a fourth that leaves the last. A fifth means that some scene came
            // up twice.
            if (++passes > scenes + 1) {
                Problem("the scenes passed without being played lead back to each other; the stage ends");
                EndStage();
                next = Next::None;
            } else {
                next = Succeed();
            }
        }
        // A queued result is taken up only when the direct chain has come to rest; the swap
        // empties the slot at the same time.
        if (next == Next::None) std::swap(next, pending_);
    }
    inLoop_ = false;
}

// A scene without a key is never found, not even by an empty key. The pointer leads into the
// running scenario's own stages and is valid only as long as they stay unchanged.
const Scene* ScenarioFlow::FindScene(const std::string& key) const {
    if (!running_.current) return nullptr;
    for (const Stage& stage : running_.current->stages)
        for (const Scene& scene : stage.scenes)
            if (scene.key && *scene.key == key) return &scene;
    return nullptr;
}

const SceneType* ScenarioFlow::GetSceneType(const Scene& scene) const {
    const std::string type = Text(scene.type);
    for (const SceneType& row : sceneTypes_)
        if (row.type == type) return &row;
    return nullptr;
}

// Looks at every stage, whether or not the player will get there: a single AR scene in the last
// stage is enough. Scenes without a row are skipped, as Load passes them anyway.
bool ScenarioFlow::ScenerioRequireArCoreOrArKit() const {
    if (!running_.current) return false;
    for (const Stage& stage : running_.current->stages)
        for (const Scene& scene : stage.scenes) {
            const SceneType* row = GetSceneType(scene);
            if (row == nullptr) {
                Engine::Log::Warning("[ScenerioRequireArCoreOrArKit] no scene type for " + Text(scene.name) + " (" +
                                     Text(scene.type) + ")");
                continue;
            }
            if (row->isArCoreOrArKit) return true;
        }
    return false;
}

}  // namespace Rovanter
