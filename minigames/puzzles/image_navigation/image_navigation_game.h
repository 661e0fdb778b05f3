// Image navigation: a slide show. The player pages through pictures, each with an optional
// scrollable text, with left and right arrows; on the last page an OK button ends the scene as won.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"
#include "ui/scroll_view_helper.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Orvik::MiniGames {

struct ImageNavigationData {
    Engine::SpritePtr NavigationSprite;
    std::optional<std::string> NavigationText;
};

class ImageNavigation : public Engine::Cloneable<ImageNavigation, MiniGame> {
public:
    bool HasText = true;
    Engine::Ref<Engine::GameObject> LeftButton, RightButton, OkButton, TextPanel;
    Engine::Ref<Engine::Image> NavigationImage;
    Engine::Ref<Engine::Text> NavigationText;
    Engine::Ref<Rovanter::ScrollViewHelper> TextScrollViewHelper;
    std::vector<ImageNavigationData> NavigationData;
    int currentIndex = 0;

    void SetContent();
    void SetNavigationImage(int index);
    void ChangeIndex(int value);
    void EndNavigation();
    Engine::Routine ResetScrollView();

protected:
    void InitGameBase() override;

private:
    bool ended_ = false;
};

}  // namespace Orvik::MiniGames

namespace Rovanter::ImageNavigation {

inline constexpr std::string_view kSceneType = "ImageNavigation";
inline constexpr std::string_view kTutorialText =
    "Faites défiler les images avec les flèches et lisez leur texte. Sur la dernière, touchez OK pour continuer.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-imagenavigation";

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::ImageNavigation
