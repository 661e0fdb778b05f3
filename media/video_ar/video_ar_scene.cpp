/*
 * Builds the scene in which a clip plays on a picture the camera sees. One object carries both the
 * warped screen and the video player, and the tracker is given it to activate. From there control
 * passes by events: a found target calls the game's TargetFound, and the continue button wins the
 * scene. The game reaches player, screen and button through the references set here.
 */
#include "engine/ui/factory.h"
#include "media/video_ar/video_ar_game.h"
#include "minigames/framework/ar_view.h"
#include "minigames/framework/scene_template.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter::VideoAr {

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    using namespace Engine;
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    GameObject& root = canvas.GetGameObject();
    Orvik::AR::ArView view = Orvik::AR::BuildArView(root, "");
    Orvik::Utility::FollowInterfaceText(*view.hintText, "video-ar-hint", "Visez l'image avec la caméra pour voir la vidéo");

    RectTransform& screenRect = UI::CreateFill(*view.targetLayer.Get(), "Screen");
    WarpedImage& screen = screenRect.GetGameObject().AddComponent<WarpedImage>();
    screen.raycastTarget = false;
    screen.subdivisions = 12;
    VideoPlayer& player = screenRect.GetGameObject().AddComponent<VideoPlayer>();
    player.playOnAwake = false;  // played by the game once the target is seen
    player.isLooping = false;
    // Has to start inactive: InitializeVideoAR takes an active screen to mean that the picture is
    // already in sight, and would start the clip at once.
    screenRect.GetGameObject().SetActive(false);

    // A record without a picture to look for still shows its clip, in the camera's middle.
    view.session->contentWithoutTarget = true;
    Orvik::AR::MyImageTracker& tracker = *view.tracker.Get();
    tracker.ObjectToActivate = {screenRect.GetGameObject()};
    tracker.onTarget = {screen};

    auto& game = root.AddComponent<Orvik::MiniGames::VideoAR>();
    // Needed before the game starts, because its OnStart registers the end-of-clip listener on
    // this player.
    game.videoPlayer = player;
    game.screen = screen;
    // Above the hint and the preview banner, which share the bottom of the screen.
    Button& next = Orvik::Utility::FollowInterfaceText(UI::CreateButton(root, "Continue", "", {0.5f, 0}, {0, 560}, {640, 170}, Color::Rgba8(214, 104, 30)), "video-ar-continue",
                                                      "Continuer  ›");
    UI::Rounded(*next.GetComponent<Image>(), 44);
    // Hidden until the game shows it, when the clip ends or when a found target has no clip to
    // play.
    next.GetGameObject().SetActive(false);
    game.buttonContinue = next.GetGameObject();
    tracker.OnTargetFound.AddConfiguredListener([g = Ref<Orvik::MiniGames::VideoAR>(game)] {
        if (g) g->TargetFound();
    });
    // A touch outside the PLAY state is ignored, so the scene cannot be won from here before the
    // game runs or after it is over.
    next.onClick.AddConfiguredListener([g = Ref<Orvik::MiniGames::VideoAR>(game)] {
        if (g && g->State() == Orvik::MiniGames::GameState::PLAY) g->WinGame();
    });

    auto tmpl = Orvik::MiniGames::BuildSceneTemplate(root, game, {std::string(kTutorialText), std::string(kTutorialTextKey), options.landscape});
    Orvik::AR::ConnectArView(view, tmpl);
    tmpl.popups->tutoPopup->mustBeDisplayedOnAwake = true;
    tmpl.timer->delay = 0;
}

}  // namespace Rovanter::VideoAr
