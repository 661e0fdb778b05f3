#include <gtest/gtest.h>

#include <cstring>

#include "engine/app/harness.h"
#include "engine/media/gallery.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/event_system.h"
#include "media/painter/painter_game.h"
#include "minigames/framework/scene_template.h"
#include "tests/support/temp_dir.h"

namespace {
using Orvik::MiniGames::GameState;
using Orvik::Painter::Painter;

class FixedData final : public Engine::IPersistentDataFolder {
public:
    explicit FixedData(std::filesystem::path p) : p_(std::move(p)) {}
    std::filesystem::path Path() const override { return p_; }

private:
    std::filesystem::path p_;
};

struct PainterScene : testing::Test {
    RovanterTest::TempDir dir;
    Engine::Harness h;
    Painter* game = nullptr;
    std::shared_ptr<Engine::LoggedShareSheet> share = std::make_shared<Engine::LoggedShareSheet>();

    void SetUp() override {
        Engine::PlatformServices::Of(h.world()).persistentData = std::make_shared<FixedData>(dir.Path() / "data");
        auto& media = h.world().AddSystem<Engine::MediaServices>();
        media.gallery = std::make_shared<Engine::DesktopGallery>(dir.Path() / "Pictures");
        media.shareSheet = share;
        h.world().RegisterScene({"Painter", "", [](Engine::Scene& s) { Rovanter::Painter::BuildScene(s, {"Painter", false}); }});
        ASSERT_TRUE(h.world().LoadSceneNow("Painter"));
        h.Seconds(0.3f);
        game = h.world().FindObjectOfType<Painter>();
        ASSERT_NE(game, nullptr);
        h.Tap(Orvik::MiniGames::FindSceneTemplate(h.world())->play->GetGameObject());
        h.Seconds(0.5f);
        ASSERT_EQ(game->State(), GameState::PLAY);
    }
    Engine::Vector2 OnSurface(float u, float v) const {
        const Engine::Rect r = game->surface->GetGameObject().GetComponent<Engine::RectTransform>()->WorldRect();
        return {r.x + u * r.width, r.y + v * r.height};
    }
    static bool SamePixels(const Engine::Texture& a, const Engine::Texture& b) {
        return a.Width() == b.Width() && a.Height() == b.Height() && std::memcmp(a.Pixels().data(), b.Pixels().data(), a.Pixels().size()) == 0;
    }
    std::vector<std::filesystem::path> Saved() const {
        std::vector<std::filesystem::path> out;
        if (std::filesystem::exists(dir.Path() / "Pictures"))
            for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path() / "Pictures"))
                if (e.is_regular_file()) out.push_back(e.path());
        return out;
    }
};

// Holding still paints one stamp per frame at the same place; past the bound the next frame
// bakes: the stamps are gone, the count starts again, and the picture is what it was.
TEST_F(PainterScene, StampsAreBakedAtTheBoundAndBakingKeepsThePicture) {
    h.Press(OnSurface(0.4f, 0.6f));
    const int pressed = game->brushCounter;
    h.Frames(10);
    EXPECT_EQ(game->brushCounter, pressed + 10);
    ASSERT_EQ(game->LiveStamps().size(), static_cast<size_t>(pressed + 10));
    EXPECT_EQ(game->LiveStamps().front().x, game->LiveStamps().back().x);
    EXPECT_EQ(game->LiveStamps().front().y, game->LiveStamps().back().y);
    EXPECT_EQ(game->LiveStampObjects(), pressed + 10);
    EXPECT_TRUE(game->BrushGuide->ActiveSelf());

    int most = 0;
    while (!game->saving) {
        h.Frames(1);
        most = std::max(most, game->LiveStampObjects());
        ASSERT_LE(game->brushCounter, Orvik::Painter::kBakeBound + 2);
    }
    // The 1001st stamp passes the bound; the next one asks for the bake and is still laid.
    EXPECT_EQ(game->brushCounter, Orvik::Painter::kBakeBound + 2);
    const Engine::TexturePtr before = game->RenderTarget();
    h.Frames(1);  // the bake, and nothing else that frame
    EXPECT_FALSE(game->saving);
    EXPECT_EQ(game->brushCounter, 0);
    EXPECT_EQ(game->LiveStampObjects(), 0);
    EXPECT_TRUE(game->LiveStamps().empty());
    EXPECT_LE(most, Orvik::Painter::kBakeBound + 2);
    EXPECT_TRUE(SamePixels(*before, *game->BaseTexture())) << "baking changes nothing the player sees";
    EXPECT_TRUE(SamePixels(*game->RenderTarget(), *game->BaseTexture()));
    EXPECT_EQ(game->surface->texture, game->BaseTexture());
    h.Release();
}

