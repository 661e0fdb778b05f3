// The slide show: the picture above, its text in a scroll view below, the arrows on either side
// and the OK button that ends the scene on the last page.
#include "configuration/scenario_updater.h"
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/stretch.h"
#include "minigames/framework/touch_feedback.h"
#include "minigames/puzzles/image_navigation/image_navigation_game.h"

namespace Rovanter::ImageNavigation {
namespace {
using namespace Engine;
using Orvik::MiniGames::ImageNavigationData;
constexpr Color kInk = Color::Rgba8(40, 34, 30);
constexpr Color kPaper = Color::Rgba8(248, 242, 228);

// Both arrows share this look; anchor is the point of the root that position is counted from.
Button& Arrow(GameObject& root, const char* name, const char* label, Vector2 anchor, Vector2 position) {
    Button& b = UI::CreateButton(root, name, label, anchor, position, {220, 220}, Color::Rgba8(230, 120, 60));
    b.GetComponent<Image>()->sprite = Shapes::Disc(220);
    if (auto* t = b.GetGameObject().GetComponentInChildren<Text>()) {
        t->fontSize = 150;
        t->fontStyle = FontStyle::Bold;
    }
    return b;
}
}  // namespace

// Creates the objects, hands the game a reference to each one it must change later, and connects
// the buttons. Nothing here picks a page: the arrows and OK get their visibility from
// SetNavigationImage.
void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", options.landscape ? Canvas::kLandscape : Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(28, 36, 52));
    auto& updater = root.AddComponent<ScenarioUpdater>();
    auto& game = root.AddComponent<Orvik::MiniGames::ImageNavigation>();
    updater.game = game;

    RectTransform& frame = Orvik::MiniGames::StretchAcross(UI::CreateRect(root, "Frame", {0.5f, 1}, {0, -720}, {1300, 940}), 40);
    UI::Rounded(UI::AddImage(frame, Color::Rgba8(12, 16, 24)), 40);
    RectTransform& picture = UI::CreateFill(frame.GetGameObject(), "NavigationImage", 16);
    game.NavigationImage = UI::AddImage(picture);
    // Pictures of any shape keep their proportions instead of being pulled to the frame's.
    game.NavigationImage->preserveAspect = true;

    RectTransform& panel = Orvik::MiniGames::StretchAcross(UI::CreateRect(root, "TextPanel", {0.5f, 0}, {0, 700}, {1300, 520}), 40);
    UI::Rounded(UI::AddImage(panel, kPaper), 40);
    game.TextPanel = panel.GetGameObject();
    ScrollRect& scroll = UI::CreateScrollView(panel.GetGameObject(), "Scroll", {0.5f, 0.5f}, {0, 0}, {100, 100});
    // The scroll view's own image is made clear so that the panel's paper colour shows behind the
    // text.
    scroll.GetComponent<Image>()->color = Color::Clear();
    auto* scrollRect = scroll.GetComponent<RectTransform>();
    scrollRect->Stretch();
    // Replaces the size given at creation: the view now follows the panel with 30 units free on
    // every side, whatever the panel's width.
    scrollRect->SetOffsets({30, 30}, {-30, -30});
    RectTransform& line = UI::CreateRect(scroll.content->GetGameObject(), "NavigationText", {0.5f, 1}, {0, 0}, {100, 0});
    game.NavigationText = UI::AddText(line, "", 54, TextAnchor::UpperCenter, kInk);
    // The line starts with height 0 and takes the height its text needs, which is what gives a
    // long text something to scroll.
    line.GetGameObject().AddComponentWith<ContentSizeFitter>([](ContentSizeFitter& f) { f.verticalFit = ContentSizeFitter::FitMode::PreferredSize; });
    game.TextScrollViewHelper = panel.GetGameObject().AddComponentWith<ScrollViewHelper>([&](ScrollViewHelper& s) { s.scrollView = scroll; });

    Button& left = Arrow(root, "LeftButton", "\xE2\x80\xB9", {0, 0}, {170, 260});
    Button& right = Arrow(root, "RightButton", "\xE2\x80\xBA", {1, 0}, {-170, 260});
    // Shares the bottom right corner with the right arrow, and their areas overlap. That works
    // because SetNavigationImage shows the arrow on every page but the last and OK on the last
    // alone; a change to that rule needs a new place for one of them.
    Button& ok = UI::CreateButton(root, "OkButton", "OK", {1, 0}, {-230, 260}, {340, 190}, Color::Rgba8(60, 150, 90));
    UI::Rounded(*ok.GetComponent<Image>(), 60);
    if (auto* t = ok.GetGameObject().GetComponentInChildren<Text>()) t->fontStyle = FontStyle::Bold;
    // The listeners hold this reference and test it, so a touch after the game is gone does
    // nothing. They check neither state nor range, since ChangeIndex and EndNavigation do.
    const Ref<Orvik::MiniGames::ImageNavigation> g(game);
    left.onClick.AddConfiguredListener([g] {
        if (g) g->ChangeIndex(-1);
    });
    right.onClick.AddConfiguredListener([g] {
        if (g) g->ChangeIndex(+1);
    });
    ok.onClick.AddConfiguredListener([g] {
        if (g) g->EndNavigation();
    });
    // SetNavigationImage switches these whole objects on and off, so a hidden button cannot be
    // touched either.
    game.LeftButton = left.GetGameObject();
    game.RightButton = right.GetGameObject();
    game.OkButton = ok.GetGameObject();

    // The authored pages, kept when the scene record brings none.
    const Color tints[] = {Color::Rgba8(90, 140, 200), Color::Rgba8(230, 170, 80), Color::Rgba8(120, 190, 120)};
    const char* texts[] = {"Les flèches tournent les pages.", "Chaque image peut avoir son texte, qui défile s'il est long.",
                           "Sur la dernière page, OK termine la visite."};
    // Takes one colour and one text per page, so the bound 3 must match both arrays; another page
    // needs an entry in each and a higher bound.
    for (int i = 0; i < 3; ++i) game.NavigationData.push_back({Orvik::MiniGames::TintedDisc(400, tints[i], i == 1 ? 80 : 0), texts[i]});

    Orvik::MiniGames::TemplateOptions t;
    t.tutorialText = std::string(kTutorialText);
    t.tutorialTextKey = std::string(kTutorialTextKey);
    t.landscape = options.landscape;
    // The game is already wired and filled when the template is built around it. The tutorial
    // popup comes out of this call, so its flag can be set only afterwards.
    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game, t);
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
}

}  // namespace Rovanter::ImageNavigation
