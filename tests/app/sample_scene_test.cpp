/*
 * Loads the sample scene in a test harness and taps its objects by path, reading the label afresh
 * each time: the button moves the count, the title leaves it alone.
 */
#include <gtest/gtest.h>

#include "app/sample_scene.h"
#include "engine/app/harness.h"
#include "engine/ui/text.h"

namespace {

TEST(SampleScene, LabelCountsTapsOnTheButton) {
    Engine::Harness h;
    Rovanter::RegisterSampleScene(h.world());
    ASSERT_TRUE(h.world().LoadSceneNow(Rovanter::kSampleSceneName));
    h.Frames(2);
    auto label = [&] { return h.Find("Canvas/Counter")->GetComponent<Engine::Text>()->text; };
    EXPECT_EQ(label(), "0 touches");
    ASSERT_TRUE(h.Tap("Canvas/Button"));
    EXPECT_EQ(label(), "1 touche");
    h.Tap("Canvas/Button");
    h.Tap("Canvas/Title");  // not a button
    EXPECT_EQ(label(), "2 touches");
}

}  // namespace
