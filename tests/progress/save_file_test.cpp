#include "progress/save_file.h"

#include <gtest/gtest.h>

#include "tests/support/fake_scenario_context.h"
#include "tests/support/temp_dir.h"

namespace {
using namespace Rovanter;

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

TEST(SaveFilePath, NoScenarioMeansNoPath) {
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
    bytes.resize(bytes.size() / 2);
    read = DeserializeStringRoot(bytes);
    EXPECT_FALSE(read.readable);
    EXPECT_FALSE(read.error.empty());
}

}  // namespace
