// The update check decides between the platform and the cache; each case is one fresh start
// against the test platform.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "content/cache_io.h"
#include "content/date_time.h"
#include "tests/engine/net/test_certificates.h"
#include "tests/support/scenario_server.h"
#include "tests/support/startup_world.h"
#include "tests/support/temp_dir.h"

using namespace RovanterTest;
using Engine::LogLevel;
using State = Rovanter::ScenarioDataBase::State;

namespace {

// Starts the scenario database against a local test server and reads its decision from the
// requests received, the log and the files left behind. Most tests first call FirstRun to fill the
// cache, may pin its age with SetCachedTime, and then start a second StartupWorld on the same
// folder. The server and the folder belong to the fixture, so both outlive each run. The constant
// is 22:13:20 UTC on 14 November 2023, in milliseconds since 1970.
constexpr double kCachedMs = 1700000000000.0;

class UpdateCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const auto& [path, body] : ScenarioTree()) server.Put(path, body);
    }
    std::filesystem::path Folder() const { return data.Path() / std::to_string(kTreeScenarioId); }
    // The first world is destroyed before the test starts its own, and its requests are forgotten,
    // so later counts belong to the second start alone.
    void FirstRun() {
        StartupWorld first(server.Base(), data.Path());
        ASSERT_TRUE(first.Start());
        ASSERT_TRUE(first.Running()) << first.db->StartupStopReason();
        server.ClearRequests();
    }
    // The cache claims a download that ended at exactly kCachedMs.
    void SetCachedTime() {
        // Overwrites the real time that FirstRun's download saved, so it has to be called after
        // it.
        ASSERT_TRUE(Rovanter::WriteRecordFile(Folder() / "downloadTime.orvik",
                                              Rovanter::FromUnixMilliseconds(kCachedMs)));
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        for (const auto& r : server.Requests()) out.push_back(r.path);
        return out;
    }

    ScenarioServer server;
    TempDir data;
};

TEST_F(UpdateCheck, FirstRunDownloadsWithoutAskingForTheDate) {
    StartupWorld run(server.Base(), data.Path());
    std::vector<std::pair<State, State>> changes;
    std::vector<State> seenDuring;
    // Attached before Start, or the change from None would be missed. It keeps both the arguments
    // and what state() answers meanwhile, to show that the state changes only after the listeners
    // have run.
    run.db->onStateChanged.AddListener([&](State from, State to) {
        changes.emplace_back(from, to);
        seenDuring.push_back(run.db->state());
    });
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Running()) << run.db->StartupStopReason();
    EXPECT_TRUE(run.h.log().Contains(LogLevel::Info, "[CheckForUpdates] Can't load file"));
    EXPECT_TRUE(run.h.log().Contains(LogLevel::Info, "[OnCheckForUpdatesRequestDone] Not up to date"));
    const std::vector<std::pair<State, State>> expected = {{State::None, State::WaitingForSession},
                                                           {State::WaitingForSession, State::LoadingAssets},
                                                           {State::LoadingAssets, State::Running}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(seenDuring, (std::vector<State>{State::None, State::WaitingForSession, State::LoadingAssets}))
        << "listeners still read the old state";
    EXPECT_EQ(server.Requests().size(), static_cast<size_t>(kTreeRequestCount));
    // Without a cached download time there is nothing to compare a date with, so the whole tree is
    // fetched at once.
    for (const auto& r : server.Requests()) EXPECT_EQ(r.path.find("/api/date/"), std::string::npos);
    EXPECT_TRUE(run.db->IsInit());
}

TEST_F(UpdateCheck, AnUpToDateCacheSendsOnlyTheDateRequest) {
    FirstRun();
    SetCachedTime();
    // The same millisecond as the cache. The comparison is "cached >= platform", so equal times
    // count as up to date.
    server.Put("/api/date/scenario/42", "1700000000000");
    StartupWorld run(server.Base(), data.Path());
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Running()) << run.db->StartupStopReason();
    // One request in total: everything else this start needs is read from the folder.
    EXPECT_EQ(Paths(), std::vector<std::string>{"/api/date/scenario/42"});
    EXPECT_FALSE(server.Requests().at(0).hasAuthorization);
    EXPECT_TRUE(run.h.log().Contains(
        LogLevel::Info, "[CheckForUpdates] Compare date : 11/14/2023 22:13:20  >=  1700000000000  =  True"));
    EXPECT_TRUE(run.h.log().Contains(LogLevel::Info, "[OnCheckForUpdatesRequestDone] Up to date"));
    EXPECT_TRUE(run.h.log().Contains(LogLevel::Info,
                                     "LoadScenarios @ path : " + (Folder() / "usersData.orvik").string()));
    EXPECT_FALSE(run.db->DataHasBeenDowloaded());
    // The cache path decodes the template pictures and the granted loot from their files.
    ASSERT_EQ(run.db->templateCommonAssetList().values.size(), 2u);
    EXPECT_NE(run.db->templateCommonAssetList().values[0].asset.texture, nullptr);
    const auto& loot = run.db->CurrentScenario()->stages[0].scenes[0].lootList;
    ASSERT_EQ(loot.size(), 1u);
    EXPECT_NE(loot[0].texture, nullptr);
    EXPECT_TRUE(run.h.log().Contains(LogLevel::Info, "[LoadAllLocalAssets] Local update done"));
}

