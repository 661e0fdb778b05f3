// The flow chooses the next scene from the current scene's keys through the scene-type table,
// and never leaves the player nowhere: unknown types and dangling keys are passed or end the
// stage, and chains of passed scenes that loop back end instead of spinning.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/running_scenario.h"
#include "content/scenario_flow.h"
#include "engine/core/world.h"
#include "engine/media/camera_service.h"

using namespace Rovanter;

namespace {

// Runs ScenarioFlow against a real Engine::World and checks where it leaves the player. Tests
// describe scenarios as compact SceneSpec rows; Play turns them into a Scenario, starts the flow
// and steps one frame, because a scene is launched only once the engine has loaded it. A test then
// reports success or failure, steps again, and compares the current scene with what the fixture's
// hooks recorded. The two parameterised suites at either end of that path cover the choice of the
// next scene and the place where an earlier run resumes.
struct SceneSpec {
    SceneSpec(std::string k, std::string t, std::string s = "", std::string f = "", std::string text = "")
        : key(std::move(k)), type(std::move(t)), success(std::move(s)), failure(std::move(f)), nextMapText(std::move(text)) {}
    std::string key, type, success, failure, nextMapText;
};

Scene MakeScene(const SceneSpec& spec, int order) {
    Scene scene;
    scene.key = spec.key;
    scene.name = "Scene " + spec.key;
    scene.type = spec.type;
    scene.order = order;
    // An empty string in a SceneSpec leaves the optional field unset, so in the tables "" means
    // that the scene has no such key at all.
    if (!spec.success.empty()) scene.successSceneKey = spec.success;
    if (!spec.failure.empty()) scene.failureSceneKey = spec.failure;
    if (!spec.nextMapText.empty()) scene.nextMapText = spec.nextMapText;
    return scene;
}

// A world with one engine scene for the playable type and one for the map, and hooks that
// note what the flow asked for.
class FlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.RegisterScene({"Game", "Scenes/Game.scene", [](Engine::Scene&) {}});
        world.RegisterScene({"Map", "Scenes/Map.scene", [](Engine::Scene&) {}});
        // Records the scene's key, or its type when it has no key, which is how the map shows up
        // as "LocalizedMap". For a "Refusing" scene it calls back into the flow while the flow is
        // still launching, so SceneRefused has to cope with being called from inside this hook.
        hooks.launchScene = [this](const Scene& scene, const Scenario&) {
            launched.push_back(scene.key.value_or(scene.type.value_or("")));
            // What the configurator does with a record no player could win.
            if (scene.type == "Refusing") flow->SceneRefused("nothing to win");
        };
        hooks.sceneRefused = [this](const Scene& scene, const std::string& why) {
            refused.push_back(scene.key.value_or("") + ": " + why);
        };
        hooks.setCurrentStageSolved = [this] { ++stagesSolved; };
        hooks.showProblem = [this](const std::string& message) { problems.push_back(message); };
        hooks.scenarioEnded = [this] { ++ended; };
        hooks.prepareArPopups = [this](const std::string& title, const std::string&, const std::string&) {
            arTitle = title;
        };
        // The world is given the address of the fixture's own hooks. TearDown takes it out again,
        // and any further SetUp on the same world has to follow a TearDown.
        world.SetService<FlowHooks>(&hooks);
    }
    void TearDown() override { world.RemoveService<FlowHooks>(&hooks); }

    // Stages of scenes; each stage's scenes in the order given.
    void Play(bool mapBased, const std::vector<std::vector<SceneSpec>>& stages) {
        // The scenario stays shared with running after Play returns, so a test can still change it
        // through running.current and the flow sees the change on its next call.
        auto scenario = std::make_shared<Scenario>();
        scenario->isMapBased = mapBased;
        int stageOrder = 0;
        for (const auto& specs : stages) {
            Stage stage;
            stage.order = ++stageOrder;
            int order = 0;
            // Orders count from 1 and restart in each stage: two stages of two scenes get the
            // scene orders 1, 2 and 1, 2, under stage orders 1 and 2.
            for (const auto& spec : specs) stage.scenes.push_back(MakeScene(spec, ++order));
            scenario->stages.push_back(stage);
        }
        // The scenario has to be in place before the map scene is made and before Begin looks for
        // a first scene.
        running.scenario = running.current = scenario;
        running.MakeMapScene();
        // emplace destroys the flow of an earlier Play before it builds the new one, so two flows
        // never listen to the same world.
        flow.emplace(world, running, rows, mapRow);
        flow->Begin();
        // Begin only asks for the engine scene. This step lets the load finish, and the launch
        // hook runs then.
        Frame();
    }
    void Frame() { world.Step(1.0f / 60.0f); }
    std::string Current() const {
        const Scene* scene = running.CurrentScene();
        return scene ? scene->key.value_or(scene->type.value_or("")) : "<none>";
    }

    // Members are destroyed in reverse order, so flow goes before rows, running, hooks and world,
    // which it was built on. Keep flow declared after them.
    Engine::World world;
    FlowHooks hooks;
    RunningScenario running;
    // Each row is there for a case: "Ar" is marked as an AR type and shares the "Game" engine
    // scene, the second "Game" row shows that the first match wins, and "Broken" names an engine
    // scene that SetUp never registers. "Quiz" is left out on purpose, as the type without a row.
    std::vector<SceneType> rows = {{"Game", "Scenes/Game.scene", false}, {"Ar", "Scenes/Game.scene", true},
                                   {"Game", "Scenes/Other.scene", false}, {"Broken", "Scenes/Missing.scene", false},
                                   {"Refusing", "Scenes/Game.scene", false}};
    SceneType mapRow{"LocalizedMap", "Scenes/Map.scene", false};
    std::optional<ScenarioFlow> flow;
    std::vector<std::string> launched, problems, refused;
    int stagesSolved = 0, ended = 0;
    std::string arTitle;
};

