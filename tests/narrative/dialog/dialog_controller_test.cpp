/*
 * Moves a DialogController over five child pages and checks which page is active, how going back
 * follows the pages visited, and which error a refused move logs. The fixture creates the pages,
 * adds the component and runs a frame before a test begins. The tests call the controller's
 * methods directly, and Shown() reads the result from the pages' active flags, so it is a check
 * apart from the controller's own index.
 */
#include <gtest/gtest.h>

#include "engine/app/harness.h"
#include "narrative/dialog/dialog_controller.h"

namespace {
using Orvik::Dialog::DialogController;

struct ControllerFixture : testing::Test {
    Engine::Harness h{2048, 1536};
    Engine::GameObject& root = h.world().CreateScene("pages").CreateObject("Dialog");
    DialogController* controller = nullptr;

    void SetUp() override {
        // Landscape first, so that the Portrait the first test finds can only have been set
        // afterwards.
        h.world().screen.SetOrientation(Engine::ScreenOrientation::Landscape);
        for (int i = 0; i < 5; ++i) root.AddChild("Page" + std::to_string(i));
        controller = &root.AddComponent<DialogController>();
        h.Frames(1);
    }
    // The one page shown, or -1 when none or several are.
    int Shown() const {
        int shown = -1;
        for (size_t i = 0; i < root.Children().size(); ++i)
            if (root.Children()[i]->ActiveSelf()) {
                // A second active page gives -1, so a page that a move forgot to hide fails the
                // comparison.
                if (shown != -1) return -1;
                shown = static_cast<int>(i);
            }
        return shown;
    }
};

TEST_F(ControllerFixture, StartsOnTheFirstPageInPortrait) {
    EXPECT_EQ(h.world().screen.orientation, Engine::ScreenOrientation::Portrait);
    EXPECT_EQ(controller->listOfDialogPages.size(), 5u);
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(controller->previousDialogIndex.empty());
}

TEST_F(ControllerFixture, GoingBackRetracesThePagesVisitedIncludingJumps) {
    struct Step {
        void (*act)(DialogController&);
        int page;
        const char* error;  // empty: none
    };
    // One controller goes through all the rows, so their order matters. The jump from 1 to 4
    // remembers 1 and the two refused moves remember nothing; going back from 4 therefore gives 1
    // and then 0, not 3.
    const Step steps[] = {
        {[](DialogController& c) { c.GoToNextDialog(); }, 1, ""},
        {[](DialogController& c) { c.GoToDialogWithIndex(4); }, 4, ""},
        {[](DialogController& c) { c.GoToNextDialog(); }, 4, "Last element reached"},
        {[](DialogController& c) { c.GoToDialogWithIndex(5); }, 4, "Target index dialog is out of range!"},
        {[](DialogController& c) { c.GoToPreviousDialog(); }, 1, ""},
        {[](DialogController& c) { c.GoToPreviousDialog(); }, 0, ""},
        {[](DialogController& c) { c.GoToPreviousDialog(); }, 0, "FirstElementReached"},
    };
    for (const Step& s : steps) {
        // Cleared at each step, so that the single error expected below belongs to this move.
        h.log().Clear();
        s.act(*controller);
        EXPECT_EQ(Shown(), s.page);
        EXPECT_EQ(controller->dialogIndex, s.page);
        const auto errors = h.log().Texts(Engine::LogLevel::Error);
        if (*s.error) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], s.error);
        } else {
            EXPECT_TRUE(errors.empty());
        }
    }
}

TEST_F(ControllerFixture, EndDialogRaisesItsEvent) {
    int ended = 0;
    controller->onDialogEnd.AddListener([&] { ++ended; });
    controller->EndDialog();
    EXPECT_EQ(ended, 1);
}

TEST(DialogController, WithoutPagesEveryMoveIsRefused) {
    Engine::Harness h;
    auto& c = h.world().CreateScene("empty").CreateObject("Dialog").AddComponent<DialogController>();
    h.Frames(1);
    c.GoToNextDialog();
    c.GoToPreviousDialog();
    c.GoToDialogWithIndex(0);
    // Index 0 is refused as well, being out of range when there are no pages: three calls, three
    // errors.
    EXPECT_EQ(h.log().Texts(Engine::LogLevel::Error).size(), 3u);
}

}  // namespace
