// The download run against the test platform: what lands where in the cache, which requests
// carry the token, and how the records are bound to their files.
#include <gtest/gtest.h>

#include "content/bar_loader.h"
#include "content/cache_io.h"
#include "engine/ui/factory.h"
#include "tests/support/scenario_server.h"
#include "tests/support/startup_world.h"
#include "tests/support/temp_dir.h"

using namespace RovanterTest;
using Engine::LogLevel;

namespace {

// The fixture tests put the scenario tree on a server, run a whole start-up through StartupWorld
// on a temporary directory, and then look at what it left: recorded requests, files on disk, log
// lines and the loaded scenario. Whatever a test changes, a body on the server or a flag on the
// database, has to be in place before Start, because the download happens inside it. The BarLoader
// test at the end needs no server and checks the progress arithmetic alone.
class AssetDownload : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const auto& [path, body] : ScenarioTree()) server.Put(path, body);
    }
    std::filesystem::path Folder() const { return data.Path() / std::to_string(kTreeScenarioId); }
    ScenarioServer server;
    TempDir data;
};

TEST_F(AssetDownload, FillsTheCacheLayoutAndSendsTheTokenOnlyWithTheThreeDocuments) {
    StartupWorld run(server.Base(), data.Path());
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Running()) << run.db->StartupStopReason();

    // After the documents come the template picture and the scenario picture, then the scenes in
    // turn: gem, the loot of s1, is fetched before the escape asset of s2.
    const std::vector<std::string> order = {
        "/api/scenario/42",   "/api/common-assets/42", "/api/loots/42",
        "/files/tpl-win.png", "/files/icon.png",       "/files/card.png",
        "/files/shared.png",  "/files/gem.png",        "/files/escape.bin"};
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(requests[i].path, order[i]);
        // Positions 0 to 2 are the platform documents; from position 3 on, a file request that
        // carried an Authorization header would fail the test.
        EXPECT_EQ(requests[i].hasAuthorization, i < 3) << order[i];
        if (i < 3) {
            EXPECT_EQ(requests[i].authorization, "Bearer test-token");
        }
    }
    auto files = FilesUnder(Folder());
    std::vector<std::string> names;
    for (const auto& [name, body] : files) names.push_back(name);
    // The whole list is compared, so a stray file fails the test as much as a missing one. The
    // names stand in byte order, which puts TemplateCommonAssetSaveFile before shared. Under s2
    // the characters ../ appear as %2E%2E%2F, which leaves no separator in the name.
    const std::vector<std::string> layout = {"assetFolders",
                                             "commonassets/TemplateCommonAssetSaveFile",
                                             "commonassets/shared",
                                             "commonassets/tpl-win",
                                             "downloadTime.orvik",
                                             "s1/image-card",
                                             "s1/loot/gem",
                                             "s2/%%2E%2E%2Fescape",
                                             "scenario/icon-currency",
                                             "usersData.orvik"};
    EXPECT_EQ(names, layout);
    auto tree = ScenarioTree();
    EXPECT_EQ(files["s1/image-card"], tree["/files/card.png"]);
    EXPECT_EQ(files["s2/%%2E%2E%2Fescape"], tree["/files/escape.bin"])
        << "a hostile key stays in its scene folder";

    // The saved scenario keeps the local paths, and the template list its two entries.
    auto saved = Rovanter::ReadRecordFile<Rovanter::Scenario>(Folder() / "usersData.orvik");
    ASSERT_TRUE(saved.value) << saved.error;
    EXPECT_EQ(saved.value->stages[0].scenes[0].assets[0].localPath, (Folder() / "s1/image-card").string());
    auto templates = Rovanter::ReadRecordFile<Rovanter::CommonAssetList>(
        Folder() / "commonassets/TemplateCommonAssetSaveFile");
    ASSERT_TRUE(templates.value) << templates.error;
    // Both entries are saved although tpl-caption has neither a request nor a file above; its
    // record is all there is to keep.
    ASSERT_EQ(templates.value->values.size(), 2u);
    EXPECT_EQ(templates.value->values[0].assetType, Rovanter::AssetType::Texture);
    EXPECT_EQ(templates.value->values[1].key, "tpl-caption");
    // The bar counts template keys, not saved records: two records but three keys, so 3 + 6 = 9
    // steps.
    EXPECT_FLOAT_EQ(run.db->barLoader->m_sceneFraction, 1.0f / 9.0f) << "3 template keys and 6 scene assets";
}

