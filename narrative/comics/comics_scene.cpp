/*
 * Builds the comic's scene in code: the page area with its hidden template, the caption banner,
 * the turn buttons, the page number field and the shared scene template. The widgets call the
 * ComicController through listeners, and the controller drives them back through the references
 * stored in it and its two end events. No pages are made here; Configure has them copied from the
 * template later.
 */
#include "engine/ui/factory.h"
#include "minigames/framework/scene_template.h"
#include "narrative/localisation/interface_label.h"
#include "narrative/comics/comic_controller.h"
#include "ui/typewriter_text.h"
#include "ui/ui_zoom_image.h"

namespace Rovanter::Comics {
namespace {
using namespace Engine;

constexpr Color kBackdrop = Color::Rgba8(27, 29, 37);
constexpr Color kPaper = Color::Rgba8(255, 251, 240);
constexpr Color kInk = Color::Rgba8(33, 33, 41);
constexpr Color kTurn = Color::Rgba8(72, 92, 112);
constexpr Color kFinish = Color::Rgba8(46, 139, 87);
constexpr int kCaptionSize = 52;

// The page every comic page is copied from: the picture fills a scroll view that a pinch or the
// wheel zooms, and a drag moves about once it is larger than the view.
GameObject& BuildPageTemplate(GameObject& root) {
    RectTransform& page = UI::CreateFill(root, "PageTemplate");
    UI::AddImage(page, Color::Rgba8(14, 15, 20));
    GameObject& object = page.GetGameObject();
    // On the page's root, so that one alpha fades the picture and its frame together.
    auto& fade = object.AddComponent<CanvasGroup>();
    RectTransform& viewport = UI::CreateFill(object, "Viewport", 10);
    UI::AddImage(viewport, Color::White());
    // The mask takes its shape from the viewport's image, whose white is not drawn; the zoomed
    // picture is cut at the viewport's edges.
    viewport.GetGameObject().AddComponentWith<Mask>([](Mask& m) { m.showMaskGraphic = false; });
    RectTransform& pictureRect = UI::CreateFill(viewport.GetGameObject(), "Picture");
    // The same grey that SetPageContent gives a page without a sprite.
    Image& picture = UI::AddImage(pictureRect, Color::Rgba8(70, 70, 78));
    picture.preserveAspect = true;
    pictureRect.GetGameObject().AddComponent<Orvik::Utility::UIZoomImage>();
    auto& scroll = object.AddComponentWith<ScrollRect>([&](ScrollRect& s) {
        s.content = pictureRect;
        s.viewport = viewport;
        // Clamped keeps a dragged picture from being pulled past the edges of the view.
        s.movementType = ScrollRect::MovementType::Clamped;
        s.inertia = true;
    });
    auto& helper = object.AddComponentWith<ScrollViewHelper>([&](ScrollViewHelper& h) { h.scrollView = scroll; });
    RectTransform& textRect = UI::CreateRect(object, "PageText", {0.5f, 0}, {0, 40}, {1200, 60});
    Text& pageText = UI::AddText(textRect, "", 36, TextAnchor::MiddleCenter, Color::White());
    object.AddComponentWith<Orvik::MiniGames::ComicPage>([&](Orvik::MiniGames::ComicPage& p) {
        // Both references name the same image: SetPageContent puts the sprite in comicImage, and
        // OnEnable resets the scale of pageImage.
        p.comicImage = picture;
        p.pageImage = picture;
        p.comicText = pageText;
        p.pageScrollViewHelper = helper;
        p.fade = fade;
    });
    // The template itself is never a page; SetPagesContent activates each copy.
    object.SetActive(false);
    return object;
}

// A turn button at the left (side 0) or right (side 1) edge: phones are narrower than the
// reference canvas, so the row keeps to the edges rather than to fixed offsets from the centre.
Button& TurnButton(GameObject& root, std::string name, std::string label, float side, Color color) {
    // The side serves as the horizontal anchor, and the offset points inward from it: +240 from
    // the left edge, -240 from the right.
    Button& b = UI::CreateButton(root, std::move(name), std::move(label), {side, 0}, {side == 0 ? 240.0f : -240.0f, 160}, {420, 150},
                                 color);
    UI::Rounded(*b.GetComponent<Image>(), 40);
    return b;
}

}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    using namespace Engine;
    // The solver looks up "Canvas/Pages" and "Canvas/Finish" by path, so renaming these objects
    // breaks it.
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Backdrop"), kBackdrop);
    RectTransform& pages = UI::CreateFill(root, "Pages");
    // Leaves 32 units at each side, 640 below for the banner and the button row, and 204 above.
    pages.SetOffsets({32, 640}, {-32, -204});
    auto& game = root.AddComponent<Orvik::MiniGames::ComicController>();
    game.pagesContainer = pages;
    game.pageTemplate = BuildPageTemplate(root);

