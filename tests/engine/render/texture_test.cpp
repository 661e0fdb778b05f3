/*
 * Feeds pictures, good and damaged, to Texture and to the decoding functions, and checks pixels,
 * error messages, limits and deferred painting. The helpers encode a small valid picture and then
 * patch its size, a chunk length or its data, so a damaged input is wrong in a known place.
 * Picture limits and the count of decoded bytes are shared by the whole process, so tests that
 * change the limits restore them and the budget test measures from the count it finds. The last
 * tests cover textures whose painter waits until pixels are needed.
 */
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

// The writer library's deflate, which it exports without declaring it in its header.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int length, int* outLength, int quality);

namespace {
using namespace Engine;

// Opaque red where x + y is odd, half-transparent blue where it is even: (1, 0) is red and (0, 0)
// is blue with alpha 0.5. Loading the result checks the encoder and the decoder together.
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
    // Half does not fit a byte exactly, since 127 / 255 is about 0.498 and 128 / 255 about 0.502,
    // hence the tolerance.
    EXPECT_NEAR(t.GetPixel(0, 0).a, 0.5f, 0.01f);
}

TEST(Texture, DecodesJpeg) {
    std::vector<std::uint8_t> rgb(16 * 8 * 3, 200);
    std::vector<std::uint8_t> jpeg;
    // The writer delivers its output in pieces through the callback and passes &jpeg back as c, so
    // each piece must be appended, not assigned.
    stbi_write_jpg_to_func(
        [](void* c, void* d, int n) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(c);
            v->insert(v->end(), static_cast<std::uint8_t*>(d), static_cast<std::uint8_t*>(d) + n);
        },
        &jpeg, 16, 8, 3, rgb.data(), 90);
    Texture t(4, 4);
    ASSERT_TRUE(t.LoadImage(jpeg)) << t.LastError();
    EXPECT_EQ(t.Width(), 16);
    // JPEG is lossy. The tolerance of 0.03 allows about 7 of 255 levels around the 200 that went
    // in.
    EXPECT_NEAR(t.GetPixel(3, 3).g, 200 / 255.0f, 0.03f);
}

// One flat grey at three bytes a pixel; callers care about the header and its size, not about the
// colours.
std::vector<std::uint8_t> Jpeg(int w, int h) {
    std::vector<std::uint8_t> rgb(static_cast<size_t>(w * h * 3), 120);
    std::vector<std::uint8_t> jpeg;
    stbi_write_jpg_to_func(
        [](void* c, void* d, int n) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(c);
            v->insert(v->end(), static_cast<std::uint8_t*>(d), static_cast<std::uint8_t*>(d) + n);
        },
        &jpeg, w, h, 3, rgb.data(), 90);
    return jpeg;
}

// The header claims another size; nothing after it is read before the size is judged.
std::vector<std::uint8_t> PngClaiming(std::uint32_t w, std::uint32_t h) {
    auto png = Checker(5, 5);
    // Eight signature bytes, then the header chunk's length and name, put the width at byte 16 and
    // the height at byte 20, both with the high byte first. 20000 is 0x4E20 and is written as 00
    // 00 4E 20.
    for (int i = 0; i < 4; ++i) {
        png[16 + static_cast<size_t>(i)] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
        png[20 + static_cast<size_t>(i)] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
    }
    return png;
}

// A PNG whose data chunk announces more bytes than the file holds (2 GB here).
std::vector<std::uint8_t> PngWithAnOverlongChunk() {
    auto png = Checker(5, 5);
    const std::string_view text(reinterpret_cast<const char*>(png.data()), png.size());
    // A chunk's length stands in the four bytes before its name. They become 7F F0 F0 F0, which is
    // the 2146496752 that the test expects in the message.
    const size_t type = text.find("IDAT");
    for (int i = 0; i < 4; ++i) png[type - 4 + static_cast<size_t>(i)] = i == 0 ? 0x7F : 0xF0;
    return png;
}

std::vector<std::uint8_t> JpegClaiming(std::uint16_t w, std::uint16_t h) {
    auto jpeg = Jpeg(16, 8);
    // Starts after the two-byte start marker and hops from segment to segment. A segment's length
    // counts its own two bytes but not the marker's, so a length of 16 moves at by 18. The bound
    // keeps the reads and writes up to at + 8 inside the file.
    for (size_t at = 2; at + 9 < jpeg.size(); at += 2 + (size_t{jpeg[at + 2]} << 8 | jpeg[at + 3])) {
        if (jpeg[at + 1] != 0xC0) continue;
        // Marker 0xC0 opens a baseline frame. After the length and one precision byte comes the
        // height and only then the width, the other way round from PNG.
        jpeg[at + 5] = static_cast<std::uint8_t>(h >> 8), jpeg[at + 6] = static_cast<std::uint8_t>(h);
        jpeg[at + 7] = static_cast<std::uint8_t>(w >> 8), jpeg[at + 8] = static_cast<std::uint8_t>(w);
        break;
    }
    return jpeg;
}

