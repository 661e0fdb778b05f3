#include "minigames/framework/ar_view.h"

#include <cmath>

#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/framework/drawn_pictures.h"
#include "narrative/localisation/interface_label.h"

namespace Orvik::AR {
namespace {
using namespace Engine;

constexpr Color kPanel = Color::Rgba8(20, 28, 36, 215);
constexpr Color kCream = Color::Rgba8(255, 250, 238);
constexpr Color kInk = Color::Rgba8(33, 33, 41);
constexpr Color kAccent = Color::Rgba8(214, 104, 30);
constexpr Color kFinder = Color::Rgba8(255, 255, 255, 230);

// Four corner brackets around the middle of the screen: where to hold the picture.
void Viewfinder(GameObject& parent) {
    RectTransform& frame = UI::CreateRect(parent, "Viewfinder", {0.5f, 0.5f}, {0, 60}, {1000, 760});
    // hx and hy are half the frame's 1000 x 760, so the two sizes must be changed together.
    const float hx = 500, hy = 380, arm = 150, thick = 16;
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            // Each bar is moved inwards by half its size so that its outer edges meet the corner.
            // For sx = sy = 1 the corner is (500, 380): the Across bar is centred at (425, 372)
            // and spans x 350 to 500, the Down bar at (492, 305) and spans y 230 to 380.
            const Vector2 corner{sx * hx, sy * hy};
            UI::AddImage(UI::CreateRect(frame.GetGameObject(), "Across", {0.5f, 0.5f}, corner + Vector2{-sx * arm / 2, -sy * thick / 2}, {arm, thick}), kFinder);
            UI::AddImage(UI::CreateRect(frame.GetGameObject(), "Down", {0.5f, 0.5f}, corner + Vector2{-sx * thick / 2, -sy * arm / 2}, {thick, arm}), kFinder);
        }
    // The brackets are only drawn; as raycast targets they would catch touches meant for what lies
    // under them.
    for (auto& child : frame.GetGameObject().Children())
        if (auto* g = child->GetComponent<Image>()) g->raycastTarget = false;
}

Text& Caption(RectTransform& rect, const std::string& words, int size, Color colour) {
    Text& text = UI::AddText(rect, words, size, TextAnchor::MiddleCenter, colour);
    text.bestFit = true;
    // Multiplied before dividing, since 2 / 3 alone is 0 in integers: size 60 may shrink to 40,
    // and 46 to 30.
    text.minSize = size * 2 / 3;
    text.raycastTarget = false;
    return text;
}

}  // namespace

