/*
 * Plays the demo rehearsal of every registered game in one world and expects no failure, then runs
 * two steps bound to fail. RunRehearsal returns the number of failed steps, and the log names what
 * was solved or not; the capture is therefore set up before the first run.
 */
#include "app/rehearsal.h"

#include <gtest/gtest.h>

#include "engine/ui/event_system.h"
#include "minigames/all_games.h"

namespace {

TEST(Rehearsal, EveryGameOfTheBuildPlaysThroughAndAFailingSolverIsReported) {
    Engine::World world;
    Engine::UISystem::Install(world);
    Rovanter::AllGames().RegisterScenes(world);
    Engine::LogCapture log;
    const auto steps = Rovanter::DemoRehearsal(Rovanter::AllGames());
    std::size_t games = 0;  // the stage maps are played between a scenario's stages only
    // Adds a boolean: 1 for a type with a scene template, 0 otherwise.
    for (const auto& type : Rovanter::AllGames().SceneTypes()) games += Rovanter::AllGames().Find(type.type)->sceneTemplate;
    ASSERT_EQ(steps.size(), games) << "every scene type with a solver";
    EXPECT_EQ(Rovanter::RunRehearsal(world, steps), 0);
    const std::string all = std::to_string(steps.size());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "[Rehearse] " + all + " of " + all + " scenes played through"));
    EXPECT_TRUE(log.ContainsSubstring("[Rehearse] Lantern: solved in "));

    int frames = 0;
    std::vector<Rovanter::RehearsalStep> failing = {
        {"Lantern", [](Engine::Harness& h) { h.Seconds(1); return false; }},
        {"NoSuchScene", [](Engine::Harness&) { return true; }},
    };
    // Both count as failures: Lantern because its solver returns false, NoSuchScene although its
    // solver would return true, since no such scene is registered.
    EXPECT_EQ(Rovanter::RunRehearsal(world, failing, {[&](Engine::World&) { ++frames; }, nullptr, ""}), 2);
    // The one second played by the Lantern solver accounts for the 60 frames.
    EXPECT_GE(frames, 60) << "every rehearsed frame is presented";
    EXPECT_TRUE(log.ContainsSubstring("[Rehearse] Lantern: not solved"));
}

}  // namespace