// The records a start from the cache saves are the ones it has just read: left as they are (the
// same file, never replaced), while a record that differs is written anew.
TEST_F(UpdateCheck, AStartFromTheCacheLeavesItsUnchangedRecordFilesInPlace) {
    FirstRun();
    SetCachedTime();
    server.Put("/api/date/scenario/42", "1700000000000");
    // A file's inode number stays the same while the file is left alone and changes when another
    // file takes its place, which a comparison of contents would not show. 0 stands for a file
    // that cannot be examined.
    auto inode = [](const std::filesystem::path& p) {
        struct stat st{};
        return ::stat(p.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    const auto records = Folder() / "usersData.orvik", time = Folder() / "downloadTime.orvik";
    const auto recordsBefore = inode(records), timeBefore = inode(time);
    // Rules out a missing file, for which 0 before and 0 after would look like "unchanged".
    ASSERT_NE(recordsBefore, ino_t{0});
    {
        StartupWorld run(server.Base(), data.Path());
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.Running()) << run.db->StartupStopReason();
        EXPECT_TRUE(run.h.log().ContainsSubstring("SaveScenarios @ path")) << "the records are saved as before";
    }
    EXPECT_EQ(inode(records), recordsBefore);
    EXPECT_EQ(inode(time), timeBefore);

    // The same size but other bytes: a record that does not hold what is saved is replaced.
    auto bytes = Rovanter::ReadWholeFile(time);
    ASSERT_TRUE(bytes && !bytes->empty());
    const auto saved = *bytes;
    // Flips one bit of the last byte, so the length still matches and FileHolds can only tell the
    // difference by comparing contents.
    bytes->back() ^= 0x01;
    EXPECT_FALSE(Rovanter::FileHolds(time, *bytes));
    EXPECT_TRUE(Rovanter::FileHolds(time, saved));
    // One millisecond later is enough to make the record differ, so it is written anew.
    ASSERT_TRUE(Rovanter::WriteRecordFile(time, Rovanter::FromUnixMilliseconds(kCachedMs + 1)));
    EXPECT_NE(inode(time), timeBefore);
    EXPECT_NE(Rovanter::ReadWholeFile(time), saved);
}

TEST_F(UpdateCheck, ThePlatformTimeDecidesInMilliseconds) {
    FirstRun();
    struct Case {
        std::string serverTime;
        bool upToDate;
    };
    // Against a cache of 1700000000000 the same time and one millisecond less are up to date. One
    // more is not, and neither is half a millisecond more, so the fraction must survive parsing.
    for (const Case& c : {Case{"1700000000000", true}, Case{"1700000000001", false},
                          Case{"1699999999999", true}, Case{"1700000000000.5", false}}) {
        // Set again in each round, because a round that downloads saves its own time over the
        // pinned one.
        SetCachedTime();
        server.Put("/api/date/scenario/42", c.serverTime);
        server.ClearRequests();
        StartupWorld run(server.Base(), data.Path());
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.Running()) << c.serverTime << ": " << run.db->StartupStopReason();
        EXPECT_EQ(run.db->IsUpToDate(), c.upToDate) << c.serverTime;
        // An outdated cache costs the date request plus the full tree.
        EXPECT_EQ(server.Requests().size(), c.upToDate ? 1u : 1u + kTreeRequestCount) << c.serverTime;
    }
}

