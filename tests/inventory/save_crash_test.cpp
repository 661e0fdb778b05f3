// Crash safety of the save files: a child process saves the stage progress, the scene history,
// the inventory and the coins in a loop and is killed (SIGKILL) at random moments; after each
// kill every file must hold one complete save, the one before or the one being written.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "inventory/file_to_save.h"
#include "inventory/initialize_inventory.h"
#include "inventory/money.h"
#include "progress/initialize_stage_map.h"
#include "progress/save_file.h"
#include "tests/support/fake_scenario_context.h"
#include "tests/support/temp_dir.h"

namespace {
using namespace Rovanter;

Scenario MakeScenario() {
    Scenario s;
    s.name = "Tour";
    s.isFreeOrder = true;
    for (int i = 1; i <= 3; ++i) {
        Stage stage;
        stage.name = "Stage " + std::to_string(i);
        stage.order = i;
        s.stages.push_back(stage);
    }
    Scene scene;
    scene.order = 1;
    for (const char* name : {"Key", "Map"}) {
        Loot loot;
        loot.name = name;
        loot.category = "Things";
        scene.lootList.push_back(loot);
    }
    s.stages[0].scenes.push_back(scene);
    return s;
}

// Cycle n writes: stage k status (n + k) % 7; history "Scene n"; inventory rewards "R0".."R<n % 4>"
// with the items' quantities from n's bits; coins n.
[[noreturn]] void SaveForever(int64_t first, int reportFd) {
    Engine::LogCapture quiet;
    Scenario scenario = MakeScenario();
    StageMap stageMap;
    auto history = std::make_shared<SceneHistory>();
    InitializeStageMap(stageMap, scenario, history);
    auto inventory = std::make_shared<Orvik::Inventory::Inventory>();
    Orvik::Inventory::InitializeInventory(*inventory, scenario, nullptr, nullptr);
    Money money;
    for (int64_t n = first;; ++n) {
        for (int k = 0; k < 3; ++k) stageMap.Stages->at(static_cast<size_t>(k))->Status = static_cast<StageStatus>((n + k) % 7);
        stageMap.Save();
        history->CurrentScene = "Scene " + std::to_string(n);
        history->Save();
        inventory->listOfUnlockedReward.clear();
        for (int r = 0; r <= n % 4; ++r) inventory->listOfUnlockedReward.push_back("R" + std::to_string(r));
        auto& items = inventory->ListOfItemInfos["Things"]->ListOfItems;
        items[0]->ItemQuantity = static_cast<int>(n & 1);
        items[1]->ItemQuantity = static_cast<int>((n >> 1) & 1);
        inventory->Save();
        money.MoneyValue = static_cast<int32_t>(n);
        money.Save();
        char done = 1;
        if (write(reportFd, &done, 1) != 1) _exit(3);
        quiet.Clear();
    }
}

struct Check {
    int64_t newest = -1;   // the cycle the coins show, -1 when none was complete yet
    int64_t history = -1;  // the cycle the scene history shows
};

void ExpectWhole(RovanterTest::FakeScenarioContext& context, Check& check) {
    auto stages = ReadSaveFile<std::vector<StageSaveFile>>(context.File("_StageMap"));
    if (stages.status == SaveReadStatus::Missing) return;  // killed before the first save
    ASSERT_EQ(stages.status, SaveReadStatus::Read);
    ASSERT_EQ(stages.value.size(), 3u);
    int s0 = static_cast<int>(stages.value[0].Status);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(stages.value[static_cast<size_t>(k)].StageName, "Stage " + std::to_string(k + 1));
        EXPECT_EQ(static_cast<int>(stages.value[static_cast<size_t>(k)].Status), (s0 + k) % 7);
    }

    auto money = ReadSaveFile<int32_t>(context.File("_Money"));
    if (money.status == SaveReadStatus::Read) {
        check.newest = money.value;
    } else {
        EXPECT_EQ(money.status, SaveReadStatus::Missing);
    }

    SaveFileBytes history = ReadSaveFileBytes(context.File("_SceneHistory"));
    if (history.status == SaveReadStatus::Missing) {
        // Killed between the very first cycle's stage file and its history.
        EXPECT_EQ(s0, 0);
        return;
    }
    ASSERT_EQ(history.status, SaveReadStatus::Read);
    StringRoot scene = DeserializeStringRoot(history.bytes);
    ASSERT_TRUE(scene.readable) << scene.error;
    ASSERT_TRUE(scene.text && scene.text->starts_with("Scene "));
    int64_t historyCycle = std::stoll(scene.text->substr(6));
    check.history = historyCycle;
    // The history is written right after the stages of its cycle: it shows that cycle or the one before.
    EXPECT_TRUE(historyCycle % 7 == s0 || (historyCycle + 1) % 7 == s0) << historyCycle << " vs status " << s0;

    auto inventory = ReadSaveFile<Orvik::Inventory::FileToSave>(context.File("_Inventory"));
    if (inventory.status == SaveReadStatus::Missing) return;
    ASSERT_EQ(inventory.status, SaveReadStatus::Read);
    ASSERT_EQ(inventory.value.ListOfItemInfo.size(), 2u);
    size_t rewards = inventory.value.ListOfAlreadyOwnedReward.size();
    ASSERT_GE(rewards, 1u);
    ASSERT_LE(rewards, 4u);
    for (size_t r = 0; r < rewards; ++r) EXPECT_EQ(inventory.value.ListOfAlreadyOwnedReward[r], "R" + std::to_string(r));
}

// A killed process (not a power cut) leaves the same files on any file system, and memory
// backed folders make the flush of every save cheap enough for hundreds of cycles in seconds.
void PreferMemoryFolder() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
}

TEST(SaveFilesUnderSigkill, EveryFileIsTheOldOrTheNewSaveNeverHalfOfOne) {
    PreferMemoryFolder();
    RovanterTest::TempDir dir;
    RovanterTest::FakeScenarioContext context(dir.Path());
    std::mt19937 random(20240506);
    constexpr int kRounds = 100;
    int64_t cycles = 0;
    // Each round goes on from the last cycle the history shows, so that "the save before" is
    // always the cycle numbered one less, across kills too.
    int64_t next = 0;
    for (int round = 0; round < kRounds; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const int64_t first = next;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            SaveForever(first, pipeFds[1]);
        }
        close(pipeFds[1]);
        // Let it finish a random number of cycles, then kill it a random moment later: inside a
        // write, between writes, or between the files of one cycle.
        int wanted = std::uniform_int_distribution<int>(0, 30)(random);
        char done;
        for (int i = 0; i < wanted && read(pipeFds[0], &done, 1) == 1; ++i) ++cycles;
        usleep(std::uniform_int_distribution<useconds_t>(0, 1500)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (read(pipeFds[0], &done, 1) == 1) ++cycles;
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
        Check check;
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_NO_FATAL_FAILURE(ExpectWhole(context, check));
        if (check.newest >= first) {
            EXPECT_LT(check.newest - first, 1000);
        }
        if (check.history >= 0) next = check.history + 1;
    }
    EXPECT_GE(cycles, 500) << "enough complete save cycles were interrupted";
    RecordProperty("save_cycles", static_cast<int>(cycles));
    // A write cut short leaves its temporary file behind (the target is untouched); count them
    // so the figure shows in the test report.
    int leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(context.File("").parent_path()))
        leftovers += entry.path().filename().string().find(".tmp-") != std::string::npos;
    RecordProperty("leftover_temporary_files", leftovers);
}

}  // namespace
