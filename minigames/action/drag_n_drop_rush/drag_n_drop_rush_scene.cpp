/*
 * Builds the drag-and-drop rush scene: a play area with the target inside it, a gauge at its side
 * and an object to drag below. Each piece gets its controller and the references it needs, and the
 * game component receives all three controllers. The shared template is added after that and
 * supplies the timer, whose end is routed to TimeIsUp.
 */
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/action/drag_n_drop_rush/drag_n_drop_rush_game.h"
#include "minigames/framework/scene_template.h"

namespace Rovanter::DragnDropRush {

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    using namespace Engine;
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", options.landscape ? Canvas::kLandscape : Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(36, 48, 72));
    auto& game = root.AddComponent<DragnDropRushController>();

    // The play area the target wanders in, and the gauge beside it.
    RectTransform& area = UI::CreateRect(root, "PlayArea", {0.5f, 0.5f}, {-60, 130}, {1100, 1300});
    Image& areaImage = UI::AddImage(area, Color::Rgba8(58, 80, 112));
    UI::Rounded(areaImage, 40);
    areaImage.raycastTarget = false;

    // The play area ends at x = 490 (-60 + 550) and the gauge begins at 540 (580 - 40), which
    // leaves a gap of 50.
    RectTransform& gaugeBack = UI::CreateRect(root, "Gauge", {0.5f, 0.5f}, {580, 130}, {80, 1300});
    UI::Rounded(UI::AddImage(gaugeBack, Color::Rgba8(20, 26, 40)), 40);
    RectTransform& gaugeFill = UI::CreateFill(gaugeBack.GetGameObject(), "Fill", 10);
    Image& fill = UI::AddImage(gaugeFill, Color::Rgba8(255, 190, 70));
    // The gauge controller writes only fillAmount, so the image must be of the filled type for its
    // visible height to follow the amount.
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Vertical;
    fill.raycastTarget = false;
    auto& gauge = gaugeBack.GetGameObject().AddComponent<DnD_GaugeController>();
    gauge.dragnDropRushController = game;
    gauge.gaugeImage = fill;

    // This size holds only until the target's Init, which replaces it with a fraction of the play
    // area.
    RectTransform& targetRect = UI::CreateRect(area.GetGameObject(), "Target", {0.5f, 0.5f}, {0, 0}, {260, 260});
    UI::AddImage(targetRect, Color::Rgba8(255, 255, 255, 0));  // takes the drop over its whole rectangle
    RectTransform& targetPicture = UI::CreateFill(targetRect.GetGameObject(), "Picture");
    Image& picture = UI::AddImage(targetPicture, Color::Rgba8(240, 110, 90), Shapes::Disc(260, 46));
    picture.raycastTarget = false;
    picture.preserveAspect = true;
    auto& target = targetRect.GetGameObject().AddComponent<DnD_TargetController>();
    // The controller gets the child picture, not the transparent image on its own object, so the
    // swelling after a drop leaves the drop rectangle as it is.
    target.Image = picture;
    target.GaugeController = gauge;
    target.rectTransform = targetRect;

    RectTransform& objectRect = UI::CreateRect(root, "Draggable", {0.5f, 0}, {-60, 200}, {220, 220});
    Image& objectImage = UI::AddImage(objectRect, Color::Rgba8(255, 214, 102), Shapes::Disc(220));
    objectImage.preserveAspect = true;
    auto& draggable = objectRect.GetGameObject().AddComponent<DnD_DraggableController>();
    draggable.rectTransform = objectRect;
    draggable.image = objectImage;

    game.DraggableController = draggable;
    game.GaugeController = gauge;
    game.TargetController = target;
    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game,
                                                      {std::string(kTutorialText), std::string(kTutorialTextKey), options.landscape});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
    game.timer = parts.timer;
    // The Ref is tested because the timer may fire after the game is gone. TimeIsUp then applies
    // the scene's win or lose rule.
    parts.timer->onTimeDoneEvent.AddConfiguredListener([g = Ref<DragnDropRushController>(game)] {
        if (g) g->TimeIsUp();
    });
    game.canHaveError = false;
}

}  // namespace Rovanter::DragnDropRush
