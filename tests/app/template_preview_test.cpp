#include <gtest/gtest.h>

#include "app/template_preview_scene.h"
#include "engine/app/harness.h"
#include "engine/ui/rect_transform.h"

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

// Held sideways, every lantern is clear of the header and the error panel and takes its touch.
TEST(TemplatePreview, PlayedSidewaysEveryLanternCanBeTapped) {
    for (const auto& [width, height] : {std::pair{2048, 1536}, std::pair{1365, 768}, std::pair{1664, 768}}) {
        Engine::Harness h(width, height);
        Rovanter::RegisterTemplatePreviewScene(h.world());
        ASSERT_TRUE(h.world().LoadSceneNow(Rovanter::kTemplatePreviewSceneName));
        h.Seconds(0.5f);
        const auto rectOf = [&](const std::string& path) { return h.Find(path)->GetComponent<Engine::RectTransform>()->WorldRect(); };
        const Engine::Rect header = rectOf("Canvas/SceneTemplate/Header"), errors = rectOf("Canvas/SceneTemplate/ErrorPanel");
        const Engine::Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
        const auto overlap = [](const Engine::Rect& a, const Engine::Rect& b) {
            return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
        };
        for (int i = 0; i < 5; ++i) {
            const Engine::Rect lantern = rectOf("Canvas/Lantern" + std::to_string(i));
            EXPECT_FALSE(overlap(lantern, header)) << width << "x" << height << " lantern " << i;
            EXPECT_FALSE(overlap(lantern, errors)) << width << "x" << height << " lantern " << i;
            EXPECT_TRUE(lantern.xMin() >= 0 && lantern.yMin() >= 0 && lantern.xMax() <= screen.xMax() && lantern.yMax() <= screen.yMax())
                << width << "x" << height << " lantern " << i;
        }
        ASSERT_TRUE(h.Tap("Canvas/SceneTemplate/TutorialPopup/Window/PlayButton"));
        h.Seconds(0.5f);
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(h.Tap("Canvas/Lantern" + std::to_string(i)));
        h.Seconds(0.8f);
        EXPECT_TRUE(h.Find("Canvas/SceneTemplate/WinPopup")->ActiveSelf()) << width << "x" << height;
    }
}

}  // namespace
