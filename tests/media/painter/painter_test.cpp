/*
 * Plays the painting game through simulated touches and checks what reaches the page. A held
 * finger lays live stamps over a base texture; a bake draws them into that texture and empties the
 * list, either when the count passes the bound or when SaveTexture is called. The fixture loads
 * the scene and taps play, so its tests begin in the PLAY state, with files going to a temporary
 * folder. The last test builds its own world with a real renderer and compares screenshots from
 * before and after a bake.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/app/harness.h"
#include "engine/app/sdl_backend.h"
#include "engine/media/gallery.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/factory.h"
#include "media/painter/painter_game.h"
#include "minigames/framework/scene_template.h"
#include "tests/support/temp_dir.h"

namespace {
using Orvik::MiniGames::GameState;
using Orvik::Painter::Painter;

// Answers with a folder chosen by the test, which keeps the game's persistent data inside the
// temporary directory.
class FixedData final : public Engine::IPersistentDataFolder {
public:
    explicit FixedData(std::filesystem::path p) : p_(std::move(p)) {}
    std::filesystem::path Path() const override { return p_; }

private:
    std::filesystem::path p_;
};

struct PainterScene : testing::Test {
    // Declared before the harness, so it is destroyed after it: the folder still exists while the
    // world shuts down.
    RovanterTest::TempDir dir;
    Engine::Harness h;
    // Not owned: it points into the loaded scene and is valid only while that scene lives.
    Painter* game = nullptr;
    // Kept by the fixture as well as handed to the services, so a test can read how many shares
    // were made.
    std::shared_ptr<Engine::LoggedShareSheet> share = std::make_shared<Engine::LoggedShareSheet>();

    void SetUp() override {
        // The services are put in place before the scene loads, so the painter finds the temporary
        // folders and the logged share sheet from its first frame.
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
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a game
        // that is not in play.
        ASSERT_EQ(game->State(), GameState::PLAY);
    }
    // Turns fractions of the page into a screen point, with v growing upwards. Values outside 0 to
    // 1 are allowed and land off the page: v = 1.04 is 4% of the height above the top edge.
    Engine::Vector2 OnSurface(float u, float v) const {
        const Engine::Rect r = game->surface->GetGameObject().GetComponent<Engine::RectTransform>()->WorldRect();
        return {r.x + u * r.width, r.y + v * r.height};
    }
    // The sizes come first: memcmp takes its length from the first picture and must not run on a
    // second one of another size.
    static bool SamePixels(const Engine::Texture& a, const Engine::Texture& b) {
        return a.Width() == b.Width() && a.Height() == b.Height() && std::memcmp(a.Pixels().data(), b.Pixels().data(), a.Pixels().size()) == 0;
    }
    std::vector<std::filesystem::path> Saved() const {
        std::vector<std::filesystem::path> out;
        // The iterator throws on a missing folder, and Pictures may not exist before the first
        // save; that case counts as nothing saved.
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
    // Read after the press instead of assumed to be zero, so the test holds whether or not the
    // press itself lays a stamp.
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
        // Also the loop's way out: the count grows with each frame, so if the bake were never
        // asked for, this fails just past the bound instead of looping forever.
        ASSERT_LE(game->brushCounter, Orvik::Painter::kBakeBound + 2);
    }
    // The 1001st stamp passes the bound; the next one asks for the bake and is still laid.
    EXPECT_EQ(game->brushCounter, Orvik::Painter::kBakeBound + 2);
    // Taken while the bake is pending, with all the stamps still live: this is the picture the
    // baked page has to match.
    const Engine::TexturePtr before = game->RenderTarget();
    h.Frames(1);  // the bake, and nothing else that frame
    EXPECT_FALSE(game->saving);
    // The finger is still down, so a bake frame that also painted would leave 1 here.
    EXPECT_EQ(game->brushCounter, 0);
    EXPECT_EQ(game->LiveStampObjects(), 0);
    EXPECT_TRUE(game->LiveStamps().empty());
    EXPECT_LE(most, Orvik::Painter::kBakeBound + 2);
    EXPECT_TRUE(SamePixels(*before, *game->BaseTexture())) << "baking changes nothing the player sees";
    // With no live stamps left, the composed picture and the base must be identical.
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
    // The brush is the selected tool here, so its scale already includes the enlargement that
    // selecting the eraser takes away.
    const float brushBefore = scale(game->Brush), eraserBefore = scale(game->Eraser);
    ASSERT_TRUE(h.Tap(game->eraserButton->GetGameObject()));
    ASSERT_TRUE(h.Tap(game->eraserButton->GetGameObject()));
    // A second tap that enlarged again would give 1.25 x 1.25 = 1.5625 times the first size.
    EXPECT_NEAR(scale(game->Eraser), eraserBefore * 1.25f, 1e-4f);
    EXPECT_NEAR(scale(game->Brush), brushBefore / 1.25f, 1e-4f);
    // Tapped with the eraser in hand: the next stroke must still be white, and the colour shows
    // only once the brush is back.
    ASSERT_TRUE(h.Tap(game->colorPots[0]->GetGameObject()));
    h.Press(OnSurface(0.6f, 0.5f));
    h.Frames(1);
    h.Release();
    h.Frames(1);
    EXPECT_EQ(game->LiveStamps().back().color, Engine::Color::White());
    EXPECT_GT(game->LiveStamps().back().diameter, static_cast<float>(game->brushSize) * Orvik::Painter::kPixelsPerSize);
    ASSERT_TRUE(h.Tap(game->brushButton->GetGameObject()));
    ASSERT_TRUE(h.Tap(game->brushButton->GetGameObject()));
    // Divided by 1.25 and multiplied by it once, the brush is back where it began, despite the
    // double tap.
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
    // The spot of the first, blue stroke. The later strokes were laid at 0.6 and 0.7 of the width.
    const Engine::Color at = page.GetPixel(static_cast<int>(0.2f * static_cast<float>(page.Width())), static_cast<int>(0.5f * static_cast<float>(page.Height())));
    EXPECT_NEAR(at.b, blue.b, 0.02f);
}

TEST_F(PainterScene, TouchesOffThePagePaintNothing) {
    h.Press(OnSurface(0.5f, 0.5f));
    h.Frames(1);
    h.Release();
    h.Frames(1);
    // One good stroke comes first, so the count and the guide's position are known values that a
    // stray touch would disturb.
    const int laid = game->brushCounter;
    const Engine::Vector2 guideAt = game->BrushGuide->GetComponent<Engine::RectTransform>()->anchoredPosition;
    // Left of the page by 5% of its width, above it by 4% of its height, and near the screen's
    // corner.
    for (Engine::Vector2 p : {OnSurface(-0.05f, 0.5f), OnSurface(0.5f, 1.04f), Engine::Vector2{5, 5}}) {
        h.Press(p);
        h.Frames(3);
        h.Release();
        h.Frames(1);
    }
    EXPECT_EQ(game->brushCounter, laid);
    EXPECT_EQ(game->BrushGuide->GetComponent<Engine::RectTransform>()->anchoredPosition, guideAt);
}

// The page reads the finger itself: a window over it (the in-scene settings, say) must take the
// touches, not let them paint the picture underneath.
TEST_F(PainterScene, AWindowOverThePageTakesTheTouchesAndNothingIsPaintedThroughIt) {
    Engine::Canvas& window = Engine::UI::CreateCanvas(*h.world().ActiveScene(), "Settings");
    // The high order puts the window in front of the painter's canvas; its filled panel then lies
    // between the finger and the page.
    window.sortingOrder = 100;
    Engine::UI::AddImage(Engine::UI::CreateFill(window.GetGameObject(), "Panel"), Engine::Color::Rgba8(255, 251, 240));
    h.Frames(1);
    const int laid = game->brushCounter;
    // The same stroke runs with the window open and closed. The second run proves that the spot
    // can be painted, so the first was stopped by the window and not by a bad position.
    auto stroke = [&] {
        h.Press(OnSurface(0.5f, 0.5f));
        h.Frames(3);
        h.Release();
        h.Frames(1);
    };
    stroke();
    EXPECT_EQ(game->brushCounter, laid);
    EXPECT_FALSE(game->BrushGuide->ActiveSelf());
    window.GetGameObject().SetActive(false);
    h.Frames(1);
    stroke();
    EXPECT_GT(game->brushCounter, laid) << "with the window closed, the same touch paints";
}

TEST_F(PainterScene, FinishShowsThePictureAndValidateSavesItAndWins) {
    // Before anything is finished there is nothing to save or share.
    game->OnSavePhoto();
    // Neither call may leave a trace while no result is showing: no file in the gallery folder and
    // no share counted.
    game->OnSharePhoto();
    EXPECT_TRUE(Saved().empty());
    EXPECT_EQ(share->shared, 0);

    h.Press(OnSurface(0.3f, 0.3f));
    h.MoveTo(OnSurface(0.6f, 0.3f));
    h.Frames(3);
    h.Release();
    h.Frames(1);
    // Kept from before the finish button is tapped, to show that the result is the picture as
    // painted, stamps included.
    const Engine::TexturePtr painted = game->RenderTarget();
    ASSERT_TRUE(h.Tap(game->finishButton->GetGameObject()));
    ASSERT_TRUE(game->IsShowingResult());
    ASSERT_TRUE(game->resultImage);
    EXPECT_TRUE(SamePixels(*game->resultImage, *painted));
    ASSERT_TRUE(h.Tap(game->shareButton->GetGameObject()));
    h.Seconds(0.2f);
    EXPECT_EQ(share->shared, 1);
    // Going back must leave the game playable, so finishing a second time works and leads on to
    // validation.
    ASSERT_TRUE(h.Tap(game->backButton->GetGameObject()));
    EXPECT_FALSE(game->IsShowingResult());
    ASSERT_TRUE(h.Tap(game->finishButton->GetGameObject()));
    ASSERT_TRUE(h.Tap(game->validateButton->GetGameObject()));
    h.Seconds(1.0f);
    EXPECT_EQ(game->State(), GameState::WIN);
    const auto saved = Saved();
    // Exactly one: finishing twice and sharing once put no files of their own in the gallery
    // folder.
    ASSERT_EQ(saved.size(), 1u);
    // rfind with position 0 tests for a prefix: it can match only at the very start of the name.
    EXPECT_EQ(saved[0].filename().string().rfind("Drawing_", 0), 0u);
    EXPECT_NE(game->savedMessage->text.find(saved[0].string()), std::string::npos);
}

TEST_F(PainterScene, TheSolverWinsThroughTouches) {
    EXPECT_TRUE(Rovanter::Painter::Solve(h));
    h.Seconds(1.0f);
    EXPECT_EQ(game->State(), GameState::WIN);
}

// What the window shows of the page is the same before and after a bake: the stamps drawn by the
// renderer and the stamps drawn into the page agree in place, size and colour.
TEST(PainterOnScreen, BakingLooksTheSameOnScreen) {
    RovanterTest::TempDir dir;
    Engine::World world;
    Engine::SdlBackendOptions o;
    o.windowWidth = 360;
    o.windowHeight = 640;
    o.vsync = false;
    o.software = true;
    o.frameLimit = false;
    // Each frame counts as 1/60 s however long it really took, so the strokes do not depend on the
    // machine's speed.
    o.fixedFrameSeconds = 1.0f / 60;
    auto backend = Engine::SdlBackend::Create(world, o);
    ASSERT_TRUE(backend) << "no offscreen window";
    Engine::UISystem::Install(world);
    Engine::Harness h(world);
    // Every harness frame is also drawn to the window, which the screenshots below need. The
    // callback holds the backend by reference; the harness is declared later and so is destroyed
    // first.
    h.afterFrame = [&](Engine::World& w) { backend->Present(w); };
    world.RegisterScene({"Painter", "", [](Engine::Scene& s) { Rovanter::Painter::BuildScene(s, {"Painter", false}); }});
    ASSERT_TRUE(world.LoadSceneNow("Painter"));
    h.Seconds(0.3f);
    h.Tap(Orvik::MiniGames::FindSceneTemplate(world)->play->GetGameObject());
    h.Seconds(0.5f);
    auto* game = world.FindObjectOfType<Painter>();
    ASSERT_NE(game, nullptr);
    const Engine::Rect r = game->surface->GetGameObject().GetComponent<Engine::RectTransform>()->WorldRect();
    // Strokes in three colours across the page, the eraser over one of them.
    for (int pot : {0, 3, 4}) {
        h.Tap(game->colorPots[static_cast<size_t>(pot)]->GetGameObject());
        // Pots 0 and 3 both give 0.25 and pot 4 gives 0.45, so the second stroke runs over the
        // first and the third has a row to itself.
        const float v = 0.25f + 0.2f * static_cast<float>(pot % 3);
        h.Press({r.x + 0.15f * r.width, r.y + v * r.height});
        // 31 steps carry the finger from 15% to 85% of the width, one frame each.
        for (int i = 0; i <= 30; ++i) {
            h.MoveTo({r.x + (0.15f + 0.7f * static_cast<float>(i) / 30) * r.width, r.y + v * r.height});
            h.Frames(1);
        }
        h.Release();
        h.Frames(1);
    }
    // The stamps must still be live here, or both screenshots would show a baked page and the
    // comparison would prove nothing.
    ASSERT_GT(game->LiveStampObjects(), 60);
    const auto shoot = [&] {
        // The request has to come before the frame: the picture is kept while that frame is
        // presented.
        backend->KeepNextFrame();
        h.Frames(1);
        return backend->KeptFrame();
    };
    const Engine::Screenshot before = shoot();
    game->SaveTexture();
    h.Frames(1);
    ASSERT_EQ(game->LiveStampObjects(), 0);
    const Engine::Screenshot after = shoot();
    ASSERT_EQ(before.width, after.width);
    // The page's pixels in the window (y down), inside its edge.
    const float sx = static_cast<float>(before.width) / static_cast<float>(world.screen.width);
    // Screenshot pixels per screen unit, worked out for each axis because the two sizes need not
    // be equal.
    const float sy = static_cast<float>(before.height) / static_cast<float>(world.screen.height);
    int compared = 0, close = 0, far = 0;
    // Screen y runs up and image rows run down, so the page's top row is the height minus its
    // upper edge. On a 640 high screen at scale 1, a page from y = 100 to 500 covers rows 140 to
    // 540, and the two-pixel inset leaves 142 to 537.
    for (int y = static_cast<int>((static_cast<float>(world.screen.height) - r.y - r.height) * sy) + 2;
         y < static_cast<int>((static_cast<float>(world.screen.height) - r.y) * sy) - 2; ++y)
        for (int x = static_cast<int>(r.x * sx) + 2; x < static_cast<int>((r.x + r.width) * sx) - 2; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(before.width) + static_cast<size_t>(x)) * 4;
            int d = 0;
            // The largest difference among red, green and blue; the fourth byte, alpha, is left
            // out.
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(before.rgba[i + static_cast<size_t>(c)]) - int(after.rgba[i + static_cast<size_t>(c)])));
            ++compared;
            // A difference from 41 to 120 counts as neither close nor far, which leaves some room
            // for the soft edges of stamps.
            close += d <= 40;
            far += d > 120;
        }
    ASSERT_GT(compared, 10000);
    // Of 100000 pixels compared, more than 97000 must be close and, below, fewer than 1000 far
    // off.
    EXPECT_GT(close, compared * 97 / 100) << "the baked page looks as the stamps did";
    EXPECT_LT(far, compared / 100);
}

}  // namespace
