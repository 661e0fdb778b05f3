// An update never loses a playable cache: whatever request fails, the complete version on the
// device is kept byte for byte, played at once, and the next start tries the update again; an
// update cut off by the end of the process is undone at the next start.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/scenario_server.h"
#include "tests/support/startup_world.h"
#include "tests/support/temp_dir.h"

using namespace RovanterTest;

namespace {

// The progress layer renames a save it cannot read (the fixture's are not real saves) beside
// it; that is not the cache's doing.
std::map<std::string, std::string> CacheAndProgress(const std::filesystem::path& folder) {
    auto files = FilesUnder(folder);
    std::erase_if(files, [](const auto& entry) { return entry.first.ends_with(".unreadable"); });
    return files;
}

// An update that fails at any request, a picture missing on the platform or the connection cut,
// keeps the complete version on the device: it is played at once, the player is told, the
// download time stays the old one and the next start tries the update again.
TEST(NetworkErrorDuringUpdate, KeepsAndPlaysThePreviousVersionAndTheNextStartTriesAgain) {
    ScenarioServer server;
    for (const auto& [path, body] : ScenarioTree()) server.Put(path, body);
    for (Fault fault : {Fault::Status404, Fault::CloseMidBody}) {
        // Date request first: 1 scenario, 2 common assets, 3 loot, 4 and on the files.
        for (int index = 1; index <= kTreeRequestCount; ++index) {
            SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at request " + std::to_string(index));
            TempDir data;
            const auto folder = data.Path() / std::to_string(kTreeScenarioId);
            server.Put("/api/date/scenario/42", "1");
            server.ClearFaults();
            {
                StartupWorld first(server.Base(), data.Path());
                ASSERT_TRUE(first.Start());
                ASSERT_TRUE(first.Running());
            }
            WriteProgressFiles(folder);
            const auto before = CacheAndProgress(folder);
            server.Put("/api/date/scenario/42", "99999999999999");
            server.ClearRequests();
            server.FailAt(index, fault);
            {
                StartupWorld update(server.Base(), data.Path());
                ASSERT_TRUE(update.Start());
                EXPECT_TRUE(update.Running()) << update.db->StartupStopReason();
                EXPECT_TRUE(update.PopupShown());
                EXPECT_TRUE(update.h.log().ContainsSubstring("[Update] the update failed ("));
                EXPECT_TRUE(update.h.log().ContainsSubstring(
                    "): playing the version on this device; the next start tries again"));
                EXPECT_FALSE(update.db->DataHasBeenDowloaded());
                ASSERT_NE(update.db->TemplateTexts(), nullptr);
                EXPECT_EQ(update.db->TemplateTexts()->count("tpl-caption"), 1u);
                EXPECT_EQ(static_cast<int>(server.Requests().size()), index + 1) << "no request after the failure";
            }
            EXPECT_EQ(CacheAndProgress(folder), before) << "the previous version and the progress, byte for byte";
            EXPECT_FALSE(std::filesystem::exists(data.Path() / "42.previous"));
            // Offline it plays; online the next start tries the update again.
            {
                StartupWorld offline(server.Base(), data.Path());
                offline.reachability->reachable = false;
                ASSERT_TRUE(offline.Start());
                EXPECT_TRUE(offline.Running()) << offline.db->StartupStopReason();
            }
            server.ClearFaults();
            server.ClearRequests();
            StartupWorld again(server.Base(), data.Path());
            ASSERT_TRUE(again.Start());
            EXPECT_TRUE(again.Running()) << again.db->StartupStopReason();
            EXPECT_TRUE(again.db->DataHasBeenDowloaded());
            EXPECT_EQ(static_cast<int>(server.Requests().size()), 1 + kTreeRequestCount);
            EXPECT_FALSE(std::filesystem::exists(data.Path() / "42.previous"));
            for (const auto& [name, body] : ProgressFiles()) EXPECT_EQ(FilesUnder(folder)[name], body);
        }
    }
}

// The process ended in the middle of an update: the next start puts the version set aside back.
TEST(NetworkErrorDuringUpdate, AnInterruptedUpdateIsUndoneAtTheNextStart) {
    ScenarioServer server;
    for (const auto& [path, body] : ScenarioTree()) server.Put(path, body);
    TempDir data;
    const auto folder = data.Path() / std::to_string(kTreeScenarioId);
    {
        StartupWorld first(server.Base(), data.Path());
        ASSERT_TRUE(first.Start());
        ASSERT_TRUE(first.Running());
    }
    WriteProgressFiles(folder);
    const auto before = CacheAndProgress(folder);
    // What an update leaves when it is cut off: the complete version aside, a part of the new one.
    const auto aside = data.Path() / "42.previous";
    std::filesystem::create_directories(aside);
    for (const char* name : {"usersData.orvik", "downloadTime.orvik", "assetFolders", "commonassets", "scenario", "s1", "s2"})
        std::filesystem::rename(folder / name, aside / name);
    std::filesystem::create_directories(folder / "s1");
    std::ofstream(folder / "s1" / "image-card") << "half of a new picture";
    StartupWorld run(server.Base(), data.Path());
    run.reachability->reachable = false;
    ASSERT_TRUE(run.Start());
    EXPECT_TRUE(run.Running()) << run.db->StartupStopReason();
    EXPECT_TRUE(run.h.log().Contains(Engine::LogLevel::Warning,
                                     "[CheckForUpdates] an interrupted update was undone: the previous version is back"));
    EXPECT_EQ(CacheAndProgress(folder), before);
    EXPECT_FALSE(std::filesystem::exists(aside));
}

}  // namespace
