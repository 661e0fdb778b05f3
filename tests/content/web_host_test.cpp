// A hosting page hands the player the three documents through the C interface; the player
// then fetches only the files.
#include <gtest/gtest.h>

#include "content/web_host.h"
#include "tests/support/scenario_server.h"
#include "tests/support/startup_world.h"
#include "tests/support/temp_dir.h"

using namespace RovanterTest;
using Engine::LogLevel;

TEST(WebHost, DocumentsFromThePageThenOnlyFileRequests) {
    ScenarioServer server;
    auto tree = ScenarioTree();
    for (const auto& [path, body] : tree) server.Put(path, body);
    TempDir data;
    StartupWorld run(server.Base(), data.Path());
    InitScenarioWithWebGL(tree["/api/scenario/42"].c_str());
    InitCommonAssetsWithWebGL(tree["/api/common-assets/42"].c_str());
    InitLootWithWebGL(tree["/api/loots/42"].c_str());
    ParseDataWithWebGL();
    ASSERT_TRUE(run.RunUntilSettled());
    ASSERT_TRUE(run.Running()) << run.db->StartupStopReason();
    EXPECT_TRUE(run.h.log().Contains(LogLevel::Info, "Load scenario"));
    EXPECT_TRUE(run.h.log().Contains(LogLevel::Info, "Cards")) << "the first scene is logged";
    EXPECT_EQ(run.h.log().Count(LogLevel::Info, "Load commonAssets"), 2);
    EXPECT_TRUE(run.h.log().Contains(LogLevel::Info, "Parse data"));
    for (const auto& r : server.Requests()) {
        EXPECT_EQ(r.path.rfind("/files/", 0), 0u) << r.path;
        EXPECT_FALSE(r.hasAuthorization);
    }
    EXPECT_EQ(server.Requests().size(), 6u);
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "42" / "usersData.orvik"))
        << "the hosted scenario is cached too";
    InitScenarioWithWebGL(nullptr);  // a page that passes nothing must not crash the player
}
