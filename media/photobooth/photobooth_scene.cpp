/*
 * Builds the photo booth's canvas and wires it to its controller. The canvas is split by what a
 * photo may show: the composition holds the wall, camera window, frame, banner and camera message,
 * while the controls, the photo panel and the template stay outside it, where the controller can
 * fade them during a capture. Taking a photo opens the panel; retaking closes it, and saving
 * raises the event that wins the game. Portrait and landscape share the code and differ in sizes,
 * anchors and offsets.
 */
#include <cmath>

#include "engine/render/shapes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/factory.h"
#include "media/photobooth/photobooth_game.h"
#include "minigames/framework/camera_helpers.h"
#include "minigames/framework/drawn_pictures.h"
#include "minigames/framework/popup.h"
#include "minigames/framework/scene_template.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter::Photobooth {
namespace {
using namespace Engine;
using namespace Orvik::MiniGames::Drawn;
using Orvik::Photomaton::PhotomatonController;

constexpr Color kWall = Color::Rgba8(40, 34, 58);
constexpr Color kGold = Color::Rgba8(232, 190, 92);
constexpr Color kCream = Color::Rgba8(252, 244, 224);
// Also paints the lens of the camera icon, so that the lens looks like a hole through to the
// button.
constexpr Color kButton = Color::Rgba8(214, 84, 72);

// The booth's frame: a gilded border with rounded corners and a few stars, clear in the middle
// where the camera shows through.
SpritePtr FramePicture(int w, int h) {
    return Picture(w, h, [w, h](float x, float y) {
        const float cx = x - w / 2.0f, cy = y - h / 2.0f;
        // Shapes are distances to an edge, negative inside, which Cover turns into opacity. The
        // gold fills what lies inside the outer box but outside the inner one, a band from 2 to 46
        // pixels in.
        const float outer = RoundedBox(cx, cy, w / 2.0f - 2, h / 2.0f - 2, 60);
        const float inner = RoundedBox(cx, cy, w / 2.0f - 46, h / 2.0f - 46, 36);
        Color c = Over(Color::Clear(), kGold, Cover(outer) * (1 - Cover(inner)));
        const float groove = std::abs(RoundedBox(cx, cy, w / 2.0f - 24, h / 2.0f - 24, 48)) - 3;
        c = Over(c, Color::Rgba8(160, 118, 40), Cover(groove) * Cover(outer));
        // A star in each corner.
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                // Moves the origin to a point 70 pixels in from both edges of the corner chosen by
                // sx and sy.
                const float px = cx - sx * (w / 2.0f - 70), py = cy - sy * (h / 2.0f - 70);
                const float angle = std::atan2(py, px), radius = std::hypot(px, py);
                // The edge swings with the angle between 50 pixels at the five tips and 18 between
                // them, so the stars reach past the gold into the clear middle.
                const float star = radius - (34 + 16 * std::cos(5 * angle));
                c = Over(c, kCream, Cover(star));
            }
        return c;
    });
}

// A camera drawn in white for the take button.
SpritePtr CameraIcon(int size) {
    return Picture(size, size, [size](float x, float y) {
        const float cx = x - size / 2.0f, cy = y - size / 2.0f;
        const float body = RoundedBox(cx, cy - size * 0.05f, size * 0.36f, size * 0.24f, size * 0.06f);
        const float top = RoundedBox(cx - size * 0.1f, cy + size * 0.23f, size * 0.12f, size * 0.06f, size * 0.03f);
        const float lens = std::hypot(cx, cy - size * 0.05f) - size * 0.14f;
        // The smaller distance joins the two shapes. They overlap by 0.02 of the size, so no gap
        // shows between body and top.
        const float shape = std::min(body, top);
        Color c = Over(Color::Clear(), Color::White(), Cover(shape));
        return Over(c, kButton, Cover(lens) * Cover(shape));
    });
}

