// Screen orientation and canvas scaling. A scene fixes the phone's orientation when it is
// created and scales its overlay canvas and the shared top menu canvas from the reference
// resolution of that orientation (1536 x 2048 portrait, 2048 x 1536 landscape). The top menu
// can be turned to portrait for a moment (a menu laid out upright) and restored to the scene's
// orientation afterwards.
//
// The scenario flow gives a scene its orientation from its type with OrientSceneOfType, right
// after the scene is built or loaded.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"

namespace Rovanter {

// Scene types whose name ends in "_Landscape" are played sideways; every other one upright.
Engine::ScreenOrientation OrientationForSceneType(std::string_view sceneType);

// The component on the top menu canvas: follows the scene's orientation and can switch to
// portrait and back.
class OrientationCheck : public Engine::Cloneable<OrientationCheck> {
public:
    Engine::Ref<Engine::Canvas> canvasScaler;
    Engine::ScreenOrientation SceneScreenOrientation = Engine::ScreenOrientation::Portrait;
    float LandscapeMatchValue = 1;

    void Init();
    // Switches the screen and the top menu to portrait; nothing in a portrait scene.
    void CheckOrientation();
    // Back to the scene's orientation.
    void RestoreOrientation();
};

// On a scene: sets the screen orientation and the canvas scaling when it is created.
class OrientationController : public Engine::Cloneable<OrientationController> {
public:
    Engine::Ref<Engine::Canvas> CanvasOverlay;
    Engine::Ref<OrientationCheck> CanvasTopMenu;
    float LandscapeMatchValue = 1;
    Engine::ScreenOrientation SceneScreenOrientation = Engine::ScreenOrientation::Portrait;

    void SetScreen();

protected:
    void OnCreate() override { SetScreen(); }
};

// Keeps its rectangle's width at `aspectRatio` times its height, every frame before layout.
class AspectRatioFitter : public Engine::Cloneable<AspectRatioFitter> {
public:
    enum class AspectMode { HeightControlsWidth };
    AspectMode aspectMode = AspectMode::HeightControlsWidth;
    float aspectRatio = 1;

protected:
    void OnLateUpdate() override;
};

// Keeps an image's rectangle in the screen's proportions: its width follows its height.
class ImageFitScreenRatio : public Engine::Cloneable<ImageFitScreenRatio> {
protected:
    void OnCreate() override;
};

// Gives `overlay`'s scene the orientation: an OrientationController on the canvas's object,
// which sets the screen and the scaling at once (the object is live) or when the scene is built.
// The top menu's orientation component follows when there is one.
OrientationController& OrientScene(Engine::Canvas& overlay, Engine::ScreenOrientation orientation,
                                   OrientationCheck* topMenu = nullptr);

// What the scenario flow calls once a scene of `sceneType` is built or loaded: its first root
// canvas (the overlay) gets the type's orientation. None when the scene has no canvas; the
// screen still turns to the type's orientation.
OrientationController* OrientSceneOfType(Engine::Scene& scene, std::string_view sceneType, OrientationCheck* topMenu = nullptr);

}  // namespace Rovanter

namespace Orvik::Utility {

// Sets the screen orientation when it is created.
class OrientationModifier : public Engine::Cloneable<OrientationModifier> {
public:
    explicit OrientationModifier(Engine::ScreenOrientation o = Engine::ScreenOrientation::Portrait) : orientation(o) {}

private:
    Engine::ScreenOrientation orientation;

protected:
    void OnCreate() override;
};

}  // namespace Orvik::Utility
