/*
 * Checks the path a map tile takes from address template to disk cache: a template is parsed,
 * filled with zoom, column and row, the answer's bytes are checked, and the picture is written,
 * pinned, evicted and read back. Pictures are encoded in memory and nothing is fetched. The cache
 * tests share a folder under the system's temporary directory, cleared before and after each run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "map/tile_source.h"

namespace {
using namespace Rovanter::Map;
namespace fs = std::filesystem;

// Every byte, alpha included, is 200: the tests here depend on the picture's size and validity,
// never on what it shows.
std::vector<std::uint8_t> Png(int w, int h) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4), 200);
    return Engine::EncodePNG(w, h, rgba);
}

TEST(TileSource, HostileTemplatesAreRefusedAndGoodOnesFillTheNumbersIn) {
    const char* refused[] = {
        "",
        "ftp://tiles.example/{z}/{x}/{y}.png",
        "https://{z}.example/{x}/{y}.png",          // a number in the host
        "https://tiles.example/{z}/{x}.png",         // no {y}
        "https://tiles.example/{z}/{x}/{y}/{y}.png", // twice
        "https://tiles.example/{z}/{x}/{y}.png?k={token}",
        "https://tiles.example/../{z}/{x}/{y}.png",
        "https://tiles.example/{z}/{x}/{y}.png#x",
        "https://tiles.example/{z} /{x}/{y}.png",
        "https://tiles.example/{z}\n/{x}/{y}.png",
        "javascript:alert(1)//{z}/{x}/{y}",
        "https:///{z}/{x}/{y}.png",
    };
    // A refusal has two halves: no template comes back, and the reason is written through the
    // second argument.
    for (const char* text : refused) {
        std::string why;
        EXPECT_FALSE(TileUrlTemplate::Parse(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
    auto ok = TileUrlTemplate::Parse("https://tiles.example/map/{z}/{x}/{y}.png");
    ASSERT_TRUE(ok);
    // The key's order is zoom, x, y, so a swapped pair would show up in the path.
    EXPECT_EQ(ok->Url({18, 135546, 93050}), "https://tiles.example/map/18/135546/93050.png");
    auto file = TileUrlTemplate::Parse("file:///srv/tiles/{z}/{x}/{y}.png");
    ASSERT_TRUE(file);
    // Different templates need different cache names, or tiles of one source could be served for
    // the other.
    EXPECT_NE(ok->CacheName(), file->CacheName());
    // Zoom 2 has 2^2 = 4 tiles a side, numbered 0 to 3: x = 4 is one past the end, and 3, 3 is the
    // last corner.
    EXPECT_FALSE((TileKey{2, 4, 0}.Valid()));
    EXPECT_TRUE((TileKey{2, 3, 3}.Valid()));
}

TEST(TileSource, AnswersThatAreNotA256PixelPictureAreRefused) {
    // An empty string means the bytes are accepted; otherwise the string says why they are not,
    // and each case below looks for a part of it.
    EXPECT_EQ(CheckTileBytes(Png(256, 256)), "");
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* part;
    };
    const std::string html = "<html>502 Bad Gateway</html>";
    const Case cases[] = {
        {{}, "empty"},
        {std::vector<std::uint8_t>(html.begin(), html.end()), "not a picture"},
        {Png(512, 512), "512 x 512"},
        {Png(256, 128), "256 x 128"},
        {std::vector<std::uint8_t>(kMaxTileBytes + 1, 0x89), "larger"},
    };
    for (const Case& c : cases) EXPECT_NE(CheckTileBytes(c.bytes).find(c.part), std::string::npos) << CheckTileBytes(c.bytes);
    // With a cap of 100, the first chunk of 60 fits and the second would make 120, so the running
    // total has to be checked as well as the announced length.
    CappedMemoryHandler handler(100);
    EXPECT_FALSE(handler.ReceiveContentLength(101)) << "a huge answer announced is refused before its body";
    std::vector<std::byte> chunk(60);
    EXPECT_TRUE(handler.ReceiveData(chunk));
    EXPECT_FALSE(handler.ReceiveData(chunk)) << "and one that does not announce it, once it passes the cap";
}

struct CacheFixture : testing::Test {
    fs::path root = fs::temp_directory_path() / ("map-tiles-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clearing here too matters when an earlier run stopped before its TearDown: leftover tiles
    // would count towards the cap.
    void SetUp() override { fs::remove_all(root); }
    void TearDown() override { fs::remove_all(root); }
};

TEST_F(CacheFixture, TheCapEvictsTheOldestUnpinnedTilesAndUninstallKeepsSharedOnes) {
    const auto png = Png(256, 256);
    auto source = *TileUrlTemplate::Parse("https://tiles.example/{z}/{x}/{y}.png");
    // Room for three pictures. The two pinned ones below leave space for a single loose tile, so
    // writing x = 5 to 8 has to push out the older loose ones.
    TileDiskCache cache(root, png.size() * 3);
    const std::vector<TileKey> pinnedA{{10, 1, 1}, {10, 1, 2}};
    for (TileKey k : pinnedA) ASSERT_TRUE(cache.Write(source, k, png));
    cache.Pin("1", source, pinnedA);
    // Tile 10/1/2 now has two holders, "1" and "2", and must outlive the release of either one
    // alone.
    const std::vector<TileKey> pinnedB{{10, 1, 2}};
    cache.Pin("2", source, pinnedB);
    for (int x = 5; x < 9; ++x) ASSERT_TRUE(cache.Write(source, {10, x, 0}, png));
    EXPECT_LE(cache.Bytes(), cache.CapBytes());
    EXPECT_TRUE(cache.Has(source, {10, 1, 1})) << "held for offline play, never evicted";
    EXPECT_TRUE(cache.Has(source, {10, 8, 0})) << "the newest stays";
    EXPECT_FALSE(cache.Has(source, {10, 5, 0})) << "the oldest went";
    ASSERT_TRUE(cache.Read(source, {10, 1, 1}));
    // Only 10/1/1 loses its last holder, hence a count of one.
    EXPECT_EQ(cache.Unpin("1"), 1);
    EXPECT_FALSE(cache.Has(source, {10, 1, 1}));
    EXPECT_TRUE(cache.Has(source, {10, 1, 2})) << "another scenario still uses it";
    // A tile damaged on disk is not drawn.
    std::ofstream(cache.PathOf(source, {10, 8, 0}), std::ios::binary) << "junk";
    // The temporary stream above is closed at the end of its statement, so the junk is on disk by
    // now. Read has to look at the content: the file's presence is not enough.
    EXPECT_FALSE(cache.Read(source, {10, 8, 0}));
}

}  // namespace
