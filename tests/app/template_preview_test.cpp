#include <gtest/gtest.h>

#include "app/template_preview_scene.h"
#include "engine/app/harness.h"

namespace {

// Plays the preview through touches only, as a player would.
TEST(TemplatePreview, PlayedByTouchFromTutorialToWin) {
    Engine::Harness h;
    Rovanter::RegisterTemplatePreviewScene(h.world());
    ASSERT_TRUE(h.world().LoadSceneNow(Rovanter::kTemplatePreviewSceneName));
    h.Seconds(0.5f);
    ASSERT_TRUE(h.Find("Canvas/SceneTemplate/TutorialPopup")->ActiveSelf());
    ASSERT_TRUE(h.Tap("Canvas/Lantern0")) ;
    EXPECT_TRUE(h.Find("Canvas/SceneTemplate/TutorialPopup")->ActiveSelf()) << "the open tutorial takes the touches";
    ASSERT_TRUE(h.Tap("Canvas/SceneTemplate/TutorialPopup/Window/PlayButton"));
    h.Seconds(0.5f);
    h.Tap(Engine::Vector2{100, 200});  // the water: one error
    EXPECT_TRUE(h.Find("Canvas/SceneTemplate/ErrorPanel/Slot0/Error")->ActiveSelf());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(h.Tap("Canvas/Lantern" + std::to_string(i)));
    h.Seconds(0.8f);
    EXPECT_TRUE(h.Find("Canvas/SceneTemplate/WinPopup")->ActiveSelf());
    EXPECT_TRUE(Rovanter::OpenPreviewPopup(h.world(), "pass"));
    EXPECT_FALSE(Rovanter::OpenPreviewPopup(h.world(), "nothing"));
}

}  // namespace
