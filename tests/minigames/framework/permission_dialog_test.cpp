// The window before a permission request: laid out from the screen's pixels with integer
// divisions, shown while open, its refusal button closing it, its acceptance button asking for
// the permission and closing it, either only once.
#include "minigames/framework/permission_dialog.h"

#include <gtest/gtest.h>

#include "engine/app/harness.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"

namespace {
using namespace Engine;

// Portrait, traced: 1536 / 2 = 768 wide and 2048 / 4 = 512 high, centred at (1536 - 768) / 2 = 384
// and (2048 - 512) / 2 = 768. The rectangles after the window's are measured within it: the one of
// 100 by 20 lies at 512 - 30 = 482.
TEST(PermissionDialog, LayoutTakesIntegerDivisionsOfTheScreen) {
    struct Case {
        const char* name;
        int screenWidth, screenHeight;
        PermissionDialogLayout want;
    } cases[] = {
        {"portrait", 1536, 2048, {768, 512, {384, 768, 768, 512}, {384, 128, 384, 128}, {10, 482, 100, 20}, {528, 416, 192, 64}}},
        {"landscape", 2048, 1536, {1024, 384, {512, 576, 1024, 384}, {512, 96, 512, 96}, {10, 354, 100, 20}, {704, 312, 256, 48}}},
        // Odd sizes: 1001 / 2 = 500, 500 / 8 = 62 (not 62.5), 62 x 5.5 = 341; 803 / 4 = 200.
        {"odd", 1001, 803, {500, 200, {250, 301, 500, 200}, {250, 50, 250, 50}, {10, 170, 100, 20}, {341, 162.5f, 125, 25}}},
    };
    // Comparisons are exact because only the divisions drop fractions. In the odd case 200 / 8 =
    // 25, and 25 x 6.5 gives 162.5, so a position may still end on half a pixel.
    for (const Case& c : cases) {
        const PermissionDialogLayout got = PermissionDialog::Layout(c.screenWidth, c.screenHeight);
        EXPECT_EQ(got.kDialogWidth, c.want.kDialogWidth) << c.name;
        EXPECT_EQ(got.kDialogHeight, c.want.kDialogHeight) << c.name;
        EXPECT_EQ(got.window, c.want.window) << c.name;
        EXPECT_EQ(got.message, c.want.message) << c.name;
        EXPECT_EQ(got.noButton, c.want.noButton) << c.name;
        EXPECT_EQ(got.yesButton, c.want.yesButton) << c.name;
    }
}

// Replaces the permission request with a counter, so a test can tell how often acceptance reached
// it without involving the platform.
class CountingDialog : public Cloneable<CountingDialog, PermissionDialog> {
public:
    // Must be set in the set-up function, since GrantPermission dereferences it without a check.
    // The number itself belongs to the test.
    int* grants = nullptr;
    void GrantPermission() override { ++*grants; }
};

struct ButtonCase {
    const char* name;
    const char* button;
    int grants;
    // The value OnClosed has to carry: true after acceptance, false after refusal.
    bool accepted;
};

class PermissionDialogButtons : public testing::TestWithParam<ButtonCase> {};

TEST_P(PermissionDialogButtons, EachButtonClosesTheWindowOnce) {
    const ButtonCase& c = GetParam();
    Harness h;
    h.world().CreateScene("blow");
    int grants = 0;
    std::vector<bool> closed;
    auto& dialog = h.world().CreateObject("dialog").AddComponentWith<CountingDialog>([&](CountingDialog& d) { d.grants = &grants; });
    // The order is acceptance text, refusal text, message, title, as the four checks below show.
    // The texts are given before the first frame, after which the window is looked up.
    dialog.SetTextContent("Allow", "Not now", "Blow into the microphone to play.", "Microphone");
    dialog.OnClosed.AddListener([&](bool accepted) { closed.push_back(accepted); });
    h.Frames(1);
    ASSERT_NE(dialog.Window(), nullptr);
    GameObject* window = h.Find("PermissionDialog/Window");
    ASSERT_NE(window, nullptr);
    // The caption may sit on a child of the named object, hence the search in children. A missing
    // object or text yields "(none)", which makes the comparison fail with a readable value
    // instead of dereferencing null.
    auto textOf = [&](const char* path) {
        GameObject* o = h.Find(path);
        Text* t = o ? o->GetComponentInChildren<Text>() : nullptr;
        return t ? t->text : std::string("(none)");
    };
    EXPECT_EQ(textOf("PermissionDialog/Window/Title"), "Microphone");
    EXPECT_EQ(textOf("PermissionDialog/Window/Message"), "Blow into the microphone to play.");
    EXPECT_EQ(textOf("PermissionDialog/Window/Yes"), "Allow");
    EXPECT_EQ(textOf("PermissionDialog/Window/No"), "Not now");

    ASSERT_TRUE(h.Tap(std::string("PermissionDialog/Window/") + c.button)) << c.name;
    h.Frames(2);
    EXPECT_FALSE(dialog.windowOpen) << c.name;
    // The window's objects are gone, while the dialog component stays alive and can take the two
    // calls below.
    EXPECT_EQ(h.Find("PermissionDialog"), nullptr) << c.name;
    EXPECT_EQ(grants, c.grants) << c.name;
    // Comparing the whole list checks the answer and also that listeners were told exactly once.
    EXPECT_EQ(closed, std::vector<bool>{c.accepted}) << c.name;
    // Nothing more comes from buttons of a closed window.
    dialog.Accept();
    dialog.Refuse();
    h.Frames(2);
    // The refuse case is the sharper one: Accept has now been called after a refusal, and the
    // count must still be 0.
    EXPECT_EQ(grants, c.grants) << c.name;
    EXPECT_EQ(closed.size(), 1u) << c.name;
}

// The last argument names the two runs after the case, accept and refuse; the instantiation has no
// prefix of its own.
INSTANTIATE_TEST_SUITE_P(, PermissionDialogButtons,
                         testing::Values(ButtonCase{"accept", "Yes", 1, true}, ButtonCase{"refuse", "No", 0, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(PermissionDialog, AClosedWindowIsNotShown) {
    Harness h;
    h.world().CreateScene("blow");
    // The flag is cleared in the set-up function, before any frame has run, so the window is never
    // there to be found, rather than opened and then closed.
    auto& dialog = h.world().CreateObject("dialog").AddComponentWith<PermissionDialog>([](PermissionDialog& d) { d.windowOpen = false; });
    h.Frames(2);
    EXPECT_EQ(dialog.Window(), nullptr);
    EXPECT_EQ(h.Find("PermissionDialog"), nullptr);
}

// Uses the real request instead of the counting one. On the desktop it ends in a log line, and the
// window closes as it does after any acceptance.
TEST(PermissionMicrophoneDialog, AcceptingOnTheDesktopOnlySaysNoPermissionIsNeeded) {
    Harness h;
    h.world().CreateScene("blow");
    auto& dialog = h.world().CreateObject("dialog").AddComponent<PermissionMicrophoneDialog>();
    h.Frames(1);
    dialog.Accept();
    EXPECT_TRUE(h.log().ContainsSubstring("android.permission.RECORD_AUDIO: no permission to ask on the desktop"));
    EXPECT_FALSE(dialog.windowOpen);
}

}  // namespace
