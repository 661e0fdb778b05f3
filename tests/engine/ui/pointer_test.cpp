/*
 * Drives the UI with simulated fingers and typed text, then checks which control reacted. Buttons,
 * Draggable and DropZone append what they receive to the fixture's journal, so a test can compare
 * the order of events and not just their presence. The input field, dropdown and slider tests look
 * at the control's own value and its change listeners instead. Typed text is checked after a
 * further frame, while the effect of a tap or a drag can be read straight after the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/harness.h"
#include "engine/ui/event_system.h"
#include "engine/ui/factory.h"

namespace {
using namespace Engine;

// Records the drag-related events it receives and follows the finger.
class Draggable : public Cloneable<Draggable>, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // Borrowed from the fixture and null until the test sets it; the handlers use it unchecked, so
    // it must be set before the first touch.
    std::vector<std::string>* journal = nullptr;
    void OnBeginDrag(PointerEventData&) override { journal->push_back(GetGameObject().name + ".begin"); }
    void OnDrag(PointerEventData& e) override {
        // Drag events in a row are written once, so the journal does not depend on how many moves
        // a gesture is cut into.
        if (journal->empty() || journal->back() != GetGameObject().name + ".drag") journal->push_back(GetGameObject().name + ".drag");
        auto* rt = GetComponent<RectTransform>();
        // Adding the movement, rather than jumping to the finger, keeps the grabbed point of the
        // piece under it.
        rt->SetPosition(rt->position() + e.delta);
    }
    void OnEndDrag(PointerEventData&) override { journal->push_back(GetGameObject().name + ".end"); }
};

class DropZone : public Cloneable<DropZone>, public IDropHandler {
public:
    std::vector<std::string>* journal = nullptr;
    void OnDrop(PointerEventData& e) override {
        journal->push_back(GetGameObject().name + ".drop:" + (e.pointerDrag ? e.pointerDrag->name : "?"));
    }
};

struct PointerFixture : testing::Test {
    Harness h{1000, 1000};
    Scene& scene = h.world().CreateScene("ui");
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", {1000, 1000});
    GameObject& root = canvas.GetGameObject();
    std::vector<std::string> journal;

    Button& MakeButton(const std::string& name, Vector2 pos, Vector2 size = {200, 200}) {
        Button& b = UI::CreateButton(root, name, name, {0.5f, 0.5f}, pos, size);
        // The listener holds its own copy of name, since the caller's string may be gone by the
        // time a tap arrives.
        b.onClick.AddListener([this, name] { journal.push_back(name + ".click"); });
        return b;
    }
    Vector2 Centre() const { return {500, 500}; }
};

TEST_F(PointerFixture, TopmostTargetTakesTheTapAndLabelsPassThrough) {
    MakeButton("below", {0, 0});
    MakeButton("above", {0, 0});
    h.Tap(Centre());
    EXPECT_EQ(journal, (std::vector<std::string>{"above.click"})) << "the last drawn is on top";
    journal.clear();
    // A decoration that is not a raycast target lets touches through.
    Image& overlay = UI::AddImage(UI::CreateFill(root, "Overlay"), Color{0, 0, 0, 0.3f});
    overlay.raycastTarget = false;
    h.Tap(Centre());
    EXPECT_EQ(journal, (std::vector<std::string>{"above.click"}));
    journal.clear();
    overlay.raycastTarget = true;
    h.Tap(Centre());
    EXPECT_TRUE(journal.empty()) << "an opaque overlay blocks what is beneath";
}

struct BlockCase {
    const char* name;
    // A plain function pointer, so a case's lambda cannot capture anything and gets what it needs
    // as arguments.
    void (*setup)(GameObject& root, Button& above);
    std::vector<std::string> expected;
};

class Blocking : public PointerFixture, public testing::WithParamInterface<BlockCase> {};

TEST_P(Blocking, GroupsAndInteractableDecideWhoClicks) {
    MakeButton("below", {0, 0});
    Button& above = MakeButton("above", {0, 0});
    GetParam().setup(root, above);
    h.Frames(1);
    h.Tap(Centre());
    EXPECT_EQ(journal, GetParam().expected);
}

// With blocksRaycasts off, touches pass through the group's buttons and the one below gets the
// click; with interactable off, or the button disabled, the touch is still caught and nothing
// clicks. Set on the canvas, blocksRaycasts covers both buttons, so neither is hit. The case names
// become gtest names, which may not contain spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Ui, Blocking,
    testing::Values(
        BlockCase{"DisabledButtonDoesNotClickAndStillBlocks", [](GameObject&, Button& b) { b.SetInteractable(false); }, {}},
        BlockCase{"GroupNotBlockingLetsTouchesThrough",
                  [](GameObject&, Button& b) { b.GetGameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; },
                  {"below.click"}},
        BlockCase{"NonInteractableGroupSilencesItsButtons",
                  [](GameObject&, Button& b) { b.GetGameObject().AddComponent<CanvasGroup>().interactable = false; },
                  {}},
        BlockCase{"InactiveButtonIsNotHit", [](GameObject&, Button& b) { b.GetGameObject().SetActive(false); }, {"below.click"}},
        BlockCase{"GroupOnTheCanvasBlocksEverything",
                  [](GameObject& root, Button&) { root.AddComponent<CanvasGroup>().blocksRaycasts = false; },
                  {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PointerFixture, PressedStateTintsTheButtonUntilRelease) {
    Button& b = MakeButton("b", {0, 0});
    h.Frames(1);
    Graphic* g = b.targetGraphic.Get();
    h.Press(Centre());
    EXPECT_EQ(g->stateTint, b.colors.pressedColor);
    h.MoveTo({900, 900});  // sliding off and releasing elsewhere is no click
    h.Release();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(g->stateTint, b.colors.selectedColor) << "a pressed button keeps the focus";
}

TEST_F(PointerFixture, DragSequenceReachesDragHandlersAndDropTarget) {
    auto& zoneRect = UI::CreateRect(root, "zone", {0.5f, 0.5f}, {300, 0}, {200, 200});
    UI::AddImage(zoneRect, Color::Rgba8(200, 200, 200));
    zoneRect.GetGameObject().AddComponent<DropZone>().journal = &journal;
    auto& pieceRect = UI::CreateRect(root, "piece", {0.5f, 0.5f}, {-300, 0}, {100, 100});
    UI::AddImage(pieceRect, Color::Rgba8(255, 0, 0)).raycastTarget = true;
    pieceRect.GetGameObject().AddComponent<Draggable>().journal = &journal;
    // Drop is found under the finger, so the dragged piece must let touches through meanwhile.
    pieceRect.GetGameObject().AddComponent<CanvasGroup>();
    h.Press({200, 500});
    // The press at 500 - 300 = 200 has to hit the piece, so its group lets touches through only
    // once it is held. The moves then end at 800, the centre of the zone.
    pieceRect.GetComponent<CanvasGroup>()->blocksRaycasts = false;
    for (int x = 240; x <= 800; x += 40) h.MoveTo({static_cast<float>(x), 500});
    h.Release();
    EXPECT_EQ(journal, (std::vector<std::string>{"piece.begin", "piece.drag", "zone.drop:piece", "piece.end"}));
    EXPECT_NEAR(pieceRect.position().x, 800, 1e-3f) << "the piece followed the finger";
}

TEST_F(PointerFixture, SmallMovementsStayATap) {
    MakeButton("b", {0, 0});
    h.Press(Centre());
    h.MoveTo(Centre() + Vector2{6, 0});  // below the drag threshold
    h.Release();
    EXPECT_EQ(journal, (std::vector<std::string>{"b.click"}));
}

TEST_F(PointerFixture, TwoFingersDragTwoPiecesAtOnce) {
    // Anchored to the canvas's lower-left corner, so these offsets are also the screen points
    // where the finger paths start.
    auto& left = UI::CreateRect(root, "left", {0, 0}, {200, 200}, {100, 100});
    auto& right = UI::CreateRect(root, "right", {0, 0}, {800, 200}, {100, 100});
    for (RectTransform* rt : {&left, &right}) {
        UI::AddImage(*rt);
        rt->GetGameObject().AddComponent<Draggable>().journal = &journal;
    }
    std::vector<Vector2> a, b;
    // The fingers advance by 40 and 50 a step, so the different ends, 600 and 700, show that each
    // piece followed its own finger.
    for (int i = 0; i <= 10; ++i) {
        a.push_back({200, 200.0f + 40 * static_cast<float>(i)});
        b.push_back({800, 200.0f + 50 * static_cast<float>(i)});
    }
    h.MultiDrag({a, b});
    EXPECT_NEAR(left.position().y, 600, 1e-3f);
    EXPECT_NEAR(right.position().y, 700, 1e-3f);
    // Only the ends are counted: with both pieces moving, their drag entries may alternate and
    // then do not fold into one.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "left.end"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "right.end"), 1);
}

TEST_F(PointerFixture, MaskClipsTouchesAndScrollViewScrollsWithoutClicking) {
    ScrollRect& scroll = UI::CreateScrollView(root, "Scroll", {0.5f, 0.5f}, {0, 0}, {400, 300});
    // Without inertia the list does not coast on after the finger lifts, so the swipe alone
    // decides where the rows end up.
    scroll.inertia = false;
    GameObject& content = scroll.content->GetGameObject();
    for (int i = 0; i < 10; ++i) {
        Button& row = UI::CreateButton(content, "row" + std::to_string(i), "row", {0.5f, 1}, {0, 0}, {0, 100});
        row.onClick.AddListener([this, i] { journal.push_back("row" + std::to_string(i)); });
    }
    h.Frames(1);
    // Row 5 lies below the viewport: a tap where it would be hits nothing of the list.
    auto hidden = h.ScreenPoint("Canvas/Scroll/Viewport/Content/row5");
    ASSERT_TRUE(hidden);
    h.Tap(*hidden);
    EXPECT_TRUE(journal.empty());
    // A swipe up inside the view scrolls instead of clicking the row under the finger.
    h.Drag({500, 400}, {500, 650}, 10);
    EXPECT_TRUE(journal.empty());
    EXPECT_LT(scroll.verticalNormalizedPosition(), 1.0f);
    h.Frames(60);  // elastic settle
    // Row 3 starts below the viewport's lower edge at 350 and the swipe of 250 brings it inside,
    // so this tap also checks that touches follow the scrolled positions.
    h.Tap(*h.ScreenPoint("Canvas/Scroll/Viewport/Content/row3"));
    EXPECT_EQ(journal, (std::vector<std::string>{"row3"}));
}

TEST_F(PointerFixture, InputFieldTakesTypedTextWhileFocused) {
    auto& rect = UI::CreateRect(root, "Field", {0.5f, 0.5f}, {0, 0}, {400, 100});
    UI::AddImage(rect);
    Text& shown = UI::AddText(UI::CreateFill(rect.GetGameObject(), "Text"), "");
    shown.raycastTarget = false;
    auto& field = rect.GetGameObject().AddComponentWith<InputField>([&](InputField& f) {
        f.textComponent = shown;
        f.characterLimit = 6;
    });
    std::string ended;
    field.onEndEdit.AddListener([&](std::string s) { ended = std::move(s); });
    // Text typed while the field has no focus is lost, not kept for later: after the tap the field
    // holds only what is typed next.
    h.world().input.TextEntered("ignored");
    h.Frames(1);
    EXPECT_EQ(field.text(), "");
    h.Tap(Centre());
    // Seven characters in nine bytes: a limit of 6 characters drops the exclamation mark, while
    // one of 6 bytes would already stop after "Génè".
    h.world().input.TextEntered("Génève!");
    h.Frames(1);
    EXPECT_EQ(field.text(), "Génève") << "the limit counts characters, not bytes";
    // Both keys wait for the same frame and apply in this order, so the text handed to onEndEdit
    // already lacks its last letter.
    h.world().input.Backspace();
    h.world().input.SubmitPressed();
    h.Frames(1);
    EXPECT_EQ(ended, "Génèv");
    EXPECT_EQ(shown.text, "Génèv");
    EXPECT_FALSE(field.isFocused());
}

// A platform may hand over bytes that are not UTF-8: they are dropped, and the text around them
// is kept whole, a cut sequence included.
TEST_F(PointerFixture, InputFieldDropsBytesThatAreNotText) {
    auto& rect = UI::CreateRect(root, "Field", {0.5f, 0.5f}, {0, 0}, {400, 100});
    UI::AddImage(rect);
    auto& field = rect.GetGameObject().AddComponent<InputField>();
    // The literal is split because a hex escape takes in every hex digit that follows, and A is
    // one. 0xC3 is a lead byte without its continuation, 0x80 a continuation without a lead, and
    // the last two bytes begin a three-byte character that is cut short.
    field.SetText("\xC3" "A\x80z\xE2\x82");
    EXPECT_EQ(field.text(), "Az");
    h.Tap(Centre());
    h.world().input.TextEntered("\xFF" "é");
    h.Frames(1);
    EXPECT_EQ(field.text(), "Azé");
}

TEST_F(PointerFixture, DropdownOpensAListAndPicksAnOption) {
    Button& holder = UI::CreateButton(root, "Lang", "", {0.5f, 0.5f}, {0, 200}, {400, 100});
    (void)holder;
    GameObject& o = *h.Find("Canvas/Lang");
    // With the Button switched off, the tap is answered by the Dropdown added next to the same
    // object.
    o.GetComponent<Button>()->SetEnabled(false);
    auto& dd = o.AddComponentWith<Dropdown>([&](Dropdown& d) {
        d.captionText = o.Find("Text")->GetComponent<Text>();
        d.options = {{"Français", nullptr}, {"English", nullptr}};
    });
    int picked = -1;
    dd.onValueChanged.AddListener([&](int v) { picked = v; });
    dd.RefreshShownValue();
    h.Tap(*h.ScreenPoint(o));
    ASSERT_TRUE(dd.IsExpanded());
    h.Tap(*h.ScreenPoint(dd.List()->Child(1)));
    h.Frames(1);
    EXPECT_EQ(picked, 1);
    EXPECT_FALSE(dd.IsExpanded());
    EXPECT_EQ(o.Find("Text")->GetComponent<Text>()->text, "English");
}

TEST_F(PointerFixture, SliderFollowsTheFinger) {
    auto& track = UI::CreateRect(root, "Slider", {0.5f, 0.5f}, {0, 0}, {400, 40});
    UI::AddImage(track);
    auto& slider = track.GetGameObject().AddComponentWith<Slider>([](Slider& s) {
        s.minValue = 0;
        s.maxValue = 10;
        s.wholeNumbers = true;
    });
    std::vector<float> values;
    slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });
    h.Drag({350, 500}, {650, 500}, 3);
    // The track runs from 300 to 700, so 650 gives 350 / 400 x 10 = 8.75, rounded to 9.
    EXPECT_EQ(slider.value(), 9);
    // The press alone already sets the value: 350 gives 1.25, rounded to 1, before the finger
    // moves.
    EXPECT_EQ(values.front(), 1);
}

}  // namespace
