// Platform keys become file names and platform paths become URLs: neither may leave its place.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/asset_url.h"
#include "content/cache_names.h"

using namespace Rovanter;

namespace {

// Checks what a name must keep to be a direct child of its cache folder. The tests put unfriendly
// keys through CacheFileName and use this on the names they get; AssetUrl is tested by a table of
// paths and the verdict on each. A key may be refused or rewritten, but no two may end in the same
// name.
void ExpectSafeName(const std::string& name) {
    EXPECT_FALSE(name.empty());
    EXPECT_NE(name, ".");
    EXPECT_NE(name, "..");
    EXPECT_NE(name.front(), '.') << name;
    // The length 3 is needed: without it the string would end at the NUL and that character would
    // not be searched for.
    EXPECT_EQ(name.find_first_of(std::string("/\\\0", 3)), std::string::npos) << name;
    EXPECT_LE(name.size(), 255u);
}

TEST(CacheFileName, HostileKeysStayInsideTheirFolder) {
    const std::vector<std::pair<std::string, CacheFolderKind>> keys = {
        {"", CacheFolderKind::Plain},
        {".", CacheFolderKind::Plain},
        {"..", CacheFolderKind::Plain},
        {"../../etc/passwd", CacheFolderKind::Plain},
        {"a/b", CacheFolderKind::Plain},
        {"a\\b", CacheFolderKind::Plain},
        {std::string("a\0b", 3), CacheFolderKind::Plain},
        {".hidden", CacheFolderKind::Plain},
        {"caf\xc3\xa9 au lait?*", CacheFolderKind::Plain},
        {std::string(300, 'x'), CacheFolderKind::Plain},
    };
    for (const auto& [key, kind] : keys) {
        auto name = CacheFileName(key, kind);
        // Refusing a key is a valid answer here; the 300 letters take this way, as they exceed
        // 255.
        if (!name) continue;  // refused: no safe name
        ExpectSafeName(*name);
    }
    EXPECT_FALSE(CacheFileName(std::string(300, 'x'), CacheFolderKind::Plain))
        << "longer than a file name may be";
}

TEST(CacheFileName, PlainKeysAreKeptAndNamesOfTheCacheItselfAreNotTaken) {
    EXPECT_EQ(CacheFileName("image-card", CacheFolderKind::SceneFolder), "image-card");
    EXPECT_EQ(CacheFileName("icon_2.png", CacheFolderKind::Plain), "icon_2.png");
    // The cache uses these names for its own files and folders, so they are reserved by folder
    // kind: loot is a subfolder of a scene folder. Such a key must be rewritten here, not refused.
    const std::vector<std::pair<std::string, CacheFolderKind>> reserved = {
        {"loot", CacheFolderKind::SceneFolder},
        {"TemplateCommonAssetSaveFile", CacheFolderKind::CommonAssets},
        {"usersData.orvik", CacheFolderKind::ScenarioFolder},
        {"downloadTime.orvik", CacheFolderKind::ScenarioFolder},
        {"commonassets", CacheFolderKind::ScenarioFolder},
        {"scenario", CacheFolderKind::ScenarioFolder},
        {"Tour_StageMap", CacheFolderKind::ScenarioFolder},
        {"Tour_SceneHistory", CacheFolderKind::ScenarioFolder},
        {"Tour_Inventory", CacheFolderKind::ScenarioFolder},
        {"Tour_Money", CacheFolderKind::ScenarioFolder},
    };
    for (const auto& [key, kind] : reserved) {
        auto name = CacheFileName(key, kind);
        ASSERT_TRUE(name);
        EXPECT_NE(*name, key);
        ExpectSafeName(*name);
    }
}

TEST(CacheFileName, TwoDifferentKeysNeverShareAName) {
    // Every key of up to two bytes, plus keys that look like escapes of others.
    std::vector<std::string> keys = {"", "%", "%25", "%2E", ".", "..", "%2E%2E", "loot", "%loot", "a", "A"};
    // Gives 256 keys of one byte and 256 * 6 = 1536 of two, with second bytes such as the dot, the
    // slash and the percent sign.
    for (int a = 0; a < 256; ++a) {
        keys.push_back(std::string(1, static_cast<char>(a)));
        for (int b : {0, int('.'), int('/'), int('%'), int('a'), 0xff})
            keys.push_back(std::string{static_cast<char>(a), static_cast<char>(b)});
    }
    for (CacheFolderKind kind :
         {CacheFolderKind::Plain, CacheFolderKind::SceneFolder, CacheFolderKind::ScenarioFolder}) {
        std::map<std::string, std::string> owner;
        // The sources overlap, the key a being in the list and in the loop; a repeated key would
        // look like a collision below.
        std::set<std::string> distinct(keys.begin(), keys.end());
        for (const std::string& key : distinct) {
            auto name = CacheFileName(key, kind);
            ASSERT_TRUE(name);
            // emplace leaves an existing entry alone and returns false, which means that another
            // key already took the name.
            auto [it, inserted] = owner.emplace(*name, key);
            EXPECT_TRUE(inserted) << "two keys share " << *name;
        }
    }
    EXPECT_EQ(CacheFileName("a/b", CacheFolderKind::Plain), CacheFileName("a/b", CacheFolderKind::Plain))
        << "stable";
}

TEST(AssetUrl, KeepsThePlatformsOriginAndStaysUnderIt) {
    const std::string base = "https://platform.example:8443";
    struct Case {
        std::string path;
        bool accepted;
    };
    // The path is put straight behind the base, so :9000/x would follow the port and
    // @evil.example/x would make the platform's host into user information. %2E%2e is a coded ..
    // in mixed case and is refused like the plain one.
    const std::vector<Case> cases = {
        {"/files/card.png", true},
        {"/files/a%20b.png?v=2", true},
        {"@evil.example/x", false},
        {"//evil.example/x", false},
        {"evil.example/x", false},
        {"", false},
        {"/../secret", false},
        {"/files/%2E%2e/secret", false},
        {"/files/./x", false},
        {"/a\\..\\b", false},
        {"/a b", false},
        {std::string("/a\0b", 4), false},
        {":9000/x", false},
    };
    for (const auto& c : cases) {
        auto result = AssetUrl(base, c.path);
        EXPECT_EQ(result.url.has_value(), c.accepted) << c.path << ": " << result.error;
        if (result.url) {
            EXPECT_EQ(*result.url, base + c.path);
        } else {
            EXPECT_FALSE(result.error.empty());
        }
    }
    EXPECT_FALSE(AssetUrl("file:///srv/demo", "/../../etc/passwd").url)
        << "a folder platform is no way out either";
    EXPECT_TRUE(AssetUrl("file:///srv/demo", "/files/x.png").url);
}

}  // namespace