// A PNG of 5 x 5 pixels whose data inflates to `inflated` bytes of zeros, where the picture
// needs 105: a small file that would make the decoder grow a buffer to the inflated size.
std::vector<std::uint8_t> PngWhoseDataInflatesTo(int inflated) {
    // The 105 bytes are five rows of one filter byte and 5 x 4 colour bytes. The result is the
    // original picture with its IDAT chunk swapped for another, everything before and after it
    // kept.
    auto png = Checker(5, 5);
    const std::string_view text(reinterpret_cast<const char*>(png.data()), png.size());
    const size_t type = text.find("IDAT");
    // The old data's length, high byte first, is needed at the end to find where the next chunk
    // begins.
    const size_t length = size_t{png[type - 4]} << 24 | size_t{png[type - 3]} << 16 | size_t{png[type - 2]} << 8 | png[type - 1];
    std::vector<std::uint8_t> zeros(static_cast<size_t>(inflated), 0);
    int compressedLength = 0;
    unsigned char* compressed = stbi_zlib_compress(zeros.data(), inflated, &compressedLength, 9);
    // Copies up to the old length field, which lies four bytes before the name, so that the new
    // length can take its place.
    std::vector<std::uint8_t> out(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(type) - 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(compressedLength) >> (24 - 8 * i)));
    out.insert(out.end(), {'I', 'D', 'A', 'T'});
    out.insert(out.end(), compressed, compressed + compressedLength);
    // The compressor allocates its result with malloc and leaves it to the caller, so it is
    // released with free once copied.
    std::free(compressed);
    out.insert(out.end(), 4, 0);  // the chunk's CRC, which the decoder does not check
    // Skips the old chunk's name, data and CRC, which are 4, length and 4 bytes.
    out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(type + 4 + length + 4), png.end());
    return out;
}

// Each load must fail with a message that tells the cause, and the white 4 x 4 texture must keep
// its size and pixels. Messages are matched as parts, so some expected texts stop in mid-sentence.
TEST(Texture, BadBytesAreReportedAndLeaveTheTextureAlone) {
    auto png = Checker(5, 5);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    // A formula instead of a random source gives the same bytes in each run. The first is 13,
    // which starts neither a PNG (0x89) nor a JPEG (0xFF).
    std::vector<std::uint8_t> random(600);
    for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<std::uint8_t>((i * 7919 + 13) % 251);
    // Signature and header chunk take 8 + 25 = 33 bytes, so the cut at 40 leaves the size readable
    // and the message can name 5 x 5, while the cut at 8 leaves no header. A side of 4097 is one
    // more than the limit.
    const Case cases[] = {
        {"empty file", {}, "empty picture file (0 bytes)"},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}, "not a PNG or JPEG picture (9 bytes starting 6e 6f 74"},
        {"random bytes", random, "not a PNG or JPEG picture (600 bytes"},
        {"PNG signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8), "PNG picture without its header"},
        {"truncated after the header", std::vector<std::uint8_t>(png.begin(), png.begin() + 40),
         "PNG picture of 5 x 5 could not be decoded"},
        {"PNG chunk past the end", PngWithAnOverlongChunk(),
         "PNG picture of 5 x 5 could not be decoded (its IDAT chunk of 2146496752 bytes runs past the end of the file)"},
        {"PNG whose data inflates past its size", PngWhoseDataInflatesTo(4 << 20),
         "PNG picture of 5 x 5 could not be decoded (its data would need a buffer of more than "},
        {"PNG of 20000 x 20000", PngClaiming(20000, 20000),
         "PNG picture too large: 20000 x 20000 pixels, the longest side allowed is 4096"},
        {"PNG, one long side", PngClaiming(4097, 16), "PNG picture too large: 4097 x 16 pixels"},
        {"PNG of 0 x 5", PngClaiming(0, 5), "PNG picture with an impossible size (0 x 5)"},
        {"JPEG of 10000 x 10000", JpegClaiming(10000, 10000), "JPEG picture too large: 10000 x 10000 pixels"},
        {"JPEG without a frame", {0xFF, 0xD8, 0xFF, 0xD9}, "JPEG picture without a frame header"},
    };
    for (const auto& c : cases) {
        Texture t(4, 4);
        t.Fill(Color::White());
        EXPECT_FALSE(t.LoadImage(c.bytes)) << c.name;
        EXPECT_NE(t.LastError().find(c.message), std::string::npos) << c.name << ": " << t.LastError();
        EXPECT_EQ(t.Width(), 4) << c.name;
        EXPECT_EQ(t.GetPixel(2, 2), Color::White()) << c.name;
    }
}

