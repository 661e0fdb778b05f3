/*
 * Checks text layout first as measurement and then as pixels. The first tests call LayOutText
 * straight on the font files, with no window, and read back lines, pieces and positions. The later
 * ones put labels into the offscreen window, where scaling, drawing and the cache of rendered text
 * come into play, and look at label sizes, dark pixels or render counts. Expected numbers use two
 * spaces: screen units with y upwards, and output pixels at half size with y downwards.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include "engine/app/font_library.h"
#include "engine/app/sdl_draw_list_renderer.h"
#include "engine/app/text_layout.h"
#include "sdl_window_fixture.h"

namespace Engine::Testing {
namespace {

std::string DataDir() { return FontLibrary::DefaultDataDirectory(); }

struct TextLayoutTest : ::testing::Test {
    FontLibrary fonts{DataDir() + "/fonts/DejaVuSans.ttf", DataDir() + "/fonts/DejaVuSans-Bold.ttf"};
    // A wrap of 0 means no limit, so only line breaks in the text start a new line.
    TextLayout Lay(std::string_view s, float wrap = 0, TextAnchor align = TextAnchor::UpperLeft, bool rich = true) {
        TextLayoutRequest r;
        r.source = s;
        r.richText = rich;
        r.fontSize = 40;
        r.wrapWidth = wrap;
        r.alignment = align;
        return LayOutText(fonts, r);
    }
};

TEST_F(TextLayoutTest, WrapsAtTheWidthOnWordBoundaries) {
    ASSERT_TRUE(fonts.Ok());
    const std::string sentence = "Rendez-vous devant la fontaine à midi pour la première énigme";
    const TextLayout one = Lay(sentence);
    const TextLayout wrapped = Lay(sentence, 400);
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_GT(wrapped.lines.size(), 2u);
    EXPECT_LE(wrapped.width, 400);
    EXPECT_FLOAT_EQ(wrapped.height, wrapped.lines.back().top + wrapped.lines.back().height);
    // A break swallows the space it falls on, so adding one space a line restores the sentence,
    // with one extra at the end.
    std::string rejoined;
    for (const TextLine& line : wrapped.lines) {
        for (const TextPiece& p : line.pieces) rejoined += p.text;
        rejoined += ' ';
    }
    EXPECT_EQ(rejoined, sentence + " ") << "no word is cut or lost";
    EXPECT_EQ(Lay("un\n\ndeux").lines.size(), 3u) << "an empty line keeps its height";
    // A word wider than the label is cut between letters, accented ones included.
    const TextLayout cut = Lay("voir https://rovanter.example/énigmes/étape-douze", 300);
    EXPECT_GT(cut.lines.size(), 2u);
    EXPECT_LE(cut.width, 300);
    std::string letters;
    for (const TextLine& line : cut.lines)
        for (const TextPiece& p : line.pieces) letters += p.text;
    // The only space lost is the one after "voir", where the long word moves to a line of its own;
    // cuts inside the word add nothing.
    EXPECT_EQ(letters, "voirhttps://rovanter.example/énigmes/étape-douze");
}

TEST_F(TextLayoutTest, RunsKeepTheirStylesAndGlueIntoWords) {
    const TextLayout plain = Lay("Énigme");
    const TextLayout bold = Lay("<b>Énigme</b>");
    const TextLayout big = Lay("<size=80>Énigme</size>");
    EXPECT_GT(bold.width, plain.width);
    EXPECT_GT(big.height, plain.height * 1.8f);
    // "<b>É</b>nigme" is one word: where "une É" would fit but "une Énigme" not, all of it
    // moves to the next line.
    const float wrap = Lay("<b>É</b>nigme").width + 2;
    ASSERT_LT(Lay("une <b>É</b>").width, wrap);
    const TextLayout glued = Lay("une <b>É</b>nigme <color=red>résolue</color>", wrap);
    ASSERT_EQ(glued.lines.size(), 3u);
    EXPECT_EQ(glued.lines[0].pieces.back().text, "une");
    ASSERT_EQ(glued.lines[1].pieces.size(), 2u);
    EXPECT_EQ(glued.lines[1].pieces[0].text, "É");
    EXPECT_EQ(glued.lines[2].pieces[0].text, "résolue");
    EXPECT_EQ(glued.lines[2].pieces[0].color, (Color{1, 0, 0, 1}));
    // Accented letters and the euro sign have glyphs of their own width.
    EXPECT_GT(Lay("€").width, 10);
    EXPECT_NEAR(Lay("É").width, Lay("E").width, 1);
}

TEST_F(TextLayoutTest, LinesAlignWithinTheBlock) {
    for (TextAnchor align : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
        const TextLayout t = Lay("une ligne longue\ncourte", 0, align);
        ASSERT_EQ(t.lines.size(), 2u);
        const TextPiece& shortLine = t.lines[1].pieces.front();
        // The centred offset is rounded down to a whole pixel: a gap of 101 gives 50, not 50.5.
        const float expected = align == TextAnchor::UpperLeft ? 0 : align == TextAnchor::MiddleCenter ? std::floor((t.width - shortLine.width) / 2)
                                                                                                      : t.width - shortLine.width;
        EXPECT_FLOAT_EQ(shortLine.x, expected) << static_cast<int>(align);
    }
    const Rect rect{0, 0, 100, 50};
    // The result is the block's top-left corner, with y upwards. Centred, x is (100 - 20) / 2 = 40
    // and y is (50 + 10) / 2 = 30. At the lower right, x is 100 - 20 = 80 and y is 10, the block's
    // own height.
    EXPECT_EQ(PlaceTextBlock(rect, {20, 10}, TextAnchor::UpperLeft), (Vector2{0, 50}));
    EXPECT_EQ(PlaceTextBlock(rect, {20, 10}, TextAnchor::MiddleCenter), (Vector2{40, 30}));
    EXPECT_EQ(PlaceTextBlock(rect, {20, 10}, TextAnchor::LowerRight), (Vector2{80, 10}));
}

// Labels in a real window: measured with the fonts, drawn once and reused.
using TextInWindow = SdlWindowFixture;

TEST_F(TextInWindow, LabelsMeasureAndFindLinksWithTheRealFont) {
    Text& label = UI::AddText(Place(*root, "Label", {0, 0, 600, 200}), "<link=nord>Nord</link> ou <link=sud>Sud</link>", 40,
                              TextAnchor::UpperLeft);
    Frame();
    const Vector2 size = label.PreferredSize();
    FontLibrary fonts{DataDir() + "/fonts/DejaVuSans.ttf", DataDir() + "/fonts/DejaVuSans-Bold.ttf"};
    TextLayoutRequest plain;
    // No font size is set here, so the widths agree only while the request's default matches the
    // label's 40.
    plain.source = "Nord ou Sud";
    EXPECT_NEAR(size.x, LayOutText(fonts, plain).width, 0.5f);
    EXPECT_GT(size.y, 40);
    // Points count from the bottom-left corner: y 180 is 20 below the top of the 200-high
    // rectangle, inside the single line.
    EXPECT_EQ(label.LinkAt({10, 180}), "nord");
    EXPECT_EQ(label.LinkAt({size.x - 5, 180}), "sud");
    EXPECT_EQ(label.LinkAt({size.x / 2, 180}), "") << "between the links";
    EXPECT_EQ(label.LinkAt({10, 20}), "") << "below the text";
}

TEST_F(TextInWindow, AlignedTextIsDrawnInsideItsRectangle) {
    struct Case {
        TextAnchor align;
        bool left, top;  // where the ink must be
    };
    for (const Case c : {Case{TextAnchor::UpperLeft, true, true}, Case{TextAnchor::LowerRight, false, false}}) {
        RectTransform& rect = Place(*root, "Label", {100, 100, 560, 400});
        UI::AddText(rect, "Été", 60, c.align);
        const Screenshot& s = Shot();
        // Output rectangle: x 50..330, y 262..462.
        int ink = 0, outside = 0;
        long sx = 0, sy = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                if (At(s, x, y).r > 128) continue;
                const bool inside = x >= 50 && x < 330 && y >= 262 && y < 462;
                (inside ? ink : outside)++;
                sx += x;
                sy += y;
            }
        // Stopping here also keeps the averages below from dividing by zero.
        ASSERT_GT(ink, 50) << "the label is drawn";
        EXPECT_EQ(outside, 0);
        // The mean ink position is compared with the centre of the output rectangle: (50 + 330) /
        // 2 = 190 and (262 + 462) / 2 = 362.
        EXPECT_EQ(sx / ink < 190, c.left);
        EXPECT_EQ(sy / ink < 362, c.top);
        // The next case draws in the same place, so this label has to go first.
        world.DestroyImmediate(&rect.GetGameObject());
    }
}

TEST_F(TextInWindow, BestFitLabelsShrinkIntoTheirBoxAtTheDrawnSize) {
    // Drawn at 0.488 output pixels per unit, 13-pixel glyphs wrap differently from 26-unit ones
    // measured at full size; the fit must hold on screen.
    RectTransform& box = Place(*root, "Label", {100, 100, 250, 80});
    // The box scales about its centre (225, 140): 250 * 0.976 = 244 wide, so screen x 103..347,
    // which is 51.5..173.5 at half size.
    box.localScale = {0.976f, 0.976f, 1};
    Text& label = UI::AddText(box, "Ajusté à la boîte, même si c'est long", 60);
    label.bestFit = true;
    const Screenshot& s = Shot();
    // Output rectangle: x 51.5..173.5, y 422.5..461.5.
    int inside = 0, outside = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (At(s, x, y).r < 160) (x >= 51 && x < 174 && y >= 422 && y < 462 ? inside : outside)++;
    // Without this, a label that drew nothing would pass the check below.
    EXPECT_GT(inside, 30);
    EXPECT_EQ(outside, 0);
}

TEST_F(TextInWindow, DrawnLabelsAreReusedUntilTheirLookChanges) {
    std::vector<Text*> labels;
    // Every label has its own text, so no two can share a rendering. The grid of 10 by 50 stays on
    // the screen: the last label starts at (630, 980).
    for (int i = 0; i < 500; ++i)
        labels.push_back(&UI::AddText(Place(*root, "Label", {static_cast<float>(i % 10) * 70, static_cast<float>(i / 10) * 20, 70, 20}),
                                      "n° " + std::to_string(i), 14));
    SdlTextCache& cache = backend->Drawer().Texts();
    Frame();
    const int rendered = cache.RenderCount();
    EXPECT_GE(rendered, 500);
    Frame();
    EXPECT_EQ(cache.RenderCount(), rendered);
    labels[0]->color.a = 0.5f;  // fading is done by the vertex colour
    Frame();
    EXPECT_EQ(cache.RenderCount(), rendered);
    labels[1]->color = Color{1, 0, 0, 1};
    labels[2]->text = "changé";
    Frame();
    // Exactly two more renders, one for the new colour and one for the new text, so the other 498
    // labels were reused.
    EXPECT_EQ(cache.RenderCount(), rendered + 2);
}

}  // namespace
}  // namespace Engine::Testing
