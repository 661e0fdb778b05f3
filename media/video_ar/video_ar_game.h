// A video that plays on a printed picture: while the camera sees the picture the clip plays on
// it in perspective, losing the picture pauses it, finding it again plays on from there. When the
// clip ends the game logs "Video ended" and shows its continue button, which wins the scene.
#pragma once

#include <string>
#include <string_view>

#include "content/asset.h"
#include "content/scene.h"
#include "engine/media/video_player.h"
#include "engine/ui/warped_image.h"
#include "engine/ui/widgets.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Orvik::MiniGames {

class VideoAR : public Engine::Cloneable<VideoAR, MiniGame> {
public:
    std::string m_metadata;  // not read by the program
    Rovanter::Scene m_scene;
    Engine::Ref<Engine::VideoPlayer> videoPlayer;
    Engine::Ref<Engine::GameObject> buttonContinue;
    // Where the clip is shown (laid on the target by the scene's target handler).
    Engine::Ref<Engine::WarpedImage> screen;

    // Keeps the scene, and plays the clip of the "Video" asset found for it.
    void InitializeVideoAR(const Rovanter::Scene& scene, const Rovanter::Asset& video);
    void EndReached(Engine::VideoPlayer& vp);
    // The target came into view: the clip plays on (a scene without a clip has nothing to
    // watch and offers the way on at once).
    void TargetFound();

protected:
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    Engine::ListenerId ended_ = 0;
};

}  // namespace Orvik::MiniGames

namespace Rovanter::VideoAr {

inline constexpr std::string_view kSceneType = "VideoAR";
inline constexpr std::string_view kTutorialText =
    "Visez l'image avec la caméra : une vidéo y prend vie. Regardez-la jusqu'au bout, puis touchez « Continuer ».";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-videoar";

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::VideoAr
