// A failure at every request of a first download, in every way a platform fails: each time the
// network-error handling runs, the cache claims nothing, the player's progress files are byte
// for byte what they were, no cut or error body sits in the cache, and the next start
// downloads everything again.
#include <gtest/gtest.h>

#include "tests/support/scenario_server.h"
#include "tests/support/startup_world.h"
#include "tests/support/temp_dir.h"

using namespace RovanterTest;

namespace {

struct FaultCase {
    Fault fault;
    const char* name;
    const char* reason;  // what the stop reason says
};

class NetworkErrorAtEveryRequest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(NetworkErrorAtEveryRequest, LeavesOnlyTheProgressFilesAndTheNextStartDownloadsAgain) {
    ScenarioServer server;
    server.stallSeconds = 2.5;
    for (const auto& [path, body] : ScenarioTree()) server.Put(path, body);
    for (int index = 0; index < kTreeRequestCount; ++index) {
        SCOPED_TRACE(std::string(GetParam().name) + " at request " + std::to_string(index));
        TempDir data;
        const auto folder = data.Path() / std::to_string(kTreeScenarioId);
        WriteProgressFiles(folder);
        server.ClearRequests();
        server.ClearFaults();
        server.FailAt(index, GetParam().fault);
        {
            StartupWorld run(server.Base(), data.Path());
            ASSERT_TRUE(run.Start());
            EXPECT_FALSE(run.Running());
            EXPECT_TRUE(run.db->networkErrorHasOccured());
            EXPECT_NE(run.db->StartupStopReason().find(GetParam().reason), std::string::npos)
                << run.db->StartupStopReason();
            EXPECT_TRUE(run.PopupShown());
            EXPECT_TRUE(run.db->downloadedCommonAssets().values.empty());
            EXPECT_FLOAT_EQ(run.slider->value(), 0.0f);
            EXPECT_EQ(run.screenSleep->GetSleepTimeout(), Engine::SleepTimeout::SystemSetting);
            EXPECT_EQ(static_cast<int>(server.Requests().size()), index + 1)
                << "start-up stops at the failure";
            EXPECT_EQ(FilesUnder(folder), ProgressFiles());
        }
        server.ClearFaults();
        server.ClearRequests();
        StartupWorld next(server.Base(), data.Path());
        ASSERT_TRUE(next.Start());
        EXPECT_TRUE(next.Running()) << next.db->StartupStopReason();
        EXPECT_EQ(static_cast<int>(server.Requests().size()), kTreeRequestCount)
            << "no date request: a full download";
        for (const auto& [name, body] : ProgressFiles()) EXPECT_EQ(FilesUnder(folder)[name], body);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, NetworkErrorAtEveryRequest,
                         ::testing::Values(FaultCase{Fault::Status500, "Status500", "answered HTTP 500 for "},
                                           FaultCase{Fault::Status404, "Status404", "answered HTTP 404 for "},
                                           FaultCase{Fault::CloseMidBody, "CloseMidBody", "network error: "},
                                           FaultCase{Fault::Stall, "Stall", "network error: "}),
                         [](const auto& p) { return std::string(p.param.name); });

// An update that fails half-way keeps the previous version: see cache_update_test.cpp.

}  // namespace
