// The scenario cache file: written and read back with everything it keeps, run-time objects
// excepted, under the class names the file format fixes.
#include <gtest/gtest.h>

#include "content/video_player_object.h"
#include "engine/render/texture.h"

#include <algorithm>

#include "content/common_asset.h"
#include "content/scenario.h"
#include "engine/serialization/nrbf_reader.h"

using namespace Rovanter;

namespace {

TEST(ContentNrbf, ScenarioRoundTripKeepsLocalPathAndAssetTypeButNoRunTimeObject) {
    Scenario s;
    s.name = "Tour";
    s.language = std::nullopt;
    Stage stage;
    stage.order = 1;
    stage.x = 5.5f;
    Scene scene;
    scene.successLoot = {"a", "a"};
    Asset video;
    video.key = "v";
    video.assetType = AssetType::VideoPlayer;
    video.localPath = "/data/v.mp4";
    video.asset.video = std::make_shared<Rovanter::VideoPlayerObject>(Rovanter::VideoPlayerObject{"/data/v.mp4"});
    Asset texture;
    texture.assetType = AssetType::Texture;
    scene.assets = {video, texture, Asset{}};
    Loot loot;
    loot.texture = std::make_shared<Engine::Texture>(2, 2);
    loot.fileHeight = 9;
    scene.lootList = {loot};
    stage.scenes = {scene};
    s.stages = {stage};

    auto bytes = Engine::Nrbf::Serialize(s);
    auto read = Engine::Nrbf::Deserialize<Scenario>(bytes);
    ASSERT_TRUE(read.value) << read.error;
    const Scene& back = read.value->stages.at(0).scenes.at(0);
    EXPECT_EQ(back.assets.at(0).assetType, AssetType::VideoPlayer);
    EXPECT_EQ(back.assets.at(0).localPath, "/data/v.mp4");
    EXPECT_FALSE(back.assets.at(0).asset) << "decoded objects are never serialized";
    EXPECT_EQ(back.assets.at(1).assetType, AssetType::Texture);
    EXPECT_EQ(back.lootList.at(0).texture, nullptr);
    EXPECT_FALSE(read.value->language.has_value());

    // Restore the run-time objects the file does not keep; then everything else must match.
    Scenario expected = s;
    expected.stages[0].scenes[0].assets[0].asset = {};
    expected.stages[0].scenes[0].lootList[0].texture = nullptr;
    EXPECT_TRUE(*read.value == expected);

    auto doc = Engine::Nrbf::ReadDocument(bytes);
    ASSERT_TRUE(doc.document);
    std::vector<std::string> names;
    for (const auto& info : doc.document->classes) names.push_back(info.name);
    for (const char* name : {"Rovanter.Scenario", "Rovanter.InternalId", "Rovanter.Stage", "Rovanter.Scene", "Rovanter.Asset", "Rovanter.Loot"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST(ContentNrbf, CommonAssetIdsAreAPlainStringArray) {
    CommonAssetList list;
    list.values.resize(1);
    list.values[0].scenarioIds = {"1", "2"};
    auto bytes = Engine::Nrbf::Serialize(list);
    auto doc = Engine::Nrbf::ReadDocument(bytes);
    ASSERT_TRUE(doc.document);
    bool found = false;
    for (const auto& info : doc.document->classes) {
        if (info.name != "Rovanter.CommonAsset") continue;
        auto at = std::find(info.memberNames.begin(), info.memberNames.end(), "scenarioIds") - info.memberNames.begin();
        EXPECT_EQ(info.memberTypes.at(static_cast<size_t>(at)).binaryType, Engine::Nrbf::BinaryType::StringArray);
        found = true;
    }
    EXPECT_TRUE(found);
    auto read = Engine::Nrbf::Deserialize<CommonAssetList>(bytes);
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(*read.value, list);
}

}  // namespace