TEST_F(AssetDownload, ACommonAssetUsedByThreeSceneAssetsIsFetchedOnceAndShared) {
    StartupWorld run(server.Base(), data.Path());
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Running());
    int fetched = 0;
    for (const auto& r : server.Requests()) fetched += r.path == "/files/shared.png";
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(run.h.log().Count(LogLevel::Info, "Download common asset shared"), 1);
    const auto& scenes = run.db->CurrentScenario()->stages[0].scenes;
    const std::string shared = (Folder() / "commonassets/shared").string();
    // Two of the records lie in the first scene and one in the second. Binding gives each of them
    // the common asset's path, type string, address and a decoded texture.
    for (const Rovanter::Asset* a : {&scenes[0].assets[2], &scenes[0].assets[3], &scenes[1].assets[0]}) {
        EXPECT_EQ(a->localPath, shared);
        EXPECT_EQ(a->type, "Image");
        EXPECT_EQ(a->value, "/files/shared.png");
        EXPECT_EQ(a->assetType, Rovanter::AssetType::Texture);
        EXPECT_NE(a->asset.texture, nullptr);
    }
    EXPECT_EQ(run.db->downloadedCommonAssets().values.size(), 1u);
}

TEST_F(AssetDownload, LootWithoutPictureIsGrantedWithoutAFileAndMissingKeysAreReported) {
    StartupWorld run(server.Base(), data.Path());
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Running());
    const auto& scene2 = run.db->CurrentScenario()->stages[0].scenes[1];
    ASSERT_EQ(scene2.lootList.size(), 1u);
    EXPECT_EQ(scene2.lootList[0].key, "note");
    EXPECT_FALSE(scene2.lootList[0].localPath.has_value());
    const auto& fetched = run.db->ListOfLootToLoad();
    ASSERT_EQ(fetched.size(), 2u);
    // Places count from zero: {0, 1, 0} leads to stages[0].scenes[1].lootList[0], the entry with
    // the key note checked above.
    EXPECT_EQ(fetched[1], (Rovanter::LootPlace{0, 1, 0})) << "the list names the scene's own entry";
    // Addresses are compared, not contents: LootAt has to lead into the same scenario that
    // CurrentScenario returns, not to an equal copy.
    EXPECT_EQ(run.db->Running().LootAt(fetched[1]), &scene2.lootList[0]);
    const Rovanter::Loot* gem = run.db->Running().LootAt(fetched[0]);
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->localPath, (Folder() / "s1/loot/gem").string());
    EXPECT_TRUE(run.h.log().Contains(LogLevel::Error, "templateAssets not found: tpl-missing"));
    EXPECT_EQ(run.h.log().Count(LogLevel::Info, "[DownloadAllAssets] Download loot finished"), 2);
    EXPECT_TRUE(run.h.log().Contains(
        LogLevel::Info,
        "[DownloadAllAssets] Downloading asset image-card of scene Cards | Value : /files/card.png"));
}

TEST_F(AssetDownload, TheScreenStaysAwakeDuringTheDownloadOnly) {
    StartupWorld run(server.Base(), data.Path());
    bool awakeWhileLoading = false;
    // The listener has to be added before Start, since the change to Running happens during that
    // call. It samples the sleep setting at that moment, which a check after Start could not do.
    run.db->onStateChanged.AddListener([&](auto, auto to) {
        if (to == Rovanter::ScenarioDataBase::State::Running)
            awakeWhileLoading = run.screenSleep->GetSleepTimeout() == Engine::SleepTimeout::NeverSleep;
    });
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.screenSleep->keptAwake, 1);
    EXPECT_FALSE(awakeWhileLoading) << "given back before the end of start-up";
    EXPECT_EQ(run.screenSleep->GetSleepTimeout(), Engine::SleepTimeout::SystemSetting);
}

