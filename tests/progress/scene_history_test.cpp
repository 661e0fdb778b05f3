/*
 * Checks how the game moves between scenes and remembers the last one on disk. A call on the
 * history asks the world for a scene, which becomes active when a frame runs, and updates the
 * current scene and the save file where the method is meant to. The fixture joins a temporary
 * folder, a world and a fake scenario, so a test can compare three things: the active scene, the
 * remembered name and the file.
 */
#include "progress/scene_history.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/harness.h"
#include "progress/load_scene_history.h"
#include "progress/save_file.h"
#include "progress/scenario_events.h"
#include "tests/support/fake_scenario_context.h"
#include "tests/support/temp_dir.h"

namespace {
using namespace Rovanter;
using Engine::LogLevel;

// The order of the members matters: the context needs the folder, and the listener needs the
// harness's world and the counter it raises.
struct SceneHistoryFixture : testing::Test {
    RovanterTest::TempDir dir;
    Engine::Harness h;
    RovanterTest::FakeScenarioContext context{dir.Path()};
    SceneHistory history;
    int successes = 0;
    ScenarioEventList::Id listener = ScenarioEvents::Of(h.world()).OnSceneSucceeded.Add([this] { ++successes; });

    SceneHistoryFixture() {
        for (const char* name : {"Menu", "Map", "Memory"}) h.world().RegisterScene({name, std::string("Scenes/") + name + ".scene", nullptr});
        history.FirstScene = "Menu";
        history.MapScene = "Map";
    }

    // Gives nothing when the file could not be read. Whether the bytes then decode to a string is
    // not checked here.
    std::optional<std::string> Saved() {
        SaveFileBytes file = ReadSaveFileBytes(context.File("_SceneHistory"));
        if (file.status != SaveReadStatus::Read) return std::nullopt;
        return DeserializeStringRoot(file.bytes).text;
    }
    // Runs a frame first, because a requested scene is not active before that.
    std::string Loaded() {
        h.Frames(1);
        return h.world().ActiveSceneName();
    }
};

// An empty name means there is no further scene: it counts as success, requests no load and leaves
// no file.
TEST_F(SceneHistoryFixture, GoToWithAnEmptyNameRaisesSuccessOnceAndSavesNothing) {
    history.GoTo("");
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(h.world().IsSceneLoadPending());
    EXPECT_FALSE(std::filesystem::exists(context.File("_SceneHistory")));
    EXPECT_TRUE(h.log().Contains(LogLevel::Info, "GoTo "));
}

TEST_F(SceneHistoryFixture, GoToLoadsRemembersAndSaves) {
    history.GoTo("Memory");
    EXPECT_EQ(Loaded(), "Memory");
    EXPECT_EQ(history.CurrentScene, "Memory");
    EXPECT_EQ(Saved(), "Memory");
    EXPECT_TRUE(h.log().Contains(LogLevel::Info, "GoTo Memory"));
    EXPECT_TRUE(h.log().Contains(LogLevel::Info, "[Save]SceneHistorySaveFilePath: " + context.File("_SceneHistory").generic_string()));
    // Changes the active scene alone: the remembered one stays "Memory", so a later restart would
    // not return to "Map".
    history.GoToWithoutSave("Map");
    EXPECT_EQ(Loaded(), "Map");
    EXPECT_EQ(history.CurrentScene, "Memory");
    history.GoToMapScene();
    EXPECT_EQ(Saved(), "Map");
}

// The file must still be written although the same call destroys the database.
TEST_F(SceneHistoryFixture, GoToFirstSceneDestroysTheDatabaseAndWritesTheLeftScenariosFile) {
    history.GoTo("Memory");
    history.GoToFirstScene();
    EXPECT_EQ(context.destroyed, 1);
    EXPECT_EQ(Loaded(), "Menu");
    EXPECT_EQ(Saved(), "Menu");
}

TEST_F(SceneHistoryFixture, GoToSavedSceneRestoresOrFallsBackToTheFirstScene) {
    history.GoTo("Memory");
    h.Frames(1);
    // A new object stands for a restarted game. Its current scene is empty, so "Memory" can come
    // from nowhere but the file.
    SceneHistory restarted;
    restarted.FirstScene = "Menu";
    restarted.GoToSavedScene();
    EXPECT_EQ(restarted.CurrentScene, "Memory");
    EXPECT_EQ(Loaded(), "Memory");

    // Has to clear both the memory and the file; if the file stayed, the next call would go back
    // to "Memory" instead of "Menu".
    restarted.ResetHistory();
    EXPECT_TRUE(restarted.CurrentScene.empty());
    EXPECT_FALSE(std::filesystem::exists(context.File("_SceneHistory")));
    EXPECT_TRUE(h.log().Contains(LogLevel::Info, "[Delete]SceneHistorySaveFilePath: " + context.File("_SceneHistory").generic_string()));
    restarted.GoToSavedScene();
    EXPECT_EQ(Loaded(), "Menu");
}

TEST_F(SceneHistoryFixture, AFileThatIsNotAStringOrNotReadableLeadsToTheFirstScene) {
    ASSERT_TRUE(WriteSaveFile(context.File("_SceneHistory"), int32_t{7}));
    // Set beforehand to show that a failed restore replaces the old value and does not keep it.
    history.CurrentScene = "Memory";
    history.GoToSavedScene();
    EXPECT_EQ(history.CurrentScene, "") << "a root that is not a string reads as none";
    EXPECT_EQ(Loaded(), "Menu");

    { std::ofstream(context.File("_SceneHistory"), std::ios::binary) << "garbage"; }
    history.GoToSavedScene();
    EXPECT_EQ(Loaded(), "Menu");
    EXPECT_TRUE(h.log().ContainsSubstring("cannot be read"));
}

// The history and the trigger component raise the same two lists, so one call on each brings both
// counters to 2.
TEST_F(SceneHistoryFixture, AbortStageAsksTheDatabaseAndResultsRaiseTheEvents) {
    int failures = 0;
    auto id = ScenarioEvents::Current()->OnSceneFailed.Add([&] { ++failures; });
    history.AbortStage();
    EXPECT_EQ(context.mapRequests, 1);
    history.SceneSucceded();
    history.SceneFailed();
    ScenarioEventTrigger trigger;
    trigger.OnSceneSucceeded();
    trigger.OnSceneFailed();
    EXPECT_EQ(successes, 2);
    EXPECT_EQ(failures, 2);
    ScenarioEvents::Current()->OnSceneFailed.Remove(id);
}

TEST_F(SceneHistoryFixture, WithoutAScenarioNothingIsWritten) {
    context.hasScenario = false;
    history.GoTo("Memory");
    EXPECT_EQ(Loaded(), "Memory");
    // The whole folder is checked, so not even an empty one may be created.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "12"));
}

TEST_F(SceneHistoryFixture, LoadSceneHistoryLoadsItsSceneOnTheFirstFrame) {
    Engine::Scene& scene = h.world().CreateScene("Splash");
    Engine::GameObject& o = scene.CreateObject("Relay");
    auto& sw = o.AddComponent<Orvik::Utility::SceneSwitch>();
    o.AddComponentWith<LoadSceneHistory>([&](LoadSceneHistory& l) {
        l.navigation = sw;
        // Given as a path, while the world reports the registered name "Map".
        l.scenePath = "Scenes/Map.scene";
    });
    h.Frames(1);
    EXPECT_EQ(Loaded(), "Map");
}

}  // namespace
