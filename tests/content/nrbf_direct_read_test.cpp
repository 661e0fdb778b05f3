// Every record file the player saves, as our writer writes it, is read in one pass from its
// bytes, with the same result as through the generic graph.
#include <gtest/gtest.h>

#include "content/common_asset.h"
#include "content/loot.h"
#include "content/scenario.h"
#include "content/session.h"
#include "inventory/file_to_save.h"
#include "progress/stage_save_file.h"
#include "tests/engine/serialization/read_both_ways.h"

using namespace Rovanter;
using ReadBothWays::Agree;

namespace {

// Builds records full of repeats, gaps and empty strings, serializes them, and has Agree compare
// the one-pass read with the read through the graph. MakeAsset varies its result with the index: 1
// and 4 both give the key "card1", and only odd indexes get a localPath. MakeScenario places these
// assets in scenes, and both tests start from that scenario.
Asset MakeAsset(int i, AssetType type) {
    Asset a;
    a.key = "card" + std::to_string(i % 3);  // repeats: references back to earlier strings
    a.value = "/files/" + std::to_string(i) + ".png";
    // The type string and assetType are set separately: an asset with AssetType::None still has
    // the type "Image".
    a.SetType(type == AssetType::VideoPlayer ? "Video" : "Image");
    a.language = "fr";
    // Present but empty, a different case from the members left unset.
    a.tag = "";
    a.assetType = type;
    if (i % 2) a.localPath = "/data/" + std::to_string(i);
    return a;
}

Scenario MakeScenario() {
    Scenario s;
    s.internalId = {1523346469, 9949548, 16444, 10021127, "2018-04-10T07:47:49Z"};
    s.id = "12";
    s.name = "Balade";
    s.isMapBased = true;
    s.imageSrc = std::nullopt;
    // Stage number st gets st scenes, so the last stage has three. The tests below index into it
    // and depend on these counts.
    for (int st = 1; st <= 3; ++st) {
        Stage stage;
        stage.key = "stage-" + std::to_string(st);
        stage.name = "Étape " + std::to_string(st);
        stage.order = st;
        stage.x = 5.36f + static_cast<float>(st);
        stage.y = -43.29f;
        for (int sc = 1; sc <= st; ++sc) {  // lists of 1, 2 and 3: slots past the size
            Scene scene;
            scene.key = "s" + std::to_string(st) + "-" + std::to_string(sc);
            scene.type = sc % 2 ? "Memory" : "ImageQuiz";
            scene.order = sc;
            scene.autoStart = sc == 2;
            scene.timer = 90;
            scene.successLoot = {"loot-" + std::to_string(st), ""};
            // The last of the five assets is a video, the one before it has no asset type, and the
            // first three are textures. Adding sc shifts the keys: scene 1 uses indexes 1 to 5,
            // giving card1, card2, card0, card1, card2.
            for (int a = 0; a < 5; ++a) scene.assets.push_back(MakeAsset(a + sc, a == 4 ? AssetType::VideoPlayer : a == 3 ? AssetType::None : AssetType::Texture));
            Loot loot;
            loot.key = "loot-" + std::to_string(st);
            loot.fileSize = 1234;
            loot.isAvailableAtStart = true;
            scene.lootList = {loot};
            stage.scenes.push_back(std::move(scene));
        }
        s.stages.push_back(std::move(stage));
    }
    s.scenarioAssets = {MakeAsset(9, AssetType::Texture)};
    return s;
}

TEST(ContentNrbfDirect, EverySavedRecordIsReadInOnePassAsThroughTheGraph) {
    Scenario scenario = MakeScenario();
    EXPECT_TRUE(Agree<Scenario>(Engine::Nrbf::Serialize(scenario), true)) << "scenario";
    // A default scenario has nothing in its lists and unset strings, so the reader meets nulls and
    // empty lists at the top level.
    EXPECT_TRUE(Agree<Scenario>(Engine::Nrbf::Serialize(Scenario{}), true)) << "empty scenario";

    CommonAssetList common;
    for (int i = 0; i < 3; ++i) {
        CommonAsset c;
        c.key = "common" + std::to_string(i);
        c.SetType("Image");
        // The first asset has an empty id list and the others two ids each, so both lengths occur
        // in one file.
        c.scenarioIds = i == 0 ? std::vector<std::string>{} : std::vector<std::string>{"12", "7"};
        c.assetType = i == 2 ? AssetType::None : AssetType::Texture;
        c.internalId.creationTime = "2020-01-01T00:00:00Z";
        common.values.push_back(c);
    }
    EXPECT_TRUE(Agree<CommonAssetList>(Engine::Nrbf::Serialize(common), true)) << "common assets";

    LootList loots;
    // The third stage's first scene holds one filled loot, "loot-3"; a blank one is added after
    // it.
    loots.values = scenario.stages[2].scenes[0].lootList;
    loots.values.push_back(Loot{});
    EXPECT_TRUE(Agree<LootList>(Engine::Nrbf::Serialize(loots), true)) << "loots";

    SessionsList sessions;
    Session session;
    session.id = "s1";
    Team team;
    team.name = "Les Bleus";
    // The second participant has no email, and the second team is left at its defaults, so unset
    // members follow filled ones of the same class.
    team.participants = {{"Ana", "ana@example.org"}, {"Bo", std::nullopt}};
    team.numberOfParticipants = 2;
    session.teams = {team, Team{}};
    sessions.values = {session};
    EXPECT_TRUE(Agree<SessionsList>(Engine::Nrbf::Serialize(sessions), true)) << "sessions";

    // Here the vector itself is the root of the file, with no record around it. The last entry has
    // no stage name.
    std::vector<StageSaveFile> stages = {{"Stage 1", StageStatus::Solved}, {"Stage 2", StageStatus::NextToSolve}, {std::nullopt, StageStatus::Locked}};
    EXPECT_TRUE(Agree<std::vector<StageSaveFile>>(Engine::Nrbf::Serialize(stages), true)) << "stage progress";

    Orvik::Inventory::FileToSave inventory;
    inventory.ListOfItemInfo = {{"Key", "Tools", 2}, {"Map", std::nullopt, 1}};
    inventory.ListOfAlreadyOwnedReward = {"loot-1"};
    EXPECT_TRUE(Agree<Orvik::Inventory::FileToSave>(Engine::Nrbf::Serialize(inventory), true)) << "inventory";
}

// The asset type objects are shared by every asset of a kind: they stay in the graph and are
// read from there, as are the few things our writer never produces.
TEST(ContentNrbfDirect, AssetTypesComeFromTheSharedTypeObjects) {
    Scenario scenario = MakeScenario();
    auto read = Engine::Nrbf::Deserialize<Scenario>(Engine::Nrbf::Serialize(scenario));
    ASSERT_TRUE(read.value) << read.error;
    // Reads the path recorded by the last read, so it must be checked before anything else is
    // deserialized.
    EXPECT_EQ(Engine::Nrbf::detail::lastReadPath, Engine::Nrbf::detail::ReadPath::Direct);
    // The third stage's second scene. Its asset positions match the loop in MakeScenario: 4 is the
    // video, 3 has no type, 0 is a texture.
    const Scene& scene = read.value->stages.at(2).scenes.at(1);
    EXPECT_EQ(scene.assets.at(4).assetType, AssetType::VideoPlayer);
    EXPECT_EQ(scene.assets.at(3).assetType, AssetType::None);
    EXPECT_EQ(scene.assets.at(0).assetType, AssetType::Texture);
    EXPECT_EQ(scene.assets.at(4).kind, AssetKind::Video) << "AfterRead ran on every asset";
}

}  // namespace