TEST_F(AssetDownload, ARefusedAssetAddressStopsTheRunLikeAFailedRequest) {
    auto tree = ScenarioTree();
    std::string scenario = tree["/api/scenario/42"];
    // Put straight behind a base of scheme and host, the first address would turn that host into
    // user information and name another one. The second begins like an address that brings its own
    // host.
    for (const std::string hostile : {"@evil.example/x", "//evil.example/x"}) {
        std::string changed = scenario;
        changed.replace(changed.find("/files/card.png"), std::string("/files/card.png").size(), hostile);
        server.Put("/api/scenario/42", changed);
        server.ClearRequests();
        WriteProgressFiles(Folder());
        StartupWorld run(server.Base(), data.Path());
        ASSERT_TRUE(run.Start());
        EXPECT_FALSE(run.Running());
        EXPECT_TRUE(run.h.log().ContainsSubstring("refused asset image-card (" + hostile + ")"));
        EXPECT_TRUE(run.PopupShown());
        for (const auto& r : server.Requests()) EXPECT_NE(r.path, "/x");
        // The progress files were there before the start and must be all that is left: nothing of
        // the stopped download may stay beside them.
        EXPECT_EQ(FilesUnder(Folder()), ProgressFiles());
    }
}

TEST_F(AssetDownload, ABodyOf215BytesIsReportedAndStillKept) {
    // One body goes to a loot and one to a common asset. The bytes are no picture, yet the run
    // reaches Running and the loot file is written as received.
    server.Put("/files/gem.png", std::string(215, 'x'));
    server.Put("/files/shared.png", std::string(215, 'y'));
    StartupWorld run(server.Base(), data.Path());
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Running());
    EXPECT_TRUE(run.h.log().Contains(LogLevel::Info, "Oops: /files/gem.png does not exists"));
    EXPECT_TRUE(run.h.log().Contains(LogLevel::Info, "Oops: /files/shared.png does not exists"));
    EXPECT_EQ(FilesUnder(Folder())["s1/loot/gem"], std::string(215, 'x'));
}

TEST_F(AssetDownload, DeveloperFilesReplaceTheTwoPlatformDocuments) {
    auto tree = ScenarioTree();
    auto folder = data.Path() / "desktop" / "rovanterjson";
    std::filesystem::create_directories(folder);
    // This file wraps the server's body in an object with a values member, while loot.json takes
    // it as it is. Each temporary stream closes with its statement, so both files are complete
    // before Start.
    std::ofstream(folder / "commonassets.json") << "{\"values\":" << tree["/api/common-assets/42"] << "}";
    std::ofstream(folder / "loot.json") << tree["/api/loots/42"];
    StartupWorld run(server.Base(), data.Path());
    run.db->ParseFromFile = true;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Running()) << run.db->StartupStopReason();
    for (const auto& r : server.Requests()) {
        EXPECT_NE(r.path, "/api/common-assets/42");
        EXPECT_NE(r.path, "/api/loots/42");
    }
}

TEST(BarLoader, ThreeImagesTwoTextsAndTenSceneAssetsGiveOneFifteenth) {
    Engine::Harness h;
    auto& object = h.world().CreateObject("Bar");
    auto& slider = object.AddComponent<Engine::Slider>();
    auto& bar = object.AddComponent<Rovanter::BarLoader>();
    Rovanter::Scenario scenario;
    scenario.stages.resize(2);
    scenario.stages[0].scenes.resize(2);
    scenario.stages[0].scenes[0].assets.resize(4);
    scenario.stages[0].scenes[1].assets.resize(3);
    scenario.stages[1].scenes.resize(1);
    scenario.stages[1].scenes[0].assets.resize(3);
    // The scenes hold 4 + 3 + 3 = 10 assets and the caller adds 5 template entries, so one step is
    // 1/15.
    bar.InitializeBar(scenario, 5);
    EXPECT_FLOAT_EQ(bar.m_sceneFraction, 1.0f / 15.0f);
    bar.RefreshBarNewAsset();
    bar.RefreshBarNewAsset();
    EXPECT_FLOAT_EQ(slider.value(), 2.0f / 15.0f);
    bar.ResetSlider();
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);
    // A second InitializeBar works the fraction out afresh: 10 assets, 5 loots and 5 template
    // entries make 20 steps.
    scenario.stages[1].scenes[0].lootList.resize(5);
    bar.InitializeBar(scenario, 5);
    EXPECT_FLOAT_EQ(bar.m_sceneFraction, 1.0f / 20.0f) << "loot already in the lists counts";
}

}  // namespace