TEST_F(UpdateCheck, OfflineWithACachePlaysItWithoutAnyRequest) {
    FirstRun();
    StartupWorld run(server.Base(), data.Path());
    // Set before Start. The server is in fact still running, so its empty request list proves that
    // nothing was even tried.
    run.reachability->reachable = false;
    ASSERT_TRUE(run.Start());
    EXPECT_TRUE(run.Running()) << run.db->StartupStopReason();
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(UpdateCheck, OfflineWithoutACacheOrWithForceUpdateNeedsTheInternet) {
    // The round without a cache must come first, since both share one folder. In the second round
    // a cache exists, but ForceUpdateJson forbids using it, so both rounds need the network and
    // stop.
    for (bool withCache : {false, true}) {
        if (withCache) FirstRun();
        StartupWorld run(server.Base(), data.Path());
        run.reachability->reachable = false;
        run.db->ForceUpdateJson = withCache;
        ASSERT_TRUE(run.Start());
        EXPECT_FALSE(run.Running());
        EXPECT_NE(run.db->StartupStopReason().find("internet required"), std::string::npos);
        EXPECT_TRUE(run.PopupShown());
        EXPECT_TRUE(run.h.log().Contains(LogLevel::Info, "[OnCheckForUpdatesRequestDone] Not up to date"));
        EXPECT_TRUE(server.Requests().empty());
    }
    EXPECT_TRUE(std::filesystem::exists(Folder() / "downloadTime.orvik"))
        << "an offline start removes nothing";
}

TEST_F(UpdateCheck, ACachedLootPictureRemovedByHandIsReportedAndStartUpGoesOn) {
    FirstRun();
    std::filesystem::remove(Folder() / "s1/loot/gem");
    StartupWorld run(server.Base(), data.Path());
    // Offline, so the start has to use the cache and cannot fetch the picture again. The loot
    // stays in the list with a null texture.
    run.reachability->reachable = false;
    ASSERT_TRUE(run.Start());
    EXPECT_TRUE(run.Running()) << run.db->StartupStopReason();
    EXPECT_TRUE(run.h.log().Contains(LogLevel::Error, "gem: cannot read " + (Folder() / "s1/loot/gem").string()));
    EXPECT_EQ(run.db->CurrentScenario()->stages[0].scenes[0].lootList.at(0).texture, nullptr);
}

TEST_F(UpdateCheck, AFailedDateRequestFallsBackToTheCache) {
    FirstRun();
    // The date request is the first one the next start sends, so it is the one that gets the
    // error.
    server.FailAt(0, Fault::Status500);
    StartupWorld run(server.Base(), data.Path());
    ASSERT_TRUE(run.Start());
    EXPECT_TRUE(run.Running()) << run.db->StartupStopReason();
    // The failure does not lead to a download attempt: the date request is the only one sent.
    EXPECT_EQ(Paths(), std::vector<std::string>{"/api/date/scenario/42"});
}

TEST_F(UpdateCheck, AnUnreadableCacheOfflineStopsAndTheNextStartDownloads) {
    FirstRun();
    // The temporary stream is closed at the end of the statement, so the damaged contents are on
    // disk before the next start reads them.
    std::ofstream(Folder() / "usersData.orvik", std::ios::binary) << "not a stream";
    WriteProgressFiles(Folder());
    {
        StartupWorld run(server.Base(), data.Path());
        run.reachability->reachable = false;
        ASSERT_TRUE(run.Start());
        EXPECT_FALSE(run.Running());
        EXPECT_NE(run.db->StartupStopReason().find("damaged cache"), std::string::npos);
        // With the download time gone the next start no longer sees a cache to check, which is why
        // it downloads without asking for the date.
        EXPECT_FALSE(std::filesystem::exists(Folder() / "downloadTime.orvik"));
        // Dropping the damaged cache must not touch the player's progress, which lies in the same
        // folder.
        for (const auto& [name, body] : ProgressFiles()) EXPECT_EQ(FilesUnder(Folder())[name], body);
    }
    StartupWorld next(server.Base(), data.Path());
    ASSERT_TRUE(next.Start());
    EXPECT_TRUE(next.Running()) << next.db->StartupStopReason();
    EXPECT_EQ(server.Requests().size(), static_cast<size_t>(kTreeRequestCount)) << "no date request: a full download";
}

TEST(UpdateCheckTls, DownloadsAndChecksOverHttpsWithThePlatformsCa) {
    ScenarioServer server(true);
    for (const auto& [path, body] : ScenarioTree()) server.Put(path, body);
    // One millisecond after the start of 1970, earlier than any real download, so the second start
    // finds its cache up to date and sends only the date request.
    server.Put("/api/date/scenario/42", "1");
    TempDir data;
    const std::string ca = TestCertificates::Get().caFile;
    {
        StartupWorld run(server.Base(), data.Path(), ca);
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.Running()) << run.db->StartupStopReason();
    }
    server.ClearRequests();
    {
        StartupWorld again(server.Base(), data.Path(), ca);
        ASSERT_TRUE(again.Start());
        EXPECT_TRUE(again.Running());
        EXPECT_EQ(server.Requests().size(), 1u);
    }
    // Given no CA file and a folder of its own. With the cache from the earlier runs out of reach
    // it has to connect, and the connection fails.
    StartupWorld untrusted(server.Base(), (data.Path() / "other").string());
    ASSERT_TRUE(untrusted.Start());
    EXPECT_NE(untrusted.db->StartupStopReason().find("network error"), std::string::npos)
        << "no CA, no trust";
}

}  // namespace
