// Files of .NET's BinaryFormatter (Mono's, compiled from fixture/ at test time) against ours,
// both ways: we read what it writes, and it reads what we write to the same logical content.
#include <gtest/gtest.h>

#include "fixture_content.h"
#include "interop_harness.h"

using namespace Engine::Nrbf;

namespace {
using InteropTest::Interop;

TEST_F(Interop, ReadsTheFormattersScenario) {
    Rovanter::Scenario read = ReadMono<Rovanter::Scenario>("scenario.bin");
    Rovanter::Scenario expected = InteropFixture::MakeScenario();
    // Spot checks first, for readable failures; then every field at once.
    ASSERT_EQ(read.stages.size(), 3u);
    EXPECT_EQ(read.name, expected.name);
    EXPECT_EQ(read.stages[0].scenes[0].assets.size(), 5u);
    EXPECT_EQ(read.stages[0].scenes[0].assets[3].tag, "partagé ✓");
    EXPECT_EQ(read.scenarioAssets.at(0).assetType, Rovanter::AssetType::Texture);
    EXPECT_EQ(read.stages[1].scenes[0].assets[1].assetType, Rovanter::AssetType::VideoPlayer);
    EXPECT_EQ(read.stages[1].scenes[0].assets[0].assetType, Rovanter::AssetType::None);
    EXPECT_FALSE(read.imageSrc.has_value());
    EXPECT_TRUE(read.stages[2].scenes.empty());
    EXPECT_TRUE(read == expected);
}

TEST_F(Interop, ReadsTheFormattersOtherFiles) {
    EXPECT_EQ(ReadMono<std::vector<StageSaveFile>>("stages.bin"), InteropFixture::MakeStages());
    EXPECT_EQ(ReadMono<Orvik::Inventory::FileToSave>("inventory.bin"), InteropFixture::MakeInventory());
    EXPECT_EQ(ReadMono<int32_t>("money.bin"), InteropFixture::Money);
    EXPECT_EQ(ReadMono<bool>("bool.bin"), true);
    EXPECT_EQ(ReadMono<DateTime>("date.bin"), InteropFixture::Date);
}

TEST_F(Interop, TheFormatterReadsOurFiles) {
    ExpectMonoReadsOurs(InteropFixture::MakeScenario(), "scenario.bin");
    ExpectMonoReadsOurs(InteropFixture::MakeStages(), "stages.bin");
    ExpectMonoReadsOurs(InteropFixture::MakeInventory(), "inventory.bin");
    ExpectMonoReadsOurs(InteropFixture::Money, "money.bin");
    ExpectMonoReadsOurs(true, "bool.bin");
    ExpectMonoReadsOurs(InteropFixture::Date, "date.bin");
}

}  // namespace