Button& Action(GameObject& parent, const char* name, const char* label, Vector2 anchor, Vector2 position, Vector2 size,
               Color colour) {
    return Orvik::Photomaton::RoundedAction(parent, name, label, anchor, position, size, colour, 40, 52);
}
}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    using Orvik::MiniGames::GameState;
    const bool wide = options.landscape;
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", wide ? Canvas::kLandscape : Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
    auto& game = root.AddComponent<PhotomatonController>();
    // The listeners below capture this reference and test it before use, so they do nothing once
    // the game is gone.
    const Ref<PhotomatonController> g(game);
    // During a capture the controller sets the composition's active siblings to alpha 0. A new
    // element belongs in here if the photo should show it, and directly under the root if not.
    GameObject& shot = UI::CreateFill(root, "Composition").GetGameObject();
    game.composition = Ref<GameObject>(&shot);
    UI::AddImage(UI::CreateFill(shot, "Wall"), kWall);

    // The camera window, its mask, the live picture and the frame over it.
    const Vector2 windowSize = wide ? Vector2{1500, 1000} : Vector2{1160, 1400};
    // In landscape the window sits left of centre, away from the buttons on the right edge; in
    // portrait it sits slightly above centre, with the buttons at the bottom.
    const Vector2 windowAt = wide ? Vector2{-140, -40} : Vector2{0, 60};
    RectTransform& window = UI::CreateRect(shot, "CameraWindow", {0.5f, 0.5f}, windowAt, windowSize);
    UI::AddImage(window, Color::Rgba8(18, 16, 26));
    // The live picture is sized to cover the window, so it can be larger than it; the mask cuts
    // off the excess.
    window.GetGameObject().AddComponent<Mask>();
    RawImage& live = UI::CreateRect(window.GetGameObject(), "CameraDisplay").GetGameObject().AddComponent<RawImage>();
    live.raycastTarget = false;
    live.SetEnabled(false);  // shown once the camera's real pictures come
    game.cameraDisplay = live;
    // A sibling of the window rather than its child, so the mask does not cut the 40 units it
    // extends past each side.
    RectTransform& frame = UI::CreateRect(shot, "Frame", {0.5f, 0.5f}, windowAt, windowSize + Vector2{80, 80});
    // Drawn at half size and stretched: in portrait, 620 by 740 pixels fill 1240 by 1480 units.
    // The border's inner edge, 46 pixels in, thus lands 92 units in and covers 52 units of the
    // window.
    UI::AddImage(frame, Color::White(), FramePicture(static_cast<int>(windowSize.x + 80) / 2, static_cast<int>(windowSize.y + 80) / 2))
        .raycastTarget = false;
    // Centred 10 units below the window's bottom edge, so it straddles that edge: in portrait, 60
    // - 700 - 10 gives -650.
    RectTransform& banner = UI::CreateRect(shot, "Banner", {0.5f, 0.5f}, windowAt + Vector2{0, -windowSize.y / 2 - 10}, {760, 110});
    UI::Rounded(UI::AddImage(banner, kGold), 50).raycastTarget = false;
    Text& caption = Orvik::Utility::FollowInterfaceText(UI::AddText(UI::CreateFill(banner.GetGameObject(), "Caption", 8), "", 54,
                                                                    TextAnchor::MiddleCenter, Color::Rgba8(60, 40, 20)),
                                                        "photobooth-caption", "Souvenir de la promenade");
    // A longer caption (an author's, or another language's) shrinks onto the banner's one line.
    caption.bestFit = true;
    caption.wrap = false;
    caption.minSize = 28;

    // Being part of the composition, a message on show also appears in the photo. The controller
    // turns it on and off with the camera's state.
    RectTransform& message = UI::CreateRect(shot, "CameraMessage", {0.5f, 0.5f}, windowAt, windowSize - Vector2{160, 0});
    Text& messageText = UI::AddText(message, "", 58, TextAnchor::MiddleCenter, kCream);
    game.cameraMessage = messageText;
    message.GetGameObject().SetActive(false);

    // The buttons, hidden together while a photo is taken.
    RectTransform& controls = UI::CreateFill(root, "Controls");
    game.interfaceCanvasGroup = controls.GetGameObject().AddComponent<CanvasGroup>();
    const Vector2 takeAt = wide ? Vector2{-230, 0} : Vector2{0, 190};
    const Vector2 takeAnchor = wide ? Vector2{1, 0.5f} : Vector2{0.5f, 0};
    Button& take = UI::CreateButton(controls.GetGameObject(), "Take", "", takeAnchor, takeAt, {250, 250}, kButton);
    take.GetComponent<Image>()->sprite = Shapes::Disc(250);
    Image& icon = UI::AddImage(UI::CreateRect(take.GetGameObject(), "Icon", {0.5f, 0.5f}, {0, 0}, {170, 170}), Color::White(), CameraIcon(170));
    icon.raycastTarget = false;
    // Taps outside PLAY are ignored here; the controller itself refuses a second photo while one
    // is being captured or shown.
    take.onClick.AddConfiguredListener([g] {
        if (g && g->State() == GameState::PLAY) g->OnTakePhoto();
    });
    game.takeButton = take;
    Button& turn = Orvik::Utility::FollowInterfaceText(Action(controls.GetGameObject(), "SwitchCamera", "", takeAnchor, wide ? Vector2{-230, -330} : Vector2{450, 190},
                                                              {380, 130}, Color::Rgba8(72, 96, 150)),
                                                       "photobooth-switch-camera", "Changer de caméra");
    turn.onClick.AddConfiguredListener([g] {
        if (g && g->State() == GameState::PLAY) g->SwitchCamera();
    });
    game.switchButton = turn;

    // The photo on display, with what to do with it.
    RectTransform& shown = UI::CreateFill(root, "PhotoDisplayBackground");
    UI::AddImage(shown, Color{0.06f, 0.05f, 0.1f, 0.94f});
    game.photoDisplayBackground = Ref<GameObject>(&shown.GetGameObject());
    const float photoScale = wide ? 0.56f : 0.62f;
    const Vector2 reference = wide ? Canvas::kLandscape : Canvas::kPortrait;
    // The photo is normally the whole screen read back, so its display keeps the canvas's
    // proportions.
    RectTransform& photoRect = UI::CreateRect(shown.GetGameObject(), "Photo", {0.5f, 0.5f}, {0, wide ? 90.0f : 110.0f},
                                              reference * photoScale);
    // Adds 18 units of cream on each side. It reads the photo's position, so it is created second
    // and the photo must then be moved in front.
    UI::AddImage(UI::CreateRect(shown.GetGameObject(), "PhotoBorder", {0.5f, 0.5f}, photoRect.anchoredPosition,
                                reference * photoScale + Vector2{36, 36}), kCream);
    photoRect.GetGameObject().SetAsLastSibling();  // over its border
    game.photoDisplay = photoRect.GetGameObject().AddComponent<RawImage>();
    const float row = wide ? 150 : 250;
    // Retaking and saving act on the game's progress and need PLAY; sharing leaves that progress
    // alone and is open in any state.
    const Orvik::Photomaton::PictureActions actions = Orvik::Photomaton::BuildPictureActions(
        shown.GetGameObject(), row, {"Retake", "photobooth-retake", "Reprendre", "Save", "photobooth-save", "Enregistrer"}, kCream, 40, 52,
        {[g] {
             if (g && g->State() == GameState::PLAY) g->RetakePhoto();
         },
         [g] {
             if (g) g->OnSharePhoto();
         },
         [g] {
             if (g && g->State() == GameState::PLAY) g->OnSavePhoto();
         }});
    game.retakeButton = *actions.back;
    game.shareButton = *actions.share;
    game.saveButton = *actions.keep;
    game.savedMessage = *actions.savedMessage;
    // Must start inactive: the controller takes an active panel to mean a photo is on show, and
    // would refuse to take one.
    shown.GetGameObject().SetActive(false);

    // Raised at the end of OnSavePhoto, after the saved message is written.
    game.OnPhotoboothEnd.AddConfiguredListener([g] {
        if (g && g->State() == GameState::PLAY) g->WinGame();
    });

    auto parts = Orvik::MiniGames::BuildSceneTemplate(
        root, game, {std::string(Orvik::Photomaton::kTutorialText), std::string(Orvik::Photomaton::kTutorialTextKey), wide});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
    // Lets the controller fade the template together with the buttons, and bring it back with
    // them.
    if (parts.root) game.templateGroup = parts.root->AddComponent<CanvasGroup>();
}

}  // namespace Rovanter::Photobooth
