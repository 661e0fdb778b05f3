/*
 * Builds the scan scene: an AR view with its image tracker, a glowing frame and a badge handed to
 * that tracker, and the controller that ends the game. A sighting is passed to the controller only
 * in the PLAY state, through one check that runs on both the tracker's and the game's events.
 * Winning is a separate step, taken on the controller's OnSceneFinished event. The view is built
 * first because it supplies the layer and the tracker, and is connected only once the scene
 * template exists.
 */
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "media/scan_ar/scan_ar.h"
#include "minigames/framework/ar_controller.h"
#include "minigames/framework/ar_view.h"
#include "minigames/framework/scene_template.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter::ScanAr {
namespace {
using namespace Engine;

// A bright frame around the found picture, its middle clear so that the picture shows through.
TexturePtr FrameTexture() {
    constexpr int kSide = 256, kBorder = 18;
    auto texture = std::make_shared<Texture>(kSide, kSide);
    texture->Fill(Color::Clear());
    const Color glow = Color::Rgba8(255, 196, 61);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Distance in pixels to the nearest side, 0 on the outermost row or column: at x = 5,
            // y = 100 it is 5, so that pixel is solid glow.
            const int edge = std::min(std::min(x, y), std::min(kSide - 1 - x, kSide - 1 - y));
            // Inside the solid border a ten pixel halo fades inwards, from opacity 0.35 at
            // distance 18 to 0.08 at 27. From 28 on the pixel keeps the clear fill.
            if (edge < kBorder) texture->SetPixel(x, y, glow);
            else if (edge < kBorder + 10) texture->SetPixel(x, y, Color{glow.r, glow.g, glow.b, 0.35f - 0.03f * static_cast<float>(edge - kBorder)});
        }
    return texture;
}

}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    GameObject& root = canvas.GetGameObject();
    Orvik::AR::ArView view = Orvik::AR::BuildArView(root, "");
    Orvik::Utility::FollowInterfaceText(*view.hintText, "scan-ar-hint", "Cherchez l'image et visez-la avec la caméra");
    GameObject& layer = *view.targetLayer.Get();

    RectTransform& frameRect = UI::CreateFill(layer, "Found");
    WarpedImage& frame = frameRect.GetGameObject().AddComponent<WarpedImage>();
    frame.texture = FrameTexture();
    frame.raycastTarget = false;
    // Frame and badge both start inactive, since nothing has been found yet; the tracker receives
    // them below in ObjectToActivate.
    frameRect.GetGameObject().SetActive(false);
    RectTransform& badgeRect = UI::CreateRect(layer, "Badge", {0.5f, 0.5f}, {0, 0}, {520, 150});
    UI::Rounded(UI::AddImage(badgeRect, Color::Rgba8(42, 157, 143)), 75).raycastTarget = false;
    Text& badgeText = Orvik::Utility::FollowInterfaceText(UI::AddText(UI::CreateFill(badgeRect.GetGameObject(), "Text"), "", 72, TextAnchor::MiddleCenter, Color::White()),
                                                          "scan-ar-found", "Trouvée !");
    badgeText.fontStyle = FontStyle::Bold;
    badgeText.raycastTarget = false;
    badgeRect.GetGameObject().SetActive(false);

    Orvik::AR::MyImageTracker& tracker = *view.tracker.Get();
    tracker.ObjectToActivate = {frameRect.GetGameObject(), badgeRect.GetGameObject()};
    tracker.onTarget = {frame};
    tracker.standing = {badgeRect};
    tracker.footing = {0.5f, 1.0f};
    tracker.standingHeight = 0.25f;
    tracker.minimumScale = 0.7f;
    tracker.maximumScale = 1.0f;

    auto& game = root.AddComponent<Orvik::MiniGames::ARController>();
    // The listeners hold Refs and test them before use, so an event that arrives after either
    // object is gone does nothing.
    const Ref<Orvik::MiniGames::ARController> g(game);
    const Ref<Orvik::AR::MyImageTracker> t(tracker);
    // Found while the tutorial still shows: the scan ends as soon as the game starts.
    auto finishIfSeen = [g, t] {
        if (g && t && t->IsTracked() && g->State() == Orvik::MiniGames::GameState::PLAY) g->OnInteractionFinished();
    };
    // Tracking and PLAY can come in either order, so both events run the same check and whichever
    // comes second passes it.
    tracker.OnTargetFound.AddConfiguredListener(finishIfSeen);
    game.OnStateChanged.AddConfiguredListener(finishIfSeen);
    game.OnSceneFinished.AddConfiguredListener([g] {
        if (g && g->State() == Orvik::MiniGames::GameState::PLAY) g->WinGame();
    });

    auto tmpl = Orvik::MiniGames::BuildSceneTemplate(root, game, {std::string(kTutorialText), std::string(kTutorialTextKey), options.landscape});
    Orvik::AR::ConnectArView(view, tmpl);
    // Searching takes as long as it takes outdoors: no clock.
    tmpl.popups->tutoPopup->mustBeDisplayedOnAwake = true;
    tmpl.timer->delay = 0;
}

}  // namespace Rovanter::ScanAr