// The first stage holds "b" and the second "a", so a flow that picked its start by key instead of
// by stage order would launch the wrong one. The launch is expected exactly once.
TEST_F(FlowTest, FirstSceneIsLoadedAndConfiguredOnceItsEngineSceneIsThere) {
    Play(true, {{{"b", "Game"}}, {{"a", "Game"}}});
    EXPECT_EQ(launched, std::vector<std::string>{"b"});
    EXPECT_EQ(world.ActiveSceneName(), "Game");
}

// One result reported on the first scene of a stage; where the player is afterwards.
struct ResultCase {
    // Becomes part of the test's name in GoogleTest, so it must be unique and made of letters and
    // digits, without spaces.
    const char* name;
    bool mapBased;
    bool success;
    std::vector<std::vector<SceneSpec>> stages;
    std::string expectedScene;  // the current scene's key, or the map scene's type
    int expectedSolved;
    int expectedEnded;
    // Says only whether the player was told of a problem, not how many times or in which words.
    bool expectProblem;
};

class FlowResultTest : public FlowTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(FlowResultTest, NextSceneFollowsTheKeys) {
    const ResultCase& c = GetParam();
    Play(c.mapBased, c.stages);
    // Drops the launch of s1 made by Play, so that what remains was caused by the reported result
    // alone.
    launched.clear();
    if (c.success)
        flow->OnSceneSucceeded();
    else
        flow->OnSceneFailed();
    // One frame is enough even when scenes are passed: in UnknownTypeIsPassed the flow goes from
    // s1 over x to s3 within the call, and only s3 has to be loaded.
    Frame();
    EXPECT_EQ(Current(), c.expectedScene);
    EXPECT_EQ(stagesSolved, c.expectedSolved);
    EXPECT_EQ(ended, c.expectedEnded);
    EXPECT_EQ(!problems.empty(), c.expectProblem);
    // A scene the player moved to was configured once, and nothing else was.
    const bool moved = c.expectedScene != "s1" && c.expectedEnded == 0;
    // Both conditions of moved are needed. A result of "s1" means the player stayed, and in
    // CycleOfPassedScenesEndsScenario the current scene is "x" although nothing was launched,
    // because the scenario ended there.
    EXPECT_EQ(launched, moved ? std::vector<std::string>{c.expectedScene} : std::vector<std::string>{});
}

