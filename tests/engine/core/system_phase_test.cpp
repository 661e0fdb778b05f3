/*
 * Checks that World::Step finishes one hook for all systems before calling the next, and that
 * phase, not order of adding, decides who goes first within a hook.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace {
using namespace Engine;

struct Recorder final : WorldSystem {
    Recorder(std::vector<std::string>& log, std::string name, SystemPhase phase) : log(log), name(std::move(name)), phase(phase) {}
    SystemPhase Phase() const override { return phase; }
    void OnFixedStep(World&) override { log.push_back("fixed " + name); }
    void OnInput(World&) override { log.push_back("input " + name); }
    void OnLayout(World&) override { log.push_back("layout " + name); }
    // Shared by all recorders in the world, so the entries show the order across systems.
    std::vector<std::string>& log;
    std::string name;
    SystemPhase phase;
};

TEST(SystemPhases, SystemsRunInPhaseOrderWhateverOrderTheyWereAddedIn) {
    World world;
    std::vector<std::string> log;
    world.AddSystem<Recorder>(log, "audio", SystemPhase::Audio);
    world.AddSystem<Recorder>(log, "ui", SystemPhase::UI);
    world.AddSystem<Recorder>(log, "physics", SystemPhase::Physics);
    world.AddSystem<Recorder>(log, "camera", SystemPhase::Camera);
    world.AddSystem<Recorder>(log, "net", SystemPhase::Network);
    world.AddSystem<Recorder>(log, "ui 2", SystemPhase::UI);  // same phase: after the first
    // Equal to the step below so that one fixed step runs; a longer frame could record the fixed
    // entries more than once.
    world.time.fixedDeltaTime = 0.02f;
    world.Step(0.02f);
    const std::vector<std::string> order{"net", "physics", "ui", "ui 2", "camera", "audio"};
    std::vector<std::string> expected;
    // The hook is the outer loop: all six fixed entries come before the first input entry.
    for (const char* hook : {"fixed ", "input ", "layout "})
        for (const auto& n : order) expected.push_back(hook + n);
    EXPECT_EQ(log, expected);
}

}  // namespace
