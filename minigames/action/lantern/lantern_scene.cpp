/*
 * Builds the lake scene: a sky, a band of water along the bottom and five lantern buttons, all
 * under the canvas root that also carries the game component. A tap travels from a button's
 * listener to the game, where the water adds an error and a lantern is passed to Light. The shared
 * template is built once these exist, and its tutorial popup and timer are then adjusted along
 * with the game's error limit.
 */
#include <array>

#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/action/lantern/lantern_game.h"
#include "minigames/framework/scene_template.h"

namespace Rovanter::Lantern {

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    using namespace Engine;
    using Orvik::MiniGames::GameState;
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Sky"), Color::Rgba8(34, 52, 88));
    // Anchored to both bottom corners, a width of zero means the full canvas width; a centre at
    // 380 with a height of 760 fills the band from 0 up to 760.
    RectTransform& waterRect = UI::CreateRect(root, "Water", {0.5f, 0}, {0, 380}, {0, 760});
    waterRect.anchorMin = {0, 0};
    waterRect.anchorMax = {1, 0};
    UI::AddImage(waterRect, Color::Rgba8(28, 84, 110));
    auto& game = root.AddComponent<LanternGame>();
    Button& water = waterRect.GetGameObject().AddComponent<Button>();
    water.transition = Selectable::Transition::None;
    // The state test keeps taps made outside play from costing an error.
    water.onClick.AddConfiguredListener([g = Ref<LanternGame>(game)] {
        if (g && g->State() == GameState::PLAY) g->AddError();
    });
    game.water = water;
    // Sideways, the lanterns spread along the width and stay clear of the header.
    const std::array<Vector2, 5> upright{{{-450, 350}, {-120, 520}, {260, 300}, {480, 620}, {40, 60}}};
    const std::array<Vector2, 5> sideways{{{-700, 180}, {-380, 330}, {120, 150}, {560, 360}, {-60, -120}}};
    const auto& spots = options.landscape ? sideways : upright;
    for (size_t i = 0; i < spots.size(); ++i) {
        Button& lantern = UI::CreateButton(root, "Lantern" + std::to_string(i), "", {0.5f, 0.5f}, spots[i], {190, 190},
                                           Color::Rgba8(90, 110, 140));
        lantern.GetComponent<Image>()->sprite = Shapes::Disc(190);
        lantern.onClick.AddConfiguredListener([g = Ref<LanternGame>(game), b = Ref<Button>(lantern)] {
            if (g && b) g->Light(*b);
        });
        game.lanterns.emplace_back(&lantern);
    }
    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game,
                                                      {std::string(kTutorialText), std::string(kTutorialTextKey), options.landscape});
    // What the scene record does not set: the tutorial first, a minute and a half, five errors.
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
    parts.timer->delay = 90;
    game.canHaveError = true;
    game.maximumErrors = 5;
}

}  // namespace Rovanter::Lantern