// The fields are name, map or not, success or failure, stages, expected scene, stages solved,
// endings, problem. A scene without a key does not run on to its neighbour: in
// EmptyKeyClosesStageOnMap s2 exists, yet success on s1 solves the stage and shows the map.
// Without a map the same success ends the scenario, while a failure without keys leaves the player
// on s1 to try again.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowResultTest,
    ::testing::Values(
        ResultCase{"SuccessToNamedScene", true, true, {{{"s1", "Game", "s2"}, {"s2", "Game"}}}, "s2", 0, 0, false},
        ResultCase{"SuccessAcrossStages", false, true, {{{"s1", "Game", "t1"}}, {{"t1", "Game"}}}, "t1", 0, 0, false},
        ResultCase{"EmptyKeyClosesStageOnMap", true, true, {{{"s1", "Game"}, {"s2", "Game"}}}, "LocalizedMap", 1, 0, false},
        ResultCase{"FailureKeyFirst", true, false, {{{"s1", "Game", "s2", "s3"}, {"s2", "Game"}, {"s3", "Game"}}}, "s3", 0, 0, false},
        ResultCase{"FailureFallsBackToSuccessKey", true, false, {{{"s1", "Game", "s2"}, {"s2", "Game"}}}, "s2", 0, 0, false},
        ResultCase{"FailureWithoutKeysClosesStage", true, false, {{{"s1", "Game"}}}, "LocalizedMap", 1, 0, false},
        ResultCase{"FailureWithoutKeysNoMapStays", false, false, {{{"s1", "Game"}}}, "s1", 0, 0, false},
        ResultCase{"NoMapEndsOnLastSuccess", false, true, {{{"s1", "Game"}}}, "s1", 0, 1, false},
        ResultCase{"UnknownTypeIsPassed", true, true, {{{"s1", "Game", "x"}, {"x", "Quiz", "s3"}, {"s3", "Game"}}}, "s3", 0, 0, true},
        ResultCase{"MissingEngineSceneIsPassed", true, true, {{{"s1", "Game", "x"}, {"x", "Broken", "s3"}, {"s3", "Game"}}}, "s3", 0, 0, true},
        ResultCase{"DanglingSuccessKeyReturnsToMap", true, true, {{{"s1", "Game", "nowhere"}}}, "LocalizedMap", 1, 0, true},
        ResultCase{"DanglingSuccessKeyEndsWithoutMap", false, true, {{{"s1", "Game", "nowhere"}}}, "s1", 0, 1, true},
        ResultCase{"DanglingFailureKeysReturnToMap", true, false, {{{"s1", "Game", "gone", "lost"}}}, "LocalizedMap", 1, 0, true},
        ResultCase{"CycleOfPassedScenesEndsStage", true, true, {{{"s1", "Game", "x"}, {"x", "Quiz", "y"}, {"y", "Quiz", "x"}}}, "LocalizedMap", 1, 0, true},
        ResultCase{"CycleOfPassedScenesEndsScenario", false, true, {{{"s1", "Game", "x"}, {"x", "Quiz", "x"}}}, "x", 0, 1, true}),
    [](const ::testing::TestParamInfo<ResultCase>& param) { return std::string(param.param.name); });

// A scene its configuration refuses is passed like one of a type without a row: the player is
// told why, the flow goes on from its keys a frame later, and refusals that lead back to each
// other end the stage instead of loading the same scenes frame after frame.
struct RefusalCase {
    // Used only as trace text for a failing case, so unlike ResultCase's name it may contain
    // spaces.
    const char* name;
    bool mapBased;
    std::vector<std::vector<SceneSpec>> stages;
    std::string expectedScene;
    int expectedSolved, expectedEnded;
    // The expected refusals in the order they happened, repeats included; the length of this list
    // shows where a cycle was stopped.
    std::vector<std::string> refused;
};

TEST_F(FlowTest, ARefusedSceneIsPassedWithItsReason) {
    // A cycle is ended when a scene is refused for the second time: x, y, x gives three entries
    // before the stage closes, and a scene that leads to itself gives two before the scenario
    // ends.
    const RefusalCase cases[] = {
        {"goes on to its success key", true, {{{"s1", "Game", "x"}, {"x", "Refusing", "s3"}, {"s3", "Game"}}}, "s3", 0, 0, {"x: nothing to win"}},
        {"the last of a stage closes it", true, {{{"s1", "Game", "x"}, {"x", "Refusing"}}}, "LocalizedMap", 1, 0, {"x: nothing to win"}},
        {"the last without a map ends", false, {{{"s1", "Game", "x"}, {"x", "Refusing"}}}, "x", 0, 1, {"x: nothing to win"}},
        {"two refusals in a row", true, {{{"s1", "Game", "x"}, {"x", "Refusing", "y"}, {"y", "Refusing", "s4"}, {"s4", "Game"}}}, "s4", 0, 0,
         {"x: nothing to win", "y: nothing to win"}},
        {"refusals in a cycle end the stage", true, {{{"s1", "Game", "x"}, {"x", "Refusing", "y"}, {"y", "Refusing", "x"}}}, "LocalizedMap", 1, 0,
         {"x: nothing to win", "y: nothing to win", "x: nothing to win"}},
        {"a refusal of itself ends the scenario", false, {{{"s1", "Game", "x"}, {"x", "Refusing", "x"}}}, "x", 0, 1,
         {"x: nothing to win", "x: nothing to win"}},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the service is removed and registered again and the
        // counters are cleared by hand. launched is left alone, since this test does not check it.
        TearDown();
        SetUp();
        refused.clear(), problems.clear(), stagesSolved = ended = 0;
        Play(c.mapBased, c.stages);
        flow->OnSceneSucceeded();
        // Each refusal is passed a frame later, so a chain needs several frames. Eight are more
        // than the longest case uses, and a cycle that went on would show in them as extra entries
        // in refused.
        for (int i = 0; i < 8; ++i) Frame();
        EXPECT_EQ(Current(), c.expectedScene);
        EXPECT_EQ(stagesSolved, c.expectedSolved);
        EXPECT_EQ(ended, c.expectedEnded);
        EXPECT_EQ(refused, c.refused);
        // Stops here when no problem was shown, because front() on an empty vector is undefined.
        ASSERT_FALSE(problems.empty());
        // In every case x is the first scene refused, so the first message always names it, even
        // where y is refused later.
        EXPECT_NE(problems.front().find("the scene \"x\" cannot be played (nothing to win); it is passed"), std::string::npos);
    }
}

