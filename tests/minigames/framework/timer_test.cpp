/*
 * Checks the countdown by stepping a harness world and reading the label, the remaining time and
 * counters hooked to the timer's events. The timer loses time in whole-second steps, so most waits
 * end between two steps, where the expected label is certain. Make() builds the timer on a shared
 * object, with the delay, label and automatic start a test asks for.
 */
#include "minigames/framework/timer.h"

#include <gtest/gtest.h>

#include "engine/app/harness.h"

namespace {
using Orvik::Utility::Timer;
using Orvik::Utility::TimerState;

TEST(TimerFormat, MinutesAndSecondsZeroPadded) {
    // Fractions are cut off, not rounded: 59.9 shows 00:59. Minutes don't roll over into hours, so
    // 6000 s is 100:00.
    const std::pair<float, const char*> cases[] = {{90, "01:30"}, {600, "10:00"}, {0, "00:00"}, {59.9f, "00:59"},
                                                   {61, "01:01"}, {3599, "59:59"}, {6000, "100:00"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(Timer::Format(seconds), text) << seconds;
}

struct TimerFixture : testing::Test {
    Engine::Harness h;
    int done = 0, on = 0, off = 0;
    // The object and its label come from the harness world, so the harness must stay declared
    // above them.
    Engine::GameObject& object = h.world().CreateObject("timer");
    Engine::Text& label = object.AddComponent<Engine::Text>();
    Timer& Make(int delay, bool withText = true, bool autoStart = false) {
        return object.AddComponentWith<Timer>([&](Timer& t) {
            t.delay = delay;
            t.AutoStartTimer = autoStart;
            if (withText) t.timeDisplayText = label;
            t.onTimeDoneEvent.AddListener([this] { ++done; });
            t.onStateOnEvent.AddConfiguredListener([this] { ++on; });
            t.onStateOffEvent.AddConfiguredListener([this] { ++off; });
        });
    }
};

TEST_F(TimerFixture, NinetySecondsCountDownToOneTimeDone) {
    Timer& t = Make(90);
    h.Frames(1);
    EXPECT_EQ(label.text, "01:30");
    t.StartTimer();
    // After 45.5 s, 45 steps have been taken, which leaves 90 - 45 = 45. The next 60 s run well
    // past the end, to show that the event is raised once and not again.
    h.Seconds(45.5f);
    EXPECT_EQ(label.text, "00:45");
    h.Seconds(60);
    EXPECT_EQ(label.text, "00:00");
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t.RemainingTime() > 0);
}

TEST_F(TimerFixture, ZeroDelayShowsZeroAndNeverArms) {
    Timer& t = Make(0);
    h.Frames(1);
    EXPECT_EQ(label.text, "00:00");
    // Time is already up after the first frame, without a StartTimer() call, and initializing
    // again must not arm it.
    EXPECT_EQ(done, 1);
    t.Initialize();
    EXPECT_FALSE(t.IsInitialized());
}

TEST_F(TimerFixture, PauseKeepsTheTimeAndResumeRestartsTheSecond) {
    Timer& t = Make(10, true, true);
    h.Seconds(2.5f);
    EXPECT_EQ(label.text, "00:08");
    t.PauseTimer();
    h.Seconds(30);
    EXPECT_EQ(label.text, "00:08");
    t.StartTimer();
    // Pausing at 2.5 s drops the half second already run. If it were kept, 0.5 + 0.9 = 1.4 s would
    // have taken the label to 00:07 here.
    h.Seconds(0.9f);
    EXPECT_EQ(label.text, "00:08") << "a full second after resuming";
    h.Seconds(0.2f);
    EXPECT_EQ(label.text, "00:07");
    EXPECT_EQ(off, 1);
}

TEST_F(TimerFixture, WithoutTextItNeverCounts) {
    Timer& t = Make(5, false, true);
    t.StartTimer();
    h.Seconds(10);
    EXPECT_EQ(done, 0);
}

TEST_F(TimerFixture, StartTwiceLogsTwiceAndAddsNoTime) {
    Timer& t = Make(5);
    h.Frames(1);
    h.log().Clear();
    t.StartTimer();
    t.StartTimer();
    EXPECT_EQ(h.log().Count(Engine::LogLevel::Info, "Timer: ON"), 2);
    // Each of the two starts raises the event, and so does the arming, hence three events for two
    // log lines.
    EXPECT_EQ(on, 3) << "arming raises it once more";
    h.Seconds(5.2f);
    EXPECT_EQ(done, 1);
}

TEST_F(TimerFixture, SetRemainingTimeDisarmsAndTheNextStartRefills) {
    Timer& t = Make(20);
    h.Frames(1);
    t.StartTimer();
    h.Seconds(3.5f);
    // Three steps have left 17 s by now. Setting 4 stops the count there, and the next start fills
    // up from the delay of 20, not from the 4.
    t.SetRemainingTime(4);
    h.Seconds(3);
    EXPECT_EQ(t.RemainingTime(), 4) << "disarmed: no counting";
    t.StartTimer();
    EXPECT_EQ(label.text, "00:20");
}

}  // namespace