ArView BuildArView(GameObject& root, const std::string& hint) {
    ArView view;
    RectTransform& cameraRect = UI::CreateFill(root, "ArCamera");
    RawImage& camera = cameraRect.GetGameObject().AddComponent<RawImage>();
    camera.color = Color::Rgba8(44, 52, 60);
    camera.raycastTarget = false;
    view.camera = camera;

    RectTransform& previewRect = UI::CreateFill(cameraRect.GetGameObject(), "PreviewPicture");
    WarpedImage& preview = previewRect.GetGameObject().AddComponent<WarpedImage>();
    preview.raycastTarget = false;
    previewRect.GetGameObject().SetActive(false);

    // A child of the camera picture, because target corners are reported in that object's local
    // space; under another parent the content would need converting.
    RectTransform& layer = UI::CreateFill(cameraRect.GetGameObject(), "Target");
    view.targetLayer = layer.GetGameObject();

    RectTransform& hintRoot = UI::CreateFill(root, "Hint");
    Viewfinder(hintRoot.GetGameObject());
    RectTransform& hintPanel = UI::CreateRect(hintRoot.GetGameObject(), "Panel", {0.5f, 0}, {0, 330}, {1300, 190});
    UI::Rounded(UI::AddImage(hintPanel, kPanel), 48).raycastTarget = false;
    RectTransform& hintTextRect = UI::CreateFill(hintPanel.GetGameObject(), "Text", 24);
    view.hintText = Caption(hintTextRect, hint, 60, kCream);
    hintRoot.GetGameObject().SetActive(false);

    // Takes the same place as the hint's panel, 330 from the bottom edge, so the two would overlap
    // if shown together.
    RectTransform& banner = UI::CreateRect(root, "PreviewBanner", {0.5f, 0}, {0, 330}, {1300, 170});
    UI::Rounded(UI::AddImage(banner, kPanel), 40).raycastTarget = false;
    Orvik::Utility::FollowInterfaceText(Caption(UI::CreateFill(banner.GetGameObject(), "Text", 24), "", 46, kCream), "ar-preview",
                                        "Aperçu sans caméra : le contenu est montré sur l'image à viser.");
    banner.GetGameObject().SetActive(false);

    RectTransform& failure = UI::CreateRect(root, "CameraFailure", {0.5f, 0.5f}, {0, 0}, {1300, 700});
    // Unlike the hint and the banner, this panel's image keeps its default raycastTarget.
    UI::Rounded(UI::AddImage(failure, kCream), 56);
    // Left empty for the session to fill with the failure's words. The text covers 50 to 390 below
    // the panel's top and the button 490 to 650 of the 700, so a taller text has 100 to spare.
    Text& failureText = Caption(UI::CreateRect(failure.GetGameObject(), "Text", {0.5f, 1}, {0, -220}, {1160, 340}), "", 62, kInk);
    Button& pass = Orvik::Utility::FollowInterfaceText(UI::CreateButton(failure.GetGameObject(), "Pass", "", {0.5f, 0}, {0, 130}, {640, 160}, kAccent), "ar-pass",
                                                       "Passer l'étape");
    UI::Rounded(*pass.GetComponent<Image>(), 40);
    failure.GetGameObject().SetActive(false);
    view.failurePass = pass;

    // Its fields set before it is enabled: a scene built into a running world starts it at once.
    auto& session = cameraRect.GetGameObject().AddComponentWith<ArSession>([&](ArSession& s) {
        s.cameraImage = camera;
        s.previewPicture = preview;
        s.standInPicture = DrawnTargetPicture();
        s.hint = hintRoot.GetGameObject();
        s.previewBanner = banner.GetGameObject();
        s.failurePanel = failure.GetGameObject();
        s.failureText = failureText;
    });
    view.session = session;

    // Added after the session because it refers to it; the reference is set in the initialiser so
    // that the tracker already has it when it is enabled.
    auto& tracker = layer.GetGameObject().AddComponentWith<MyImageTracker>([&](MyImageTracker& t) { t.session = session; });
    view.tracker = tracker;
    return view;
}

void ConnectArView(const ArView& view, const Orvik::MiniGames::SceneTemplate& tmpl) {
    // The popup reference is copied now, so tmpl must already hold its pass popup when this is
    // called; a later change there is not seen. With no popup, a press does nothing.
    if (Button* pass = view.failurePass.Get())
        pass->onClick.AddConfiguredListener([p = tmpl.controls.passPopup] {
            if (p) p->DisplayPopup();
        });
}

TexturePtr DrawnTargetPicture() {
    using Orvik::MiniGames::Drawn::Cover;
    using Orvik::MiniGames::Drawn::Over;
    using Orvik::MiniGames::Drawn::RoundedBox;
    const int w = 480, h = 360;
    // Called with pixel coordinates, and paints from back to front. The frame is the ring between
    // 10 and 24 pixels from the edge, 14 wide.
    SpritePtr sprite = Orvik::MiniGames::Drawn::Picture(w, h, [=](float x, float y) {
        Color c = Color::Rgba8(250, 244, 228);
        // A dark frame: inside the outer box, outside the inner one.
        c = Over(c, Color::Rgba8(38, 70, 83), Cover(RoundedBox(x - w / 2.0f, y - h / 2.0f, w / 2.0f - 10, h / 2.0f - 10, 24)) *
                                                      (1 - Cover(RoundedBox(x - w / 2.0f, y - h / 2.0f, w / 2.0f - 24, h / 2.0f - 24, 16))));
        // The value given to Cover is negative inside a shape and positive outside: at (150, 150)
        // it is -70, on the circle's rim 0.
        c = Over(c, Color::Rgba8(231, 111, 81), Cover(std::hypot(x - 150, y - 150) - 70));
        c = Over(c, Color::Rgba8(42, 157, 143), Cover(RoundedBox(x - 330, y - 150, 70, 70, 10)));
        // The sum of both distances makes a diamond, with its tips at x 180 and 300 and at y 210
        // and 330, just inside the frame's inner edge at 336.
        c = Over(c, Color::Rgba8(233, 196, 106), Cover(std::fabs(x - 240) + std::fabs(y - 270) - 60));
        return c;
    });
    return sprite ? sprite->texture : nullptr;
}

}  // namespace Orvik::AR