// s1 has no success key, so its success solves the first stage and leads to the map, which takes
// over s1's text for the player.
TEST_F(FlowTest, MapTakesTheLeftScenesTextAndEntersTheChosenStage) {
    Play(true, {{{"s1", "Game", "", "", "Allez au kiosque"}}, {{"t1", "Game"}}});
    flow->OnSceneSucceeded();
    Frame();
    ASSERT_TRUE(running.OnMap());
    EXPECT_EQ(running.mapScene.nextMapText.value_or(""), "Allez au kiosque");
    EXPECT_EQ(launched.back(), "LocalizedMap");
    // The map view writes the chosen stage's entry scene, then reports success.
    running.mapScene.successSceneKey = "t1";
    // The map is left through the same call as any other scene, with the key just written into
    // mapScene as its way on.
    flow->OnSceneSucceeded();
    Frame();
    EXPECT_EQ(Current(), "t1");
    EXPECT_EQ(launched.back(), "t1");
    // Still 1 from closing the first stage: leaving the map for t1 does not count as solving
    // another one.
    EXPECT_EQ(stagesSolved, 1);
}

TEST_F(FlowTest, ArScenarioWaitsForThePopupsThenPassesItsArScenes) {
    // Adds the title to the running scenario itself, so it can be called after Play to stand for
    // texts that arrive late.
    auto withTexts = [&] {
        Asset title;
        title.key = "text-title-ar";
        title.group = "Values";
        title.value = "Réalité augmentée";
        running.current->scenarioAssets.push_back(title);
    };
    Play(true, {{{"a1", "Ar", "s2"}, {"s2", "Game"}}});
    // Begin ran before the texts were there: nothing loaded, popups prepared (empty title).
    EXPECT_TRUE(launched.empty());
    withTexts();
    // Begin may be called again on the same flow; this time it finds the title and hands it to the
    // popups.
    flow->Begin();
    EXPECT_EQ(arTitle, "Réalité augmentée");
    // The answer releases the waiting flow. a1 is passed by its success key, so s2 is the only
    // scene ever launched.
    flow->UserDeniedArInstallation();
    Frame();
    EXPECT_EQ(Current(), "s2");
    EXPECT_EQ(launched, std::vector<std::string>{"s2"});
}

// With no hook to show the popups, Begin does not wait for an answer: Play alone brings the player
// to s2.
TEST_F(FlowTest, ArScenarioWithNothingToAskPassesItsArScenesAtOnce) {
    hooks.prepareArPopups = nullptr;  // no AR popups on this device
    Play(true, {{{"a1", "Ar", "s2"}, {"s2", "Game"}}});
    EXPECT_EQ(Current(), "s2") << "the player is not left waiting for an answer that cannot come";
    EXPECT_EQ(launched, std::vector<std::string>{"s2"});
}

