/*
 * Checks how a scenario's name and a suffix become the path of a save file, and how a single
 * string is written to bytes and read back. The path function takes just the suffix; folder,
 * scenario number and name come from the fake context alive at the time of the call. The tests
 * therefore create a context per name and look at the resulting path.
 */
#include "progress/save_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/fake_scenario_context.h"
#include "tests/support/temp_dir.h"

namespace {
using namespace Rovanter;

// Both kinds of slash become "_" and dots stay, so "../../etc/passwd" ends as one file name
// directly in folder 12. A bare ".." becomes an ordinary name through its suffix.
TEST(SaveFilePath, AScenarioNameCannotLeaveItsFolder) {
    RovanterTest::TempDir dir;
    struct Case {
        std::string name, file;
    };
    for (const Case& c : {Case{"Tour", "Tour_Inventory"}, Case{"../../etc/passwd", ".._.._etc_passwd_Inventory"},
                          Case{"a\\b", "a_b_Inventory"}, Case{"..", ".._Inventory"}, Case{"Château d'If", "Château d'If_Inventory"}}) {
        RovanterTest::FakeScenarioContext context(dir.Path(), 12, c.name);
        auto path = ScenarioSaveFilePath("_Inventory");
        ASSERT_TRUE(path);
        EXPECT_EQ(path->parent_path(), dir.Path() / "12") << c.name;
        EXPECT_EQ(path->filename().string(), c.file);
    }
}

TEST(SaveFilePath, EmptyAndOverLongNamesGetAStableFallback) {
    RovanterTest::TempDir dir;
    const std::string longName(400, 'x');
    std::string accented;
    while (accented.size() < 300) accented += "é";  // two bytes each: a cut must not split one
    struct Case {
        std::string name, suffix, file;
    };
    // "%" marks where eight hash digits are expected. A name that is too long keeps 255 bytes less
    // the suffix and less nine for the hyphen and hash: with "_Money" that is 255 - 6 - 9 = 240.
    // The row of 245 bytes plus a ten-byte suffix sits exactly on the limit and gets no hash.
    const Case cases[] = {
        {"", "_Money", "scenario-12_Money"},
        {"/", "_Money", "__Money"},  // not empty: kept as it always was
        {longName, "_Money", std::string(255 - 6 - 9, 'x') + "-" + "%" + "_Money"},
        {longName, "_SceneHistory", std::string(255 - 13 - 9, 'x') + "-" + "%" + "_SceneHistory"},
        {accented, "_StageMap", ""},  // the cut falls inside a character
        {std::string(245, 'y'), "_Inventory", std::string(245, 'y') + "_Inventory"},  // exactly 255: unchanged
    };
    for (const Case& c : cases) {
        RovanterTest::FakeScenarioContext context(dir.Path(), 12, c.name);
        auto path = ScenarioSaveFilePath(c.suffix);
        ASSERT_TRUE(path);
        const std::string file = path->filename().string();
        EXPECT_LE(file.size(), kMaxFileNameBytes) << c.name.size();
        EXPECT_TRUE(file.ends_with(c.suffix)) << file;
        EXPECT_EQ(ScenarioSaveFilePath(c.suffix), path) << "the same name always finds the same file";
        if (auto hash = c.file.find('%'); hash != std::string::npos) {
            EXPECT_EQ(file.substr(0, hash), c.file.substr(0, hash));
            EXPECT_EQ(file.size(), kMaxFileNameBytes);
            // The suffix starts with "_", which is no hex digit, so the first other character must
            // come after exactly eight.
            EXPECT_EQ(file.substr(hash).find_first_not_of("0123456789abcdef"), 8u) << file;
        } else if (!c.file.empty()) {
            EXPECT_EQ(file, c.file);
        }
        // A cut is never inside a character: what is left before the hash is whole "é"s.
        if (c.name == accented) {
            // With the nine bytes of "_StageMap", 255 - 9 - 9 = 237 bytes are left, an odd number,
            // so at most 236 can be used by two-byte characters.
            EXPECT_EQ(file.find('-') % 2, 0u) << file;
        }
        // The stream creates the file but not its folder.
        std::filesystem::create_directories(path->parent_path());
        std::ofstream(*path) << "x";
        EXPECT_TRUE(std::filesystem::exists(*path)) << "the file system takes the name " << file;
    }
    // Two long names that share their first 240 bytes keep two files.
    RovanterTest::FakeScenarioContext a(dir.Path(), 12, longName + "a");
    const auto first = ScenarioSaveFilePath("_Money");
    // Takes over from the context above, which is still alive. The kept 240 bytes are equal for
    // both names, so the hash must come from the full name.
    RovanterTest::FakeScenarioContext b(dir.Path(), 12, longName + "b");
    EXPECT_NE(ScenarioSaveFilePath("_Money"), first);
    // Coins of a course follow the same rule.
    EXPECT_EQ(SaveFileName("", "Money", "course"), "courseMoney");
    EXPECT_EQ(SaveFileName("Tour", "Money", "course"), "TourMoney");
    EXPECT_EQ(SaveFileName(longName, "Money", "course").size(), kMaxFileNameBytes);
}

TEST(SaveFilePath, NoScenarioMeansNoPath) {
    // Called before a context exists; the second call below has a context but no scenario. Both
    // must give no path.
    EXPECT_FALSE(ScenarioSaveFilePath("_Money"));
    RovanterTest::TempDir dir;
    RovanterTest::FakeScenarioContext context(dir.Path());
    context.hasScenario = false;
    EXPECT_FALSE(ScenarioSaveFilePath("_Money"));
}

TEST(StringRoot, RoundTripsAndRejectsBadStreams) {
    auto bytes = SerializeStringRoot("Scène 2 ✓");
    StringRoot read = DeserializeStringRoot(bytes);
    EXPECT_TRUE(read.readable);
    EXPECT_EQ(read.text, "Scène 2 ✓");
    // Half a stream must be reported as unreadable with a reason, not returned as a shortened
    // text.
    bytes.resize(bytes.size() / 2);
    read = DeserializeStringRoot(bytes);
    EXPECT_FALSE(read.readable);
    EXPECT_FALSE(read.error.empty());
}

}  // namespace
