/*
 * Draws small UI scenes in an SDL window and checks the resulting pixels. Tests place elements in
 * screen units, 768 x 1024 with y upwards, then take a screenshot in window pixels, normally 384 x
 * 512 with y downwards. A screen point (x, y) is thus found at (x / 2, 512 - y / 2), and uncovered
 * parts of the screen are white. Other tests watch the texture cache, the saved screenshot file,
 * window resizing and turning, and the frame time.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/app/sdl_draw_list_renderer.h"
#include "sdl_window_fixture.h"

namespace Engine::Testing {
namespace {

// Four rows: the top two red, the bottom two blue, as a file would store them (row 0 on top).
TexturePtr RedOverBlue() {
    auto t = std::make_shared<Texture>(4, 4);
    // SetPixel counts y from the bottom, so y 2 and 3 are the upper, red rows. Point filtering
    // keeps the border between the colours sharp for the samples.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) t->SetPixel(x, y, y >= 2 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
    t->filterMode = FilterMode::Point;
    return t;
}

using SdlDrawing = SdlWindowFixture;

TEST_F(SdlDrawing, PicturesAreDrawnTheRightWayUpWhereTheLayoutPutsThem) {
    // Screen (0,0)-(400,400) is the window's bottom-left 200 x 200 at half size.
    UI::AddImage(Place(*root, "Picture", {0, 0, 400, 400}), Color::White(), Sprite::FromTexture(RedOverBlue()));
    // This rectangle reaches the screen's top edge: it covers window rows 0 to 212, so samples at
    // 20 and 200 fall in its upper and lower halves.
    RawImage& raw = Place(*root, "Raw", {400, 600, 368, 424}).GetGameObject().AddComponent<RawImage>();
    raw.texture = RedOverBlue();
    const Screenshot& s = Shot();
    ASSERT_EQ(s.width, 384);
    ASSERT_EQ(s.height, 512);
    EXPECT_TRUE(Near(At(s, 100, 350), 255, 0, 0)) << "top half of the picture";
    EXPECT_TRUE(Near(At(s, 100, 480), 0, 0, 255)) << "bottom half of the picture";
    EXPECT_TRUE(Near(At(s, 100, 250), 255, 255, 255)) << "above the picture";
    EXPECT_TRUE(Near(At(s, 300, 20), 255, 0, 0)) << "raw image, top";
    EXPECT_TRUE(Near(At(s, 300, 200), 0, 0, 255)) << "raw image, bottom";
}

TEST_F(SdlDrawing, MasksClipTheirChildrenAndRotatedImagesStillDraw) {
    RectTransform& window = Place(*root, "Window", {0, 0, 400, 400});
    window.GetGameObject().AddComponent<Mask>().showMaskGraphic = false;
    UI::AddImage(window, Color::White());
    // Centred in the 400-unit window, the 800-unit child would reach window x 300 and up to y 212
    // if unclipped. The white samples at (250, 412) and (100, 250) lie inside that area and so
    // prove the clipping.
    UI::AddImage(UI::CreateRect(window.GetGameObject(), "Big", {0.5f, 0.5f}, {0, 0}, {800, 800}), Color{0, 0.5f, 0, 1});
    RectTransform& turned = Place(*root, "Turned", {400, 600, 200, 200});
    turned.localRotationZ = 45;
    UI::AddImage(turned, Color{1, 0, 0, 1});
    const Screenshot& s = Shot();
    EXPECT_TRUE(Near(At(s, 100, 412), 0, 128, 0)) << "inside the mask";
    EXPECT_TRUE(Near(At(s, 250, 412), 255, 255, 255)) << "right of the mask";
    EXPECT_TRUE(Near(At(s, 100, 250), 255, 255, 255)) << "above the mask";
    EXPECT_TRUE(Near(At(s, 250, 150), 255, 0, 0)) << "centre of the turned square";
    // A corner of the unturned square lies outside the turned one.
    EXPECT_TRUE(Near(At(s, 203, 115), 255, 255, 255)) << "corner of the turned square";
}

TEST_F(SdlDrawing, TintsAndCanvasGroupsBlendOverWhatIsBelow) {
    UI::AddImage(Place(*root, "Tinted", {0, 0, 200, 200}), Color{0, 0, 1, 0.5f});
    RectTransform& faded = Place(*root, "Faded", {400, 0, 200, 200});
    faded.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    UI::AddImage(faded, Color{1, 0, 0, 1});
    // Half-transparent blue over white gives 255 * 0.5, about 128, in red and green. Opaque red in
    // a group of alpha 0.5 must blend the same way; the tolerance of 4 covers rounding.
    const Screenshot& s = Shot();
    EXPECT_TRUE(Near(At(s, 50, 460), 128, 128, 255, 4));
    EXPECT_TRUE(Near(At(s, 250, 460), 255, 128, 128, 4));
}

TEST_F(SdlDrawing, OneTextureDrawnWithDifferentTintsKeepsEachTint) {
    // Quick copies tint through the texture's modulation, triangles through vertex colours; a
    // tint left on the shared texture must not leak into the next image.
    auto white = std::make_shared<Texture>(4, 4);
    white->Fill(Color::White());
    auto sprite = Sprite::FromTexture(white);
    UI::AddImage(Place(*root, "Red", {0, 0, 200, 200}), Color{1, 0, 0, 1}, sprite);
    Image& pie = UI::AddImage(Place(*root, "Pie", {200, 0, 200, 200}), Color{0, 1, 0, 1}, sprite);
    pie.type = Image::Type::Filled;
    pie.fillMethod = Image::FillMethod::Radial360;
    // Just short of full, so the image still takes the radial path with triangles while nearly the
    // whole square is covered. The sample sits away from the centre, well clear of the thin
    // missing wedge.
    pie.fillAmount = 0.99f;
    // Drawn after the red and green uses of the same texture, so a leftover tint would show up
    // here as a colour other than white.
    UI::AddImage(Place(*root, "Plain", {400, 0, 200, 200}), Color::White(), sprite);
    UI::AddImage(Place(*root, "Black", {600, 0, 168, 200}), Color::Black());
    const Screenshot& s = Shot();
    EXPECT_TRUE(Near(At(s, 50, 462), 255, 0, 0));
    EXPECT_TRUE(Near(At(s, 170, 440), 0, 255, 0)) << "the radial fill, drawn with triangles";
    EXPECT_TRUE(Near(At(s, 250, 462), 255, 255, 255));
    EXPECT_TRUE(Near(At(s, 340, 462), 0, 0, 0)) << "an untextured panel";
}

TEST_F(SdlDrawing, EachTextureKeepsItsOwnFilterWhenScaled) {
    // Two texels, black then white, stretched over 200 output pixels.
    auto Stripes = [](FilterMode filter) {
        auto t = std::make_shared<Texture>(2, 1);
        t->SetPixel(0, 0, Color::Black());
        t->SetPixel(1, 0, Color::White());
        t->filterMode = filter;
        return Sprite::FromTexture(t);
    };
    UI::AddImage(Place(*root, "Point", {0, 0, 400, 200}), Color::White(), Stripes(FilterMode::Point));
    UI::AddImage(Place(*root, "Bilinear", {0, 200, 400, 200}), Color::White(), Stripes(FilterMode::Bilinear));
    const Screenshot& s = Shot();
    // Just left of the middle: still the black texel when sharp, a blend when smooth.
    EXPECT_TRUE(Near(At(s, 90, 462), 0, 0, 0)) << "point";
    // The two texels are 100 pixels wide with centres at 50 and 150. At x 90 the blend is 40
    // percent of the way to white, about 102; the wide bounds allow for differences between
    // renderers.
    const int smooth = At(s, 90, 362).r;
    EXPECT_GT(smooth, 40) << "bilinear";
    EXPECT_LT(smooth, 215) << "bilinear";
}

TEST_F(SdlDrawing, AResizedWindowLetterboxesThePhoneScreen) {
    // The height still gives scale 0.5, so the screen is 384 pixels wide and leaves (800 - 384) /
    // 2 = 208 on each side. The samples at x 100 and 700 are in those bars.
    SDL_SetWindowSize(backend->Window(), 800, 512);
    const Screenshot& s = Shot();
    ASSERT_EQ(s.width, 800);
    EXPECT_FLOAT_EQ(backend->CurrentLetterbox().scale, 0.5f);
    EXPECT_TRUE(Near(At(s, 100, 256), 0, 0, 0)) << "bar on the left";
    EXPECT_TRUE(Near(At(s, 700, 256), 0, 0, 0)) << "bar on the right";
    EXPECT_TRUE(Near(At(s, 400, 256), 255, 255, 255)) << "the screen in the middle";
}

TEST_F(SdlDrawing, TexturesAreUploadedOncePerChangeAndReleasedWithTheirTexture) {
    auto texture = RedOverBlue();
    Image& image = UI::AddImage(Place(*root, "Picture", {0, 0, 400, 400}), Color::White(), Sprite::FromTexture(texture));
    SdlTextureCache& cache = backend->Drawer().Textures();
    // Counts are compared with a starting value, so uploads made earlier do not matter. Three
    // frames with an unchanged texture must add exactly one.
    const int before = cache.UploadCount();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(cache.UploadCount(), before + 1);
    // Texel (0, 0) is the bottom-left one and covers 50 x 50 window pixels, which is why the
    // sample is taken at (10, 505).
    texture->SetPixel(0, 0, Color{0, 1, 0, 1});
    Frame();
    EXPECT_EQ(cache.UploadCount(), before + 2);
    EXPECT_TRUE(Near(At(Shot(), 10, 505), 0, 255, 0)) << "the changed pixel is shown";

    const int live = cache.LiveCount();
    // Both owners have to let go, the image through its sprite and the test through its own
    // pointer. The cache must not keep the texture alive itself, or its live count would not drop.
    image.sprite.reset();
    texture.reset();
    Frame();  // the previous draw list still held the texture
    Frame();
    EXPECT_EQ(cache.LiveCount(), live - 1);
}

TEST_F(SdlDrawing, ScreenshotFileHoldsWhatTheWindowShows) {
    UI::AddImage(Place(*root, "Picture", {0, 0, 400, 400}), Color::White(), Sprite::FromTexture(RedOverBlue()));
    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
    const auto path = std::filesystem::temp_directory_path() / ("rovanter_shot_" + std::to_string(::getpid()) + ".png");
    // The request must come before Shot, which draws the frame that gets saved. No frame is drawn
    // afterwards, so the file and the returned pixels can be compared byte for byte.
    backend->ScreenshotNextFrame(path.string());
    const Screenshot& shown = Shot();
    ASSERT_TRUE(backend->ScreenshotTaken());
    ASSERT_TRUE(backend->ScreenshotOk());
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    // Removed before the decoding checks, so a failure there leaves no file behind.
    std::filesystem::remove(path);
    const DecodedImage png = DecodeImage(bytes);
    ASSERT_TRUE(png.ok()) << png.error;
    ASSERT_EQ(png.width, shown.width);
    ASSERT_EQ(png.height, shown.height);
    EXPECT_EQ(png.rgba, shown.rgba);
}

TEST_F(SdlDrawing, TurningThePhoneSwapsTheScreenAndTheWindow) {
    // Screen and window turn together, 768 x 1024 to 1024 x 768 and 384 x 512 to 512 x 384, so the
    // scale stays 0.5 without bars.
    backend->SetOrientation(world, ScreenOrientation::Landscape);
    EXPECT_EQ(world.screen.width, 1024);
    EXPECT_EQ(world.screen.height, 768);
    int w = 0, h = 0;
    SDL_GetWindowSize(backend->Window(), &w, &h);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 384);
    Frame();
    EXPECT_FLOAT_EQ(backend->CurrentLetterbox().scale, 0.5f);
}

TEST(SdlFrameTime, LongFramesAreCutSoThatFixedStepsDoNotPileUp) {
    // This test does without the window fixture and picks the driver itself. The final 0 keeps a
    // driver that is already set in the environment, and the call must come before the backend is
    // created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    World world;
    SdlBackendOptions options;
    options.windowWidth = 96;
    options.windowHeight = 128;
    options.vsync = false;
    options.software = true;
    auto backend = SdlBackend::Create(world, options);
    ASSERT_TRUE(backend);
    EXPECT_FLOAT_EQ(backend->FrameDelta(), 1.0f / 60) << "the first frame has no previous one";
    std::this_thread::sleep_for(std::chrono::milliseconds(250));  // a dragged window, a debugger stop
    // The pause of 250 ms must be longer than maxFrameSeconds for this to test the cut; raising
    // that default past 0.25 would break the expectation.
    EXPECT_FLOAT_EQ(backend->FrameDelta(), options.maxFrameSeconds);
}

}  // namespace
}  // namespace Engine::Testing

namespace Engine::Testing {
namespace {

TEST_F(SdlDrawing, ClearTexelsDoNotDarkenTheEdgesOfAFilteredPicture) {
    // A white square in a frame of clear black texels, as a picture made in code stores it,
    // drawn four times larger with filtering over white: no grey seam along its edges.
    auto t = std::make_shared<Texture>(8, 8);
    // Blending stored colours separately from alpha would give half grey at half alpha midway
    // along an edge: 0.5 * 0.5 + 0.5 over white is 0.75, or about 191. Weighting colour by alpha
    // gives 0.5 + 0.5, which is white.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) t->SetPixel(x, y, x >= 2 && x < 6 && y >= 2 && y < 6 ? Color::White() : Color{0, 0, 0, 0});
    UI::AddImage(Place(*root, "Picture", {0, 0, 400, 400}), Color::White(), Sprite::FromTexture(t));
    const Screenshot& s = Shot();
    int darkest = 255;
    // Scans the picture's entire 200 x 200 pixel area, since a seam could appear on any side of
    // the square. Red alone is enough to find a grey; the limit of 245 leaves room for rounding.
    for (int y = 312; y < 512; ++y)
        for (int x = 0; x < 200; ++x) darkest = std::min(darkest, At(s, x, y).r);
    EXPECT_GE(darkest, 245);
}

}  // namespace
}  // namespace Engine::Testing