// A device with a camera plays its AR scenes: no popups, the AR scene is loaded like any other.
TEST_F(FlowTest, ArScenarioWithACameraPlaysItsArScenes) {
    // Lists one camera but refuses to open it, which shows that a listed device is enough for AR
    // scenes to count as playable.
    struct OneCamera final : Engine::ICameraProvider {
        std::vector<Engine::CameraDevice> Devices() override { return {{"back", false, {}}}; }
        Engine::CameraOpenResult Open(const Engine::CameraDevice&, int, int, int) override {
            return {nullptr, Engine::CameraFailure::OpenFailed, "not opened in this test"};
        }
    };
    // Has to come before Play, because Begin is where the flow finds out whether AR is available.
    Engine::CameraService::Install(world, std::make_shared<OneCamera>());
    Play(true, {{{"a1", "Ar", "s2"}, {"s2", "Game"}}});
    EXPECT_TRUE(flow->arAvailable);
    EXPECT_TRUE(arTitle.empty()) << "nothing to ask";
    EXPECT_EQ(launched, std::vector<std::string>{"a1"});
    // Taken away before the next start: the scenes are passed again, after the popups.
    Engine::CameraService::Install(world, std::make_shared<Engine::NoCameraProvider>());
    launched.clear();
    // Begin decides about AR anew on each call, so the same flow turns from playing AR scenes to
    // asking first. It returns true here although no scene has been launched.
    EXPECT_TRUE(flow->Begin());
    EXPECT_FALSE(flow->arAvailable);
    EXPECT_TRUE(launched.empty());
}

// "dup" is a Game scene in the first stage and a Quiz scene in the second; the type found tells
// which one the lookup took. An empty key finds nothing, just like an unknown one.
TEST_F(FlowTest, LookupsTakeTheFirstInDocumentOrder) {
    Play(true, {{{"s1", "Game"}, {"dup", "Game"}}, {{"dup", "Quiz"}}});
    const Scene* found = flow->FindScene("dup");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->type.value_or(""), "Game");
    EXPECT_EQ(flow->FindScene(""), nullptr);
    EXPECT_EQ(flow->FindScene("none"), nullptr);
    const SceneType* row = flow->GetSceneType(*found);
    ASSERT_NE(row, nullptr);
    // Two rows are named "Game", and the path shows that the first was used; the second would give
    // "Scenes/Other.scene".
    EXPECT_EQ(row->path, "Scenes/Game.scene");
    EXPECT_EQ(flow->GetSceneType(running.current->stages[1].scenes[0]), nullptr);
}

// The success has already asked for s2 when the flow is destroyed. The load still completes in the
// next frame, so a listener left behind in the world would call into a flow that no longer exists.
TEST_F(FlowTest, GoneFlowNoLongerHearsSceneLoads) {
    Play(true, {{{"s1", "Game", "s2"}, {"s2", "Game"}}});
    flow->OnSceneSucceeded();
    flow.reset();  // before the engine has loaded the scene
    Frame();
    EXPECT_EQ(launched, std::vector<std::string>{"s1"});
}

}  // namespace

namespace {

// Where a scenario played before starts again, from what the progress record says.
struct ResumeCase {
    const char* name;
    bool mapBased;
    // Three meanings: no value is a first start, an empty string is a player who stopped on the
    // map between stages, and anything else is the key of the scene to resume.
    std::optional<std::string> resumeAt;
    std::string expectedScene;
    bool enteredFirstStage;
};

class FlowResumeTest : public FlowTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(FlowResumeTest, StartsWhereTheProgressRecordSays) {
    const ResumeCase& c = GetParam();
    int firstStageEntered = 0;
    // Both hooks must be set before Play, since Begin, which Play calls, is where they are used.
    hooks.goToFirstStage = [&] { ++firstStageEntered; };
    hooks.resumeAt = [&] { return c.resumeAt; };
    Play(c.mapBased, {{{"s1", "Game", "s2"}, {"s2", "Game"}}, {{"t1", "Game"}, {"t2", "Game"}}});
    EXPECT_EQ(Current(), c.expectedScene);
    // Exactly one launch: a resumed scenario goes straight to its scene, without loading s1 on the
    // way.
    EXPECT_EQ(launched, std::vector<std::string>{c.expectedScene});
    EXPECT_EQ(firstStageEntered, c.enteredFirstStage ? 1 : 0);
}

// A record that cannot be followed counts as a first start, including entering the first stage.
// That covers a key no scene has, and the empty "on the map" record in a scenario without a map.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowResumeTest,
    ::testing::Values(ResumeCase{"FirstStart", true, std::nullopt, "s1", true},
                      ResumeCase{"InTheSecondStage", true, "t1", "t1", false},
                      ResumeCase{"InTheSecondStageWithoutMap", false, "t1", "t1", false},
                      ResumeCase{"BetweenStagesOnTheMap", true, "", "LocalizedMap", false},
                      ResumeCase{"ARecordNamingNoSceneStartsAgain", true, "gone", "s1", true},
                      ResumeCase{"NoMapToResumeOnStartsAgain", false, "", "s1", true}),
    [](const ::testing::TestParamInfo<ResumeCase>& param) { return std::string(param.param.name); });

}  // namespace
