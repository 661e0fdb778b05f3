/*
 * Tests the coin balance held by Money, the SetMoney component that displays it, and MoneyManager,
 * which keeps a separate balance per course. Changes are clamped to the range of the balance and
 * written to disk at once, so the tests compare the value in memory with the one read back from
 * the file. Several tests first put a wrong value in memory, so that a Load that did nothing would
 * be noticed.
 */
#include "inventory/money.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"
#include "inventory/money_manager.h"
#include "inventory/set_money.h"
#include "progress/save_file.h"
#include "tests/support/fake_scenario_context.h"
#include "tests/support/temp_dir.h"

namespace {
using Engine::LogLevel;

// Members are built in this order and destroyed in reverse: the context needs the folder's path,
// and the folder outlives it.
struct MoneyFixture : testing::Test {
    RovanterTest::TempDir dir;
    RovanterTest::FakeScenarioContext context{dir.Path()};
    Money money;
    std::optional<int32_t> Saved() {
        auto read = Rovanter::ReadSaveFile<int32_t>(context.File("_Money"));
        if (read.status != Rovanter::SaveReadStatus::Read) return std::nullopt;
        return read.value;
    }
};

TEST_F(MoneyFixture, ChangesAreClampedAndSaved) {
    struct Case {
        int32_t start, change, expected;
    };
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    // 10 - 25 is -15 and becomes 0. max - 1 + 10 does not fit in 32 bits and must stop at max
    // instead of wrapping to a negative balance. max plus the smallest int is -1, so it ends at 0.
    for (const Case& c : {Case{10, -25, 0}, Case{10, 5, 15}, Case{0, -1, 0}, Case{max - 1, 10, max}, Case{max, std::numeric_limits<int>::min(), 0}}) {
        money.MoneyValue = c.start;
        money.ChangeMoneyValue(c.change);
        EXPECT_EQ(money.MoneyValue, c.expected) << c.start << " + " << c.change;
        EXPECT_EQ(Saved(), c.expected);
    }
}

TEST_F(MoneyFixture, CheckIfEnoughMoneyIsAvailable) {
    money.MoneyValue = 10;
    Engine::LogCapture log;
    // An amount equal to the balance is enough. A negative amount also returns true, but logs an
    // error.
    EXPECT_TRUE(money.CheckIfEnoughMoneyIsAvailable(10));
    EXPECT_FALSE(money.CheckIfEnoughMoneyIsAvailable(11));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(money.CheckIfEnoughMoneyIsAvailable(-1));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Should not check for negative money value..."));
}

TEST_F(MoneyFixture, FirstStartThenAFirstWonSceneWorth15) {
    Engine::LogCapture log;
    // A stale value: without a file, Load has to set 0 and not leave 99 standing.
    money.MoneyValue = 99;
    money.Load();
    EXPECT_EQ(money.MoneyValue, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[Load]SaveFilePath: " + context.File("_Money").generic_string()));
    money.ChangeMoneyValue(15);
    EXPECT_EQ(Saved(), 15);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SaveFilePath: " + context.File("_Money").generic_string()));
    // Only the file connects this second object to the first, so 15 proves that the change was
    // saved.
    Money restarted;
    restarted.Load();
    EXPECT_EQ(restarted.MoneyValue, 15);
}

TEST_F(MoneyFixture, ResetDeletesTheFileAndAnUnreadableFileReadsAsZeroWithoutBeingReplaced) {
    // Resetting before any file exists must work too.
    money.ResetMoney();
    EXPECT_EQ(money.MoneyValue, 0);
    money.ChangeMoneyValue(7);
    money.ResetMoney();
    EXPECT_FALSE(std::filesystem::exists(context.File("_Money")));

    { std::ofstream(context.File("_Money"), std::ios::binary) << "broken"; }
    Engine::LogCapture log;
    money.MoneyValue = 5;
    money.Load();
    EXPECT_EQ(money.MoneyValue, 0);
    EXPECT_TRUE(log.ContainsSubstring("cannot be read"));
    // "broken" is six bytes long, so Load has read the balance as 0 without writing that 0 over
    // the file.
    EXPECT_EQ(std::filesystem::file_size(context.File("_Money")), 6u);
}

// SetMoney copies the balance into the text once. The later change to 50 stays invisible, so code
// that changes the balance must update the display itself.
TEST_F(MoneyFixture, SetMoneyShowsTheBalanceOnItsFirstFrameOnly) {
    Engine::Harness h;
    Engine::Scene& scene = h.world().CreateScene("Hud");
    Engine::Canvas& canvas = Engine::UI::CreateCanvas(scene, "Canvas");
    Engine::Text& text = Engine::UI::AddText(Engine::UI::CreateRect(canvas.GetGameObject(), "Coins"), "");
    auto shared = std::make_shared<Money>();
    shared->MoneyValue = 42;
    canvas.GetGameObject().AddComponentWith<SetMoney>([&](SetMoney& s) {
        s.money = shared;
        s.text = text;
    });
    h.Frames(1);
    EXPECT_EQ(text.text, "42");
    shared->MoneyValue = 50;
    h.Frames(1);
    EXPECT_EQ(text.text, "42");
}

TEST_F(MoneyFixture, MoneyManagerClampsShowsAndSavesUnderItsOwnPath) {
    Engine::Harness h;
    context.InstallIn(h.world());
    Engine::Scene& scene = h.world().CreateScene("Course");
    Engine::Canvas& canvas = Engine::UI::CreateCanvas(scene, "Canvas");
    Engine::Text& main = Engine::UI::AddText(Engine::UI::CreateRect(canvas.GetGameObject(), "Main"), "");
    Engine::Text& other = Engine::UI::AddText(Engine::UI::CreateRect(canvas.GetGameObject(), "Other"), "");
    // The callback sets the fields that the manager needs: the course name, which becomes part of
    // the file name, and the texts to update.
    auto& manager = canvas.GetGameObject().AddComponentWith<Orvik::Inventory::MoneyManager>([&](auto& m) {
        m.courseName = "River";
        m.MoneyDisplay = main;
        m.otherMoneyDisplay = {other};
    });
    manager.MoneyValue = 5;
    // MoneyValue is unsigned, so 5 - 8 computed directly would wrap to a huge balance; it has to
    // end at 0. The next change then gives 0 + 12 = 12 in both texts.
    manager.ChangeMoneyValue(-8);
    EXPECT_EQ(manager.MoneyValue, 0u);
    manager.ChangeMoneyValue(12);
    EXPECT_EQ(main.text, "12");
    EXPECT_EQ(other.text, "12");
    // The file name is the course name followed by "Money", directly in the folder, so courses
    // with different names do not share a balance.
    std::filesystem::path file = dir.Path() / "RiverMoney";
    EXPECT_TRUE(h.log().Contains(LogLevel::Info, "[Save]SaveFilePath: " + file.generic_string()));
    auto read = Rovanter::ReadSaveFile<uint32_t>(file);
    EXPECT_EQ(read.value, 12u);
    // Clearing the value in memory means the 12 expected after Load must come from the file.
    manager.MoneyValue = 0;
    manager.Load();
    EXPECT_EQ(manager.MoneyValue, 12u);
    manager.Delete();
    EXPECT_EQ(manager.MoneyValue, 0u);
    EXPECT_FALSE(std::filesystem::exists(file));
    manager.Load();
    EXPECT_EQ(manager.MoneyValue, 0u);
}

}  // namespace