    // The caption under the page, on paper, scrolled when it is longer than the banner.
    RectTransform& banner = UI::CreateRect(root, "Banner", {0.5f, 0}, {0, 460}, {-64, 300});
    // Anchored across the whole width, the banner reads its -64 as 64 units less than the parent,
    // which matches the 32 at each side of the pages.
    banner.anchorMin = {0, 0};
    banner.anchorMax = {1, 0};
    UI::Rounded(UI::AddImage(banner, kPaper), 36);
    ScrollRect& captionScroll = UI::CreateScrollView(banner.GetGameObject(), "CaptionScroll", {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Created with no size, the scroll view takes the banner's size here and is then inset by 20
    // on each side.
    captionScroll.GetComponent<RectTransform>()->Stretch();
    captionScroll.GetComponent<RectTransform>()->SetOffsets({20, 20}, {-20, -20});
    // The scroll view and its viewport have images of their own, coloured like the banner so that
    // they do not show against it.
    captionScroll.GetComponent<Image>()->color = kPaper;
    captionScroll.viewport->GetComponent<Image>()->color = kPaper;
    // The layout sets the caption's height from its text, so a long caption outgrows the 80 units
    // given below and can be scrolled.
    captionScroll.content->GetComponent<VerticalLayoutGroup>()->childControlHeight = true;
    captionScroll.content->GetComponent<VerticalLayoutGroup>()->padding = {24, 24, 16, 16};
    RectTransform& captionRect = UI::CreateRect(captionScroll.content->GetGameObject(), "Caption", {0.5f, 1}, {0, 0}, {1200, 80});
    Text& caption = UI::AddText(captionRect, "", kCaptionSize, TextAnchor::UpperLeft, kInk);
    caption.lineSpacing = 1.12f;
    AddTypewriter(caption, 60);
    game.textBanner = caption;
    // ShowCaption uses this helper to bring each new caption back to its first line.
    game.textScrollViewHelper = banner.GetGameObject().AddComponentWith<ScrollViewHelper>(
        [&](ScrollViewHelper& h) { h.scrollView = captionScroll; });

    // The listeners hold a Ref by value and test it, because they outlive this function and may
    // outlive the controller.
    const Ref<Orvik::MiniGames::ComicController> g(game);
    Button& previous = Orvik::Utility::FollowInterfaceText(TurnButton(root, "PreviousPage", "", 0, kTurn), "comic-previous", "‹  Retour");
    previous.onClick.AddConfiguredListener([g] {
        if (g) g->ChangePage(false);
    });
    Button& next = Orvik::Utility::FollowInterfaceText(TurnButton(root, "NextPage", "", 1, kTurn), "comic-next", "Suivant  ›");
    next.onClick.AddConfiguredListener([g] {
        if (g) g->ChangePage(true);
    });
    // Finish sits exactly where Next does. Only one should be visible: on the last page
    // ArriveOnPage hides Next, and the event below shows Finish.
    Button& finish = Orvik::Utility::FollowInterfaceText(TurnButton(root, "Finish", "", 1, kFinish), "comic-finish", "Terminer  ✓");
    finish.onClick.AddConfiguredListener([g] {
        // The same call as Next: from the last page it steps past the end, which fires the win
        // event.
        if (g) g->ChangePage(true);
    });
    finish.GetGameObject().SetActive(false);
    // Both listeners must be in place before InitGameBase runs, since it invokes onEndLeftEvent
    // and, for a comic of one page or none, onEndReachedEvent.
    game.onEndReachedEvent.AddConfiguredListener([f = Ref<GameObject>(finish.GetGameObject())] {
        if (f) f->SetActive(true);
    });
    game.onEndLeftEvent.AddConfiguredListener([f = Ref<GameObject>(finish.GetGameObject())] {
        if (f) f->SetActive(false);
    });
    game.previousPageButton = previous.GetGameObject();
    game.nextPageButton = next.GetGameObject();

    // The page number: typed to jump, shown at every turn.
    RectTransform& navigation = UI::CreateRect(root, "PageNumber", {0.5f, 0}, {0, 160}, {420, 160});
    GameObject& nav = navigation.GetGameObject();
    RectTransform& fieldRect = UI::CreateRect(nav, "Field", {0.5f, 0.5f}, {-60, 0}, {170, 130});
    Image& fieldBack = UI::AddImage(fieldRect, kPaper);
    UI::Rounded(fieldBack, 24);
    Text& fieldText = UI::AddText(UI::CreateFill(fieldRect.GetGameObject(), "Text", 8), "1", 64, TextAnchor::MiddleCenter, kInk);
    auto& field = fieldRect.GetGameObject().AddComponentWith<InputField>([&](InputField& f) {
        f.textComponent = fieldText;
        f.targetGraphic = fieldBack;
        f.contentType = InputField::ContentType::IntegerNumber;
        // Four characters allow page numbers up to 9999.
        f.characterLimit = 4;
    });
    // The string passed in is ignored: the controller reads the field itself, and rewrites it with
    // the current page when the entry is not a number.
    field.onEndEdit.AddConfiguredListener([g, f = Ref<InputField>(field)](std::string) {
        if (g && f) g->ChangePageFromUserInput(*f);
    });
    Text& count = UI::AddText(UI::CreateRect(nav, "Count", {0.5f, 0.5f}, {100, 0}, {150, 130}), "/ 1", 56,
                              TextAnchor::MiddleLeft, Color::Rgba8(230, 226, 214));
    game.pageNumberField = field;
    game.pageCountLabel = count;
    // SetPagesContent shows or hides the field and the count together through this parent.
    game.navigationButton = nav;

    auto tmpl = Orvik::MiniGames::BuildSceneTemplate(root, game,
                                                     {std::string(kTutorialText), std::string(kTutorialTextKey), options.landscape});
    // A comic is read at the reader's pace: no timer, and no tutorial before the first page.
    tmpl.popups->tutoPopup->mustBeDisplayedOnAwake = false;
    tmpl.timer->delay = 0;
    // Set because the tutorial no longer opens by itself ahead of the first page.
    game.autoStart = true;
}

}  // namespace Rovanter::Comics