TEST_F(PainterScene, PaintsInTheChosenColourAndTheEraserPaintsWhite) {
    const Engine::Color red = game->colorPots[0]->GetComponent<Engine::Image>()->color;
    const Engine::Color blue = game->colorPots[4]->GetComponent<Engine::Image>()->color;
    ASSERT_TRUE(h.Tap(game->colorPots[4]->GetGameObject()));
    EXPECT_EQ(game->BrushChangingColorPart->color, blue) << "the brush icon shows the colour";
    h.Press(OnSurface(0.2f, 0.5f));
    h.Frames(2);
    h.Release();
    h.Frames(1);
    ASSERT_FALSE(game->LiveStamps().empty());
    EXPECT_NEAR(game->LiveStamps().back().color.b, blue.b, 1e-4f);

    // The eraser, selected twice, grows once; a colour chosen meanwhile waits for the brush.
    auto scale = [](const Engine::Ref<Engine::GameObject>& o) { return o->GetComponent<Engine::RectTransform>()->localScale.x; };
    const float brushBefore = scale(game->Brush), eraserBefore = scale(game->Eraser);
    ASSERT_TRUE(h.Tap(game->eraserButton->GetGameObject()));
    ASSERT_TRUE(h.Tap(game->eraserButton->GetGameObject()));
    EXPECT_NEAR(scale(game->Eraser), eraserBefore * 1.25f, 1e-4f);
    EXPECT_NEAR(scale(game->Brush), brushBefore / 1.25f, 1e-4f);
    ASSERT_TRUE(h.Tap(game->colorPots[0]->GetGameObject()));
    h.Press(OnSurface(0.6f, 0.5f));
    h.Frames(1);
    h.Release();
    h.Frames(1);
    EXPECT_EQ(game->LiveStamps().back().color, Engine::Color::White());
    EXPECT_GT(game->LiveStamps().back().diameter, static_cast<float>(game->brushSize) * Orvik::Painter::kPixelsPerSize);
    ASSERT_TRUE(h.Tap(game->brushButton->GetGameObject()));
    ASSERT_TRUE(h.Tap(game->brushButton->GetGameObject()));
    EXPECT_NEAR(scale(game->Brush), brushBefore, 1e-4f);
    h.Press(OnSurface(0.7f, 0.5f));
    h.Frames(1);
    h.Release();
    h.Frames(1);
    EXPECT_NEAR(game->LiveStamps().back().color.r, red.r, 1e-4f);

    // The baked page carries the colours where they were laid.
    game->SaveTexture();
    const auto& page = *game->BaseTexture();
    const auto& s = game->LiveStamps();
    EXPECT_TRUE(s.empty());
    const Engine::Color at = page.GetPixel(static_cast<int>(0.2f * static_cast<float>(page.Width())), static_cast<int>(0.5f * static_cast<float>(page.Height())));
    EXPECT_NEAR(at.b, blue.b, 0.02f);
}

TEST_F(PainterScene, TouchesOffThePagePaintNothing) {
    h.Press(OnSurface(0.5f, 0.5f));
    h.Frames(1);
    h.Release();
    h.Frames(1);
    const int laid = game->brushCounter;
    const Engine::Vector2 guideAt = game->BrushGuide->GetComponent<Engine::RectTransform>()->anchoredPosition;
    for (Engine::Vector2 p : {OnSurface(-0.05f, 0.5f), OnSurface(0.5f, 1.04f), Engine::Vector2{5, 5}}) {
        h.Press(p);
        h.Frames(3);
        h.Release();
        h.Frames(1);
    }
    EXPECT_EQ(game->brushCounter, laid);
    EXPECT_EQ(game->BrushGuide->GetComponent<Engine::RectTransform>()->anchoredPosition, guideAt);
}

TEST_F(PainterScene, FinishShowsThePictureAndValidateSavesItAndWins) {
    // Before anything is finished there is nothing to save or share.
    game->OnSavePhoto();
    game->OnSharePhoto();
    EXPECT_TRUE(Saved().empty());
    EXPECT_EQ(share->shared, 0);

    h.Press(OnSurface(0.3f, 0.3f));
    h.MoveTo(OnSurface(0.6f, 0.3f));
    h.Frames(3);
    h.Release();
    h.Frames(1);
    const Engine::TexturePtr painted = game->RenderTarget();
    ASSERT_TRUE(h.Tap(game->finishButton->GetGameObject()));
    ASSERT_TRUE(game->IsShowingResult());
    ASSERT_TRUE(game->resultImage);
    EXPECT_TRUE(SamePixels(*game->resultImage, *painted));
    ASSERT_TRUE(h.Tap(game->shareButton->GetGameObject()));
    h.Seconds(0.2f);
    EXPECT_EQ(share->shared, 1);
    ASSERT_TRUE(h.Tap(game->backButton->GetGameObject()));
    EXPECT_FALSE(game->IsShowingResult());
    ASSERT_TRUE(h.Tap(game->finishButton->GetGameObject()));
    ASSERT_TRUE(h.Tap(game->validateButton->GetGameObject()));
    h.Seconds(1.0f);
    EXPECT_EQ(game->State(), GameState::WIN);
    const auto saved = Saved();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].filename().string().rfind("Drawing_", 0), 0u);
    EXPECT_NE(game->savedMessage->text.find(saved[0].string()), std::string::npos);
}

TEST_F(PainterScene, TheSolverWinsThroughTouches) {
    EXPECT_TRUE(Rovanter::Painter::Solve(h));
    h.Seconds(1.0f);
    EXPECT_EQ(game->State(), GameState::WIN);
}

}  // namespace