// Layouts the writer of the other tests cannot make decode within the decoder's buffer cap: a
// buffer per layout is sized from the header (16-bit and palette rows, interlaced passes, which
// run a little past the rows' size, progressive JPEG). A damaged progressive JPEG, which once
// read the decoder's unset state and crashed depending on what the heap held, is refused alike
// each time.
TEST(Texture, EveryLayoutDecodesWithinTheCap) {
    // A width of 0 marks a file that must be refused; the zeros are also the size a failed decode
    // has to report.
    const struct {
        const char* file;
        int width, height;
    } cases[] = {
        {"deep-interlaced.png", 64, 48},
        {"palette-interlaced.png", 64, 48},
        {"progressive.jpg", 64, 48},
        {"damaged-progressive.jpg", 0, 0},
    };
    for (const auto& c : cases) {
        // The path is relative, so the test has to run from the directory that contains tests.
        std::ifstream in(std::string("tests/fuzz/regressions/picture/") + c.file, std::ios::binary);
        ASSERT_TRUE(in) << c.file;
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        // Decoding the same bytes twice and comparing pixels and error exposes a result that
        // depends on leftover memory.
        const DecodedImage first = DecodeImage(bytes), second = DecodeImage(bytes);
        EXPECT_EQ(first.ok(), c.width > 0) << c.file << ": " << first.error;
        EXPECT_EQ(first.width, c.width) << c.file;
        EXPECT_EQ(first.height, c.height) << c.file;
        EXPECT_EQ(first.rgba, second.rgba) << c.file;
        EXPECT_EQ(first.error, second.error) << c.file;
    }
}

// Width and height differ in both pictures, so a reader that swaps them fails; the two formats
// store them in opposite order.
TEST(Texture, HeadersAnnounceTheSizeOfBothFormats) {
    const PictureHeader png = ReadPictureHeader(Checker(7, 3));
    EXPECT_EQ(std::string(png.format), "PNG");
    EXPECT_EQ(png.width, 7);
    EXPECT_EQ(png.height, 3);
    const PictureHeader jpeg = ReadPictureHeader(Jpeg(16, 8));
    EXPECT_EQ(std::string(jpeg.format), "JPEG");
    EXPECT_EQ(jpeg.width, 16);
    EXPECT_EQ(jpeg.height, 8);
}

// Restores the process-wide limits whatever a test sets.
struct ScopedLimits {
    // The old limits are saved before the body sets the new ones. The destructor puts them back
    // even when a failed ASSERT leaves the test early.
    explicit ScopedLimits(PictureLimits l) : saved(CurrentPictureLimits()) { SetPictureLimits(l); }
    ~ScopedLimits() { SetPictureLimits(saved); }
    PictureLimits saved;
};

TEST(Texture, TheLongestSideIsASetting) {
    // The budget of 1 MB is far above the 48 bytes of a 6 x 2 picture, so a refusal here can only
    // come from the longest side. The second picture breaks it by its height.
    ScopedLimits limits({.maxSide = 6, .budgetBytes = 1u << 20});
    Texture t(1, 1);
    EXPECT_TRUE(t.LoadImage(Checker(6, 2))) << t.LastError();
    EXPECT_FALSE(t.LoadImage(Checker(2, 7)));
    EXPECT_NE(t.LastError().find("PNG picture too large: 2 x 7 pixels, the longest side allowed is 6"), std::string::npos)
        << t.LastError();
}

