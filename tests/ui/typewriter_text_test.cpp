/*
 * Tests a text that appears character by character. A test writes to label.text and lets frames
 * pass; the typewriter notices the change and fills a second text, shown, with the visible part.
 * The label itself stays as the source, and completed counts how often the end was announced.
 */
#include <gtest/gtest.h>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"
#include "ui/typewriter_text.h"

namespace {
using namespace Engine;
using Rovanter::TypewriterText;

struct TypewriterFixture : testing::Test {
    Harness h{1536, 2048};
    Canvas& canvas = UI::CreateCanvas(h.world().CreateScene("text"), "Canvas", Canvas::kPortrait);
    Text& label = UI::AddText(UI::CreateRect(canvas.GetGameObject(), "Label", {0.5f, 0.5f}, {0, 0}, {800, 400}), "", 48);
    TypewriterText& reveal = Rovanter::AddTypewriter(label, 10);
    Text& shown = *reveal.GetComponent<Text>();
    int completed = 0;

    void SetUp() override {
        reveal.onCompleted.AddListener([&] { ++completed; });
        h.Frames(1);
    }
};

TEST_F(TypewriterFixture, RevealsWholeCharactersAtItsPaceAndKeepsTheRestLaidOut) {
    label.text = "Été à Noël";  // multi-byte letters must never be cut in half
    h.Frames(1);
    // The string has 10 characters but 14 bytes in UTF-8, so counting bytes would fail here.
    EXPECT_EQ(reveal.Length(), 10u);
    EXPECT_EQ(label.color.a, 0) << "the whole text keeps the layout without being drawn";
    // At this pace 0.35 seconds give 3.5 characters, of which 3 are whole. The half character of
    // margin absorbs small differences in frame timing.
    h.Seconds(0.35f);  // 10 characters a second
    EXPECT_EQ(reveal.Revealed(), 3u);
    EXPECT_EQ(shown.text, "Été<color=#00000000> à Noël</color>");
    EXPECT_EQ(StripRichText(shown.text), label.text) << "the hidden rest wraps as the end will";
    h.Seconds(1);
    EXPECT_TRUE(reveal.IsComplete());
    EXPECT_EQ(shown.text, label.text);
    EXPECT_EQ(completed, 1);
}

TEST_F(TypewriterFixture, CompleteShowsAllAndANewTextStartsOver) {
    label.text = "Première page";
    h.Frames(2);
    reveal.Complete();
    EXPECT_EQ(shown.text, "Première page");
    EXPECT_EQ(completed, 1);
    reveal.Complete();
    EXPECT_EQ(completed, 1) << "complete once";
    label.text = "Seconde";
    h.Frames(1);
    EXPECT_FALSE(reveal.IsComplete());
    // No frame runs between this assignment and Complete, so Complete has to pick up the new text
    // by itself.
    label.text = "Troisième";
    reveal.Complete();  // a text set in the same frame is the one completed
    EXPECT_EQ(shown.text, "Troisième");
}

TEST_F(TypewriterFixture, AnAuthorsOwnMarkupIsShownWholeAtOnce) {
    label.text = "Un mot en <b>gras</b>";
    // One frame is far too short to reveal this text at 10 characters a second, so being complete
    // already shows that the pace was skipped.
    h.Frames(1);
    EXPECT_TRUE(reveal.IsComplete());
    EXPECT_EQ(shown.text, label.text);
    label.text = "";
    h.Frames(1);
    EXPECT_TRUE(reveal.IsComplete());
    EXPECT_EQ(shown.text, "");
}

}  // namespace
