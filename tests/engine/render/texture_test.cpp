#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <vector>

namespace {
using namespace Engine;

std::vector<std::uint8_t> Checker(int w, int h) {
    Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.SetPixel(x, y, (x + y) % 2 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 0.5f});
    return t.EncodeToPNG();
}

TEST(Texture, LoadTakesThePicturesRealSizeAndPixels) {
    Texture t(4, 4);
    ASSERT_TRUE(t.LoadImage(Checker(7, 3)));
    EXPECT_EQ(t.Width(), 7);
    EXPECT_EQ(t.Height(), 3);
    EXPECT_EQ(t.GetPixel(1, 0), (Color{1, 0, 0, 1}));
    EXPECT_NEAR(t.GetPixel(0, 0).a, 0.5f, 0.01f);
}

TEST(Texture, DecodesJpeg) {
    std::vector<std::uint8_t> rgb(16 * 8 * 3, 200);
    std::vector<std::uint8_t> jpeg;
    stbi_write_jpg_to_func(
        [](void* c, void* d, int n) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(c);
            v->insert(v->end(), static_cast<std::uint8_t*>(d), static_cast<std::uint8_t*>(d) + n);
        },
        &jpeg, 16, 8, 3, rgb.data(), 90);
    Texture t(4, 4);
    ASSERT_TRUE(t.LoadImage(jpeg)) << t.LastError();
    EXPECT_EQ(t.Width(), 16);
    EXPECT_NEAR(t.GetPixel(3, 3).g, 200 / 255.0f, 0.03f);
}

TEST(Texture, BadBytesAreReportedAndLeaveTheTextureAlone) {
    auto png = Checker(5, 5);
    std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'},
        std::vector<std::uint8_t>(png.begin(), png.begin() + 40),  // truncated after the header
    };
    // A header that claims a 100000 x 100000 picture.
    auto huge = png;
    huge[16] = 0, huge[17] = 1, huge[18] = 0x86, huge[19] = 0xA0;
    huge[20] = 0, huge[21] = 1, huge[22] = 0x86, huge[23] = 0xA0;
    cases.push_back(huge);
    for (const auto& bytes : cases) {
        Texture t(4, 4);
        t.Fill(Color::White());
        EXPECT_FALSE(t.LoadImage(bytes));
        EXPECT_FALSE(t.LastError().empty());
        EXPECT_EQ(t.Width(), 4);
        EXPECT_EQ(t.GetPixel(2, 2), Color::White());
    }
}

TEST(Texture, PixelChangesBumpTheVersion) {
    Texture t(2, 2);
    auto v = t.Version();
    t.SetPixel(0, 0, Color::Black());
    EXPECT_GT(t.Version(), v);
    v = t.Version();
    t.SetPixel(5, 5, Color::Black());  // outside: ignored
    EXPECT_EQ(t.Version(), v);
}

}  // namespace
