#include "app/rehearsal.h"

#include <gtest/gtest.h>

#include "app/template_preview_scene.h"
#include "engine/ui/event_system.h"

namespace {

TEST(Rehearsal, TheDemoPlaysThroughAndAFailingSolverIsReported) {
    Engine::World world;
    Engine::UISystem::Install(world);
    Rovanter::RegisterTemplatePreviewScene(world);
    Engine::LogCapture log;
    EXPECT_EQ(Rovanter::RunRehearsal(world, Rovanter::DemoRehearsal()), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "[Rehearse] 1 of 1 scenes played through"));

    int frames = 0;
    std::vector<Rovanter::RehearsalStep> steps = {
        {Rovanter::kTemplatePreviewSceneName, [](Engine::Harness& h) { h.Seconds(1); return false; }},
        {"NoSuchScene", [](Engine::Harness&) { return true; }},
    };
    EXPECT_EQ(Rovanter::RunRehearsal(world, steps, {[&](Engine::World&) { ++frames; }, nullptr, ""}), 2);
    EXPECT_GE(frames, 60) << "every rehearsed frame is presented";
    EXPECT_TRUE(log.ContainsSubstring("[Rehearse] TemplatePreview: not solved"));
}

}  // namespace
