/*
 * Sets the screen orientation and the matching canvas scaling for a scene, and lets the top menu
 * turn to portrait and back. OrientSceneOfType derives the orientation from the type name and
 * hands it to OrientScene, which adds an OrientationController whose SetScreen runs on creation.
 * SetScreen scales the canvases and copies the orientation to the top menu's OrientationCheck,
 * which relies on that copy when it switches and restores. Two small components handle aspect
 * ratios, and another only sets an orientation.
 */
#include "ui/orientation_controller.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace Rovanter {
namespace {
using Engine::Canvas;
using Engine::ScreenOrientation;

constexpr std::string_view kLandscapeSuffix = "_Landscape";
constexpr float kMatchWidth = 0;
constexpr float kMatchHeight = 1;

void SetScreenOrientation(const Engine::Component& c, ScreenOrientation o) { c.GetWorld().screen.SetOrientation(o); }

void Scale(Canvas& canvas, Engine::Vector2 reference, float match) {
    canvas.referenceResolution = reference;
    canvas.matchWidthOrHeight = match;
}
}  // namespace

ScreenOrientation OrientationForSceneType(std::string_view sceneType) {
    // A name such as Cave_Landscape has 14 characters, so the last 10 start at 4 and match. The
    // size test comes first because the unsigned subtraction would wrap for a shorter name.
    const bool landscape = sceneType.size() >= kLandscapeSuffix.size() && sceneType.substr(sceneType.size() - kLandscapeSuffix.size()) == kLandscapeSuffix;
    return landscape ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
}

void OrientationController::SetScreen() {
    const bool portrait = SceneScreenOrientation == ScreenOrientation::Portrait;
    if (Canvas* overlay = CanvasOverlay.Get())
        Scale(*overlay, portrait ? Canvas::kPortrait : Canvas::kLandscape, portrait ? kMatchWidth : kMatchHeight);
    OrientationCheck* topMenu = CanvasTopMenu.Get();
    if (topMenu == nullptr) {
        SetScreenOrientation(*this, SceneScreenOrientation);
        return;
    }
    if (Canvas* menu = topMenu->canvasScaler.Get()) {
        Scale(*menu, portrait ? Canvas::kPortrait : Canvas::kLandscape, portrait ? kMatchWidth : kMatchHeight);
    }
    // Init reads the match value and the orientation, so both are stored before it runs.
    if (!portrait) topMenu->LandscapeMatchValue = kMatchHeight;
    topMenu->SceneScreenOrientation = SceneScreenOrientation;
    topMenu->Init();
    SetScreenOrientation(*this, SceneScreenOrientation);
}

void OrientationCheck::Init() {
    Canvas* scaler = canvasScaler.Get();
    if (scaler == nullptr) {
        Engine::Log::Error("CanvasScaler not set in inspector");
        return;
    }
    if (SceneScreenOrientation != ScreenOrientation::Portrait) scaler->matchWidthOrHeight = LandscapeMatchValue;
}

void OrientationCheck::CheckOrientation() {
    if (SceneScreenOrientation == ScreenOrientation::Portrait) return;
    if (Canvas* scaler = canvasScaler.Get()) scaler->referenceResolution = Canvas::kPortrait;
    SetScreenOrientation(*this, ScreenOrientation::Portrait);
    if (Canvas* scaler = canvasScaler.Get()) scaler->matchWidthOrHeight = kMatchWidth;
}

void OrientationCheck::RestoreOrientation() {
    SetScreenOrientation(*this, SceneScreenOrientation);
    // CheckOrientation leaves the canvas alone in a portrait scene, so there is no scaling to put
    // back.
    if (SceneScreenOrientation == ScreenOrientation::Portrait) return;
    if (Canvas* scaler = canvasScaler.Get()) Scale(*scaler, Canvas::kLandscape, LandscapeMatchValue);
}

void AspectRatioFitter::OnLateUpdate() {
    auto* rt = GetComponent<Engine::RectTransform>();
    if (rt == nullptr || aspectRatio <= 0) return;
    const float width = rt->rect().height * aspectRatio;
    // The tolerance avoids a resize for rounding differences: with height 200 and ratio 1.5 the
    // target is 300, and a width of 299.995 is left as it is.
    if (std::abs(rt->rect().width - width) > 0.01f) rt->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, width);
}

void ImageFitScreenRatio::OnCreate() {
    const Engine::Screen& screen = GetWorld().screen;
    auto& fitter = GetGameObject().AddComponent<AspectRatioFitter>();
    fitter.aspectMode = AspectRatioFitter::AspectMode::HeightControlsWidth;
    // Read once, at creation: 1920 by 1080 gives about 1.78. A zero height falls back to 1 instead
    // of dividing by zero.
    fitter.aspectRatio = screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1;
}

OrientationController& OrientScene(Canvas& overlay, ScreenOrientation orientation, OrientationCheck* topMenu) {
    // The fields are filled in the callback because on a live object OnCreate runs SetScreen at
    // once and needs them.
    return overlay.GetGameObject().AddComponentWith<OrientationController>([&](OrientationController& c) {
        c.CanvasOverlay = overlay;
        c.CanvasTopMenu = topMenu;
        c.SceneScreenOrientation = orientation;
    });
}

OrientationController* OrientSceneOfType(Engine::Scene& scene, std::string_view sceneType, OrientationCheck* topMenu) {
    const ScreenOrientation orientation = OrientationForSceneType(sceneType);
    // Only the root objects themselves are searched, in order, and the first canvas found wins.
    for (const auto& root : scene.Roots())
        if (auto* canvas = root->GetComponent<Canvas>()) return &OrientScene(*canvas, orientation, topMenu);
    scene.GetWorld().screen.SetOrientation(orientation);
    return nullptr;
}

}  // namespace Rovanter

namespace Orvik::Utility {

void OrientationModifier::OnCreate() { GetWorld().screen.SetOrientation(orientation); }

}  // namespace Orvik::Utility
