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

// A scenario large enough to pass every growth step of the writer's string table, with
// strings that repeat at once, from far back and never; nulls, empty and non-ASCII strings;
// shared type objects of both kinds and none.
Scenario LargeScenario(int stages, const std::string& flavour) {
    Scenario s;
    s.internalId = {1523346469, 9949548, 16444, 10021127, "2018-04-10T07:47:49Z"};
    s.id = flavour;
    s.name = "Promenade " + flavour + " à l'été";
    s.language = "fr";
    for (int st = 0; st < stages; ++st) {
        Stage stage;
        stage.key = "stage-" + std::to_string(st);
        stage.name = st % 7 ? std::optional<std::string>("Étape " + std::to_string(st)) : std::nullopt;
        stage.order = st;
        stage.x = 5.36f + static_cast<float>(st) * 0.001f;
        for (int sc = 0; sc < 6; ++sc) {
            Scene scene;
            scene.key = "s" + std::to_string(st) + "-" + std::to_string(sc);
            scene.type = sc % 3 ? "Memory" : "ImageQuiz";
            scene.description = sc % 2 ? "" : "Trouvez les paires, vite !";
            scene.successLoot = {"loot-" + std::to_string(st % 13), "loot-" + std::to_string(st % 13)};
            if (sc == 2) scene.lootList.resize(1), scene.lootList[0].key = "loot-" + std::to_string(st);
            for (int a = 0; a < 25; ++a) {
                Asset asset;
                asset.key = "card" + std::to_string(a);
                asset.value = "/files/" + flavour + "/" + std::to_string(st) + "/" + std::to_string(sc) + "/" + std::to_string(a) + ".png";
                asset.SetType(a % 5 == 4 ? "Video" : "Image");
                asset.language = a % 11 ? "fr" : "en";
                asset.group = "Values";
                asset.refKey = a % 9 ? std::nullopt : std::optional<std::string>("stage-" + std::to_string((st * 31 + a) % stages));
                asset.assetType = a % 5 == 4 ? AssetType::VideoPlayer : a % 3 ? AssetType::Texture : AssetType::None;
                asset.localPath = "/home/player/" + *asset.value;
                scene.assets.push_back(std::move(asset));
            }
            stage.scenes.push_back(std::move(scene));
        }
        s.stages.push_back(std::move(stage));
    }
    return s;
}

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
    return h;
}

// The writer keeps its tables from one file to the next; nothing of one file may reach the
// next, and making it faster must not change a byte of what reaches the disk. The sizes and
// digests were taken from the writer before it kept any table between files.
TEST(ContentNrbf, LargeScenarioFilesKeepTheirBytesFromOneWriteToTheNext) {
    struct Case {
        int stages;
        const char* flavour;
        size_t size;
        uint64_t digest;
    };
    const Case cases[] = {
        {120, "a", 2074415, 3084970204369572187ull},
        {3, "b", 53908, 4793978378689248704ull},
        {120, "a", 2074415, 3084970204369572187ull},  // again after a small one: the same bytes as the first time
    };
    for (const Case& c : cases) {
        Scenario s = LargeScenario(c.stages, c.flavour);
        auto bytes = Engine::Nrbf::Serialize(s);
        EXPECT_EQ(bytes.size(), c.size) << c.stages << c.flavour;
        EXPECT_EQ(Fnv1a(bytes), c.digest) << c.stages << c.flavour;
        auto read = Engine::Nrbf::Deserialize<Scenario>(bytes);
        ASSERT_TRUE(read.value) << read.error;
        EXPECT_TRUE(*read.value == s);
    }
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