TEST(Texture, DecodedPicturesShareABudgetAndGiveItBackWhenTheyGo) {
    const std::uint64_t before = DecodedPictureBytes();
    // Room for exactly three pictures of 32 x 32 x 4 = 4096 bytes on top of what is already
    // counted, 12288 bytes in all.
    ScopedLimits limits({.maxSide = 4096, .budgetBytes = before + 3 * 32 * 32 * 4});
    std::vector<std::unique_ptr<Texture>> live;
    for (int i = 0; i < 3; ++i) {
        live.push_back(std::make_unique<Texture>(1, 1));
        ASSERT_TRUE(live.back()->LoadImage(Checker(32, 32))) << i << ": " << live.back()->LastError();
    }
    EXPECT_EQ(DecodedPictureBytes(), before + 3 * 32 * 32 * 4);
    Texture fourth(1, 1);
    EXPECT_FALSE(fourth.LoadImage(Checker(32, 32)));
    // Amounts far below a megabyte still read as 1 MB, not 0: the 4096 bytes the fourth picture
    // needs are reported as "1 MB more".
    EXPECT_NE(fourth.LastError().find("picture budget of 1 MB reached"), std::string::npos) << fourth.LastError();
    EXPECT_NE(fourth.LastError().find("this 32 x 32 PNG picture needs 1 MB more"), std::string::npos) << fourth.LastError();
    // A texture that loads again gives back its old pixels first.
    EXPECT_TRUE(live[0]->LoadImage(Checker(32, 32))) << live[0]->LastError();
    // Destroying one texture frees 4096 bytes, just what the fourth picture needs.
    live.pop_back();
    EXPECT_TRUE(fourth.LoadImage(Checker(32, 32))) << fourth.LastError();
    // The fourth texture outlives the final check, yet the count returns to where it began:
    // resizing gives back the decoded picture's share, and the new 2 x 2 pixels are not counted.
    fourth.Resize(2, 2);
    live.clear();
    EXPECT_EQ(DecodedPictureBytes(), before);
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

// A painter that makes the top-left pixel red and every other one green, and counts its runs.
std::shared_ptr<Texture> CountedPaint(int& runs) {
    // The painter holds a reference to the caller's counter, which must outlive the texture. The
    // tests declare runs first, so it is destroyed last.
    return Texture::Painted(3, 2, [&runs](std::span<std::uint8_t> px) {
        ++runs;
        // Sets only green and alpha of each four-byte pixel, so the expected colours rely on red
        // and blue starting at zero. The next line turns the first pixel red and leaves its alpha
        // at 255.
        for (size_t i = 0; i < px.size(); i += 4) px[i + 1] = px[i + 3] = 255;
        px[0] = 255, px[1] = 0;
    });
}

TEST(Texture, APaintedTextureIsDrawnOnceWhenItsPixelsAreFirstReadOrChanged) {
    const std::vector<std::pair<const char*, std::function<void(Texture&)>>> firstUses = {
        {"Pixels", [](Texture& t) { EXPECT_EQ(t.Pixels().size(), 3u * 2 * 4); }},
        {"GetPixel", [](Texture& t) { t.GetPixel(2, 0); }},
        {"MutablePixels", [](Texture& t) { t.MutablePixels(); }},
        {"SetPixel", [](Texture& t) { t.SetPixel(1, 1, Color::Black()); }},
        {"EncodeToPNG", [](Texture& t) { EXPECT_FALSE(t.EncodeToPNG().empty()); }},
    };
    for (const auto& [name, use] : firstUses) {
        SCOPED_TRACE(name);
        int runs = 0;
        auto t = CountedPaint(runs);
        EXPECT_EQ(t->Width(), 3);
        EXPECT_EQ(t->Height(), 2);
        // The size is known without painting, so asking for Width and Height must not run the
        // painter.
        EXPECT_EQ(runs, 0) << "nothing is drawn before it is needed";
        use(*t);
        // The second use must find the pixels already drawn; a painter run again would also wipe
        // out what SetPixel changed.
        use(*t);
        EXPECT_EQ(runs, 1);
        // Row 0 of the pixels is the top row: GetPixel counts y from the bottom.
        EXPECT_EQ(t->GetPixel(0, 1), (Color{1, 0, 0, 1}));
        EXPECT_EQ(t->GetPixel(2, 0), (Color{0, 1, 0, 1}));
        EXPECT_EQ(runs, 1);
    }
}

TEST(Texture, PixelsReplacedWholeNeverRunThePendingPainter) {
    // The colour is what (0, 0) must hold afterwards: clear after Resize, the fill colour after
    // Fill, and the half-transparent blue of Checker after LoadImage.
    const std::vector<std::tuple<const char*, std::function<void(Texture&)>, Color>> replacements = {
        {"Resize", [](Texture& t) { t.Resize(4, 4); }, Color::Clear()},
        {"Fill", [](Texture& t) { t.Fill(Color{0, 0, 1, 1}); }, Color{0, 0, 1, 1}},
        {"LoadImage", [](Texture& t) { ASSERT_TRUE(t.LoadImage(Checker(4, 4))); }, Color{0, 0, 1, 0.5f}},
    };
    for (const auto& [name, replace, corner] : replacements) {
        SCOPED_TRACE(name);
        int runs = 0;
        auto t = CountedPaint(runs);
        replace(*t);
        // Reading a pixel would start a painter that is still waiting, so a count of 0 after this
        // line shows that the replacement dropped it.
        const Color c = t->GetPixel(0, 0);
        EXPECT_NEAR(c.r, corner.r, 0.01f);
        EXPECT_NEAR(c.g, corner.g, 0.01f);
        EXPECT_NEAR(c.b, corner.b, 0.01f);
        EXPECT_NEAR(c.a, corner.a, 0.01f);
        EXPECT_EQ(runs, 0) << "a painter run later would overwrite what replaced it";
    }
}

}  // namespace
