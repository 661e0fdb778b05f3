/*
 * Drives coroutines through a real World, one step at a time, and checks when each kind of wait
 * lets them continue and what ends them early. StartRoutine runs a body at once up to its first
 * wait; later progress happens inside World::Step, so the tests count steps rather than measure
 * real time. Test state is passed to the routines as parameters, which live in the coroutine
 * frame, whereas lambda captures stay in the closure object and must outlive every resume.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {
using namespace Engine;

struct Host : Component {};

struct Fixture : testing::Test {
    World world;
    // Members initialise in declaration order, so world has to stay above host, whose initialiser
    // already creates an object in it.
    Host* host = &world.CreateObject("host").AddComponent<Host>();
    std::vector<std::int64_t> marks;  // frame numbers at which the routine reached a point
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
};

TEST_F(Fixture, RunsAtOnceUntilItsFirstWaitThenOncePerFrame) {
    auto routine = [](Fixture& f) -> Routine {
        f.marks.push_back(f.world.time.frameCount);
        co_await NextFrame{};
        f.marks.push_back(f.world.time.frameCount);
        co_await NextFrame{};
        f.marks.push_back(f.world.time.frameCount);
    };
    world.Step(1.0f / 60);  // frame 1
    // Started after frame 1, the body marks 1 at once and its two waits put the next marks in
    // frames 2 and 3. The last of the three steps finds nothing left to resume.
    RoutineHandle h = host->StartRoutine(routine(*this));
    EXPECT_EQ(marks, (std::vector<std::int64_t>{1}));
    EXPECT_TRUE(world.IsRoutineRunning(h));
    Frames(3);
    EXPECT_EQ(marks, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_FALSE(world.IsRoutineRunning(h));
}

struct SecondsCase {
    float timeScale;
    float seconds;
    int expectedFrames;  // frames at 1/60 s until the routine resumes
};

class WaitSecondsTable : public Fixture, public testing::WithParamInterface<SecondsCase> {};

TEST_P(WaitSecondsTable, ScaledSecondsDecideTheResumeFrame) {
    world.time.timeScale = GetParam().timeScale;
    bool done = false;
    auto routine = [](bool& flag, float s) -> Routine {
        co_await WaitSeconds{s};
        flag = true;
    };
    host->StartRoutine(routine(done, GetParam().seconds));
    int frames = 0;
    // The cap turns a routine that never resumes into a wrong count instead of an endless loop.
    while (!done && frames < 1000) {
        world.Step(1.0f / 60);
        ++frames;
    }
    EXPECT_EQ(frames, GetParam().expectedFrames);
}

// At 1/60 s per step, one scaled second takes 60 steps at scale 1, 120 at 0.5 and 30 at 2. A wait
// of zero seconds still costs one step.
INSTANTIATE_TEST_SUITE_P(Core, WaitSecondsTable,
                         testing::Values(SecondsCase{1.0f, 1.0f, 60}, SecondsCase{0.5f, 1.0f, 120},
                                         SecondsCase{2.0f, 1.0f, 30}, SecondsCase{1.0f, 0.0f, 1}));

TEST_F(Fixture, TimeScaleZeroHoldsSecondsButNotRealtime) {
    world.time.timeScale = 0;
    int scaled = 0, real = 0;
    auto a = [](int& n) -> Routine {
        co_await WaitSeconds{0.5f};
        ++n;
    };
    auto b = [](int& n) -> Routine {
        co_await WaitSecondsRealtime{0.5f};
        ++n;
    };
    host->StartRoutine(a(scaled));
    host->StartRoutine(b(real));
    // Sixty steps add up to about one unscaled second, well past the 0.5 s wait, while scaled time
    // has not moved.
    Frames(60);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
}

TEST_F(Fixture, FixedStepsPredicatesAndAsyncOperations) {
    // Derives from nothing: having IsDone is enough for a routine to await it.
    struct Request {
        bool done = false;
        bool IsDone() const { return done; }
    } request;
    int fixedResumes = 0;
    bool predicate = false, afterPredicate = false, afterRequest = false;
    auto fixed = [](int& n) -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await NextFixedStep{};
            ++n;
        }
    };
    auto waits = [](bool& p, bool& a1, Request& r, bool& a2) -> Routine {
        co_await WaitUntil{[&p] { return p; }};
        a1 = true;
        co_await r;
        a2 = true;
    };
    host->StartRoutine(fixed(fixedResumes));
    host->StartRoutine(waits(predicate, afterPredicate, request, afterRequest));
    world.Step(0.05f);  // two fixed steps of 0.02 fit in 0.05
    EXPECT_EQ(fixedResumes, 2);
    // This step has room for two more fixed steps, but the loop has one wait left, so the count
    // stops at 3.
    world.Step(0.05f);
    EXPECT_EQ(fixedResumes, 3);
    EXPECT_FALSE(afterPredicate);
    predicate = true;
    Frames(1);
    EXPECT_TRUE(afterPredicate);
    Frames(3);
    EXPECT_FALSE(afterRequest);
    request.done = true;
    Frames(1);
    EXPECT_TRUE(afterRequest);
}

TEST_F(Fixture, NestedRoutineRunsToCompletionFirst) {
    std::vector<int> order;
    auto child = [](std::vector<int>& o) -> Routine {
        o.push_back(2);
        co_await NextFrame{};
        o.push_back(3);
    };
    auto parent = [child](std::vector<int>& o) -> Routine {
        o.push_back(1);
        co_await child(o);
        o.push_back(4);
        co_await child(o);  // a second child in a row
        o.push_back(5);
    };
    host->StartRoutine(parent(order));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    Frames(1);
    // Awaiting a child runs it at once, and its end resumes the parent within the same step. One
    // frame therefore adds 3 from the first child, 4 from the parent and 2 from the second child.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 2}));
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 2, 3, 5}));
    EXPECT_EQ(world.RunningRoutineCount(), 0);
}

// Counts its own destruction. As a local of a coroutine it goes when the frame does, so a count of
// 1 shows the frame was released once.
struct Guard {
    int* released;
    ~Guard() { ++*released; }
};

struct StopCase {
    const char* name;
    void (*stop)(World& w, Host& h, RoutineHandle r);
};

class StopTable : public Fixture, public testing::WithParamInterface<StopCase> {};

TEST_P(StopTable, StoppedRoutineNeverResumesAndReleasesItsFrame) {
    int resumed = 0, released = 0;
    auto routine = [](int& r, int& rel) -> Routine {
        Guard g{&rel};
        // The loop has no exit, so the guard above can be released only by destroying the
        // suspended frame.
        for (;;) {
            co_await NextFrame{};
            ++r;
        }
    };
    RoutineHandle h = host->StartRoutine(routine(resumed, released));
    Frames(2);
    EXPECT_EQ(resumed, 2);
    GetParam().stop(world, *host, h);
    Frames(3);
    EXPECT_EQ(resumed, 2);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(world.RunningRoutineCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Core, StopTable,
    testing::Values(StopCase{"Destroy", [](World& w, Host& h, RoutineHandle) { w.DestroyImmediate(&h.GetGameObject()); }},
                    StopCase{"Deactivate", [](World&, Host& h, RoutineHandle) { h.GetGameObject().SetActive(false); }},
                    StopCase{"Disable", [](World&, Host& h, RoutineHandle) { h.SetEnabled(false); }},
                    StopCase{"StopRoutine", [](World&, Host& h, RoutineHandle r) { h.StopRoutine(r); }},
                    StopCase{"StopAll", [](World&, Host& h, RoutineHandle) { h.StopAllRoutines(); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Fixture, RoutineThatDestroysItsOwnerEndsSafely) {
    auto routine = [](Host& h) -> Routine {
        co_await NextFrame{};
        // The owner goes while this body is still executing. The call returns here and the routine
        // reaches its next wait, from which it must not resume.
        h.GetGameObject().GetWorld()->DestroyImmediate(&h.GetGameObject());
        co_await NextFrame{};
        ADD_FAILURE() << "resumed after its owner was destroyed";
    };
    host->StartRoutine(routine(*host));
    Frames(3);
    EXPECT_EQ(world.RunningRoutineCount(), 0);
}

TEST_F(Fixture, ErrorsAreLoggedAndEndTheRoutine) {
    LogCapture log;
    auto child = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("bad asset");
    };
    auto parent = [child](bool& after) -> Routine {
        // An exception leaving the child ends the waiting parent too, so the assignment below is
        // not reached.
        co_await child();
        after = true;
    };
    bool after = false;
    host->StartRoutine(parent(after));
    Frames(2);
    EXPECT_FALSE(after);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Routine] stopped by an error: bad asset"));
    host->GetGameObject().SetActive(false);
    // With its object inactive the host refuses the routine, and the returned handle tests false.
    EXPECT_FALSE(host->StartRoutine(parent(after)));
    EXPECT_TRUE(log.ContainsSubstring("the routine was not started"));
}

}  // namespace
