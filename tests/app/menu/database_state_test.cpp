// The components that follow the scenario database's start-up, on a real start against the
// test platform: the event handler's choice of event and its log lines, and the state text.
#include <gtest/gtest.h>

#include "app/menu/database_state.h"
#include "tests/support/scenario_server.h"
#include "tests/support/startup_world.h"
#include "tests/support/temp_dir.h"

namespace RovanterTest {
namespace {

using State = Rovanter::ScenarioDataBase::State;

// Runs the scenario database through a complete start against an in-process server and checks what
// the components listening to it do on the way. A test creates its object and configures the
// component first, runs one frame so that the component joins the database, and only then calls
// Start. The database goes from None through WaitingForSession and LoadingAssets to Running, and
// each of those three changes reaches the listeners. Results are read from the callbacks, the Info
// log and the UI objects.
class DatabaseState : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const auto& [path, body] : ScenarioTree()) server.Put(path, body);
        server.Put("/api/date/scenario/42", "1");
    }
    ScenarioServer server;
    TempDir data;
    // Built from the two members above, so it must stay declared after them. Members are destroyed
    // in reverse, so the world goes while its server and folder still exist.
    StartupWorld start{server.Base(), data.Path()};
};

// Each change raises exactly one event. With LoadingAssets watched, the change to
// WaitingForSession is "another", the arrival is "enter" and the move to Running is "exit", not
// "another" as well.
TEST_F(DatabaseState, HandlerRaisesEnterExitAndAnotherWithTheirLogLines) {
    std::vector<std::string> raised;
    auto& object = start.h.world().CreateObject("LoadingWatcher");
    object.AddComponentWith<Rovanter::ScenarioDatabaseEventHandler>([&](Rovanter::ScenarioDatabaseEventHandler& e) {
        e.stateToCheck = State::LoadingAssets;
        e.onEnterState.AddConfiguredListener([&] { raised.push_back("enter"); });
        e.onExitState.AddConfiguredListener([&] { raised.push_back("exit"); });
        e.onEnterAnotherState.AddConfiguredListener([&] { raised.push_back("another"); });
    });
    start.h.Frames(1);  // the handler joins the database on its first frame
    ASSERT_TRUE(start.Start());
    ASSERT_TRUE(start.Running()) << start.db->StartupStopReason();

    EXPECT_EQ(raised, (std::vector<std::string>{"another", "enter", "exit"}));
    // Compared character for character, spelling and double spaces included. Each change logs its
    // two states first, then the event chosen for it.
    const std::vector<std::string> expected = {
        "LoadingWatcher | OnScenrioDatabaseStateChanged : None  -  WaitingForSession",
        "LoadingWatcher : onEnterAnotherState",
        "LoadingWatcher | OnScenrioDatabaseStateChanged : WaitingForSession  -  LoadingAssets",
        "LoadingWatcher : onEnterState",
        "LoadingWatcher | OnScenrioDatabaseStateChanged : LoadingAssets  -  Running",
        "LoadingWatcher : onExitState",
    };
    std::vector<std::string> logged;
    for (const auto& line : start.h.log().Texts(Engine::LogLevel::Info))
        if (line.starts_with("LoadingWatcher")) logged.push_back(line);
    EXPECT_EQ(logged, expected);
}

// The state's position picks the text: WaitingForSession takes index 1, LoadingAssets 2 and
// Running 3. With three texts, index 3 is past the end, so the last one, "loading", stays up and a
// warning is logged.
TEST(DatabaseStateText, ShowsEachStateAndTheLastTextPastItsEnd) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        std::string shownWhenRunning;
        bool warned;
    };
    const Case cases[] = {
        {"one text per state", {"a", "b", "c", "ready"}, "ready", false},
        {"too few texts", {"a", "b", "loading"}, "loading", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioServer server;
        for (const auto& [path, body] : ScenarioTree()) server.Put(path, body);
        server.Put("/api/date/scenario/42", "1");
        TempDir folder;
        StartupWorld world(server.Base(), folder.Path());
        auto& pill = world.h.world().CreateObject("Pill");
        auto& image = pill.AddComponent<Engine::Image>();
        // Starts white so that the green expected at the end can only have been set during the
        // start.
        image.color = Engine::Color::White();
        auto& label = world.h.world().CreateObject("Label", &pill);
        auto& text = label.AddComponent<Engine::Text>();
        label.AddComponentWith<Rovanter::UIScenarioDatabaseStateTextInfo>(
            [&](Rovanter::UIScenarioDatabaseStateTextInfo& s) { s.texts = c.texts; });
        // Lets the text component add its listener before the test adds its own; the other way
        // round, the test would read the text of the previous state.
        world.h.Frames(1);
        std::vector<std::string> seen;
        world.db->onStateChanged.AddListener([&](State, State) { seen.push_back(text.text); });
        ASSERT_TRUE(world.Start());
        ASSERT_TRUE(world.Running());
        // A listener added after the text's sees the text of each new state.
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[0], "b");
        EXPECT_EQ(seen[1], c.texts[2]);
        EXPECT_EQ(seen[2], c.shownWhenRunning);
        EXPECT_EQ(text.text, c.shownWhenRunning);
        EXPECT_EQ(image.color, (Engine::Color{0.5f, 1, 0.5f, 1}));
        EXPECT_EQ(world.h.log().ContainsSubstring("has no text for state Running"), c.warned);
    }
}

TEST_F(DatabaseState, ADestroyedListenerIsNotCalledByTheDatabaseThatOutlivesIt) {
    auto& object = start.h.world().CreateObject("Watcher");
    int calls = 0;
    object.AddComponentWith<Rovanter::ScenarioDatabaseEventHandler>([&](Rovanter::ScenarioDatabaseEventHandler& e) {
        e.onEnterAnotherState.AddConfiguredListener([&] { ++calls; });
    });
    // The handler has to have joined the database before it is destroyed, or the test would pass
    // without any listener having been removed.
    start.h.Frames(1);
    start.h.world().Destroy(&object);
    start.h.Frames(1);
    ASSERT_TRUE(start.Start());
    EXPECT_EQ(calls, 0);
    // The state line is logged under the object's name on every change, so its absence shows that
    // the handler was not reached at all, not merely that no event was raised.
    EXPECT_FALSE(start.h.log().ContainsSubstring("Watcher |"));
}

}  // namespace
}  // namespace RovanterTest
