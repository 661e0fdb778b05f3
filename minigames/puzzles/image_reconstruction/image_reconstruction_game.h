// Image reconstruction: a picture has parts whose content is wrong or missing. The player
// touches a part (it is outlined and a panel of candidate pictures opens), picks one, and does
// the same for the other parts; one validate button checks the whole picture: every part right
// wins, any part wrong loses.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Orvik::MiniGames {

class ImageReconstructionGame;

struct ImageReconstructionPartInfo {
    Engine::SpritePtr DefaultSprite, RightSprite;
    std::vector<Engine::SpritePtr> AllSprites;
    Engine::Vector2 Position, Size;  // from the picture's centre
};

class ImageReconstructionPart : public Engine::Cloneable<ImageReconstructionPart>, public Engine::IPointerClickHandler {
public:
    Engine::Ref<Engine::Image> Part;
    Engine::Ref<Engine::Image> outline;  // shown while the outline switch is on
    Engine::Ref<ImageReconstructionGame> linkedGame;
    Engine::SpritePtr BaseSprite, RightSprite;
    std::vector<Engine::SpritePtr> AllSprites;
    std::shared_ptr<Engine::Material> ActiveMaterial;

    void Initialize(ImageReconstructionGame& game);
    void ChangePart(const Engine::SpritePtr& sprite);
    bool IsPartRight() const;
    void SetMaterialActive(bool value);
    bool OutlineOn() const;
    void ClickOnPart();
    void OnPointerClick(Engine::PointerEventData&) override { ClickOnPart(); }
};

class ImageReconstructionSprite : public Engine::Cloneable<ImageReconstructionSprite>, public Engine::IPointerClickHandler {
public:
    Engine::Ref<ImageReconstructionGame> linkedGame;
    Engine::Ref<ImageReconstructionPart> linkedPart;
    Engine::SpritePtr sprite;

    void Init(ImageReconstructionGame& game, ImageReconstructionPart& part, Engine::SpritePtr candidate);
    void ClickOnSprite();
    void OnPointerClick(Engine::PointerEventData&) override { ClickOnSprite(); }
};

class ImageReconstructionGame : public Engine::Cloneable<ImageReconstructionGame, MiniGame> {
public:
    Engine::Ref<Engine::RectTransform> GameImage;
    std::vector<ImageReconstructionPartInfo> PartsInfo;
    Engine::Ref<Engine::GameObject> SpritesPanel;
    Engine::Ref<Engine::RectTransform> SpritesGrid;
    Engine::Ref<ImageReconstructionPart> actualPart;
    std::vector<Engine::Ref<ImageReconstructionPart>> Parts;
    float candidateSize = 220, candidateSpacing = 30;

    void SetContent(const std::vector<ImageReconstructionPartInfo>& info);
    void ChangeActualPart(ImageReconstructionPart* newActualPart);
    void DisplaySpritesPanel();
    void HideSpritesPanel();
    void CheckItems();
    void ResetGame() override;

protected:
    void InitGameBase() override;
};

}  // namespace Orvik::MiniGames

namespace Rovanter::ImageReconstruction {

inline constexpr std::string_view kSceneType = "ImageReconstruction";
inline constexpr std::string_view kLandscapeType = "ImageReconstruction_Landscape";
inline constexpr std::string_view kKindWord = "imageReconstructionGame";
inline constexpr std::string_view kTutorialText =
    "Touchez chaque zone de l'image et choisissez le morceau qui lui va, puis validez : une seule erreur et "
    "l'image est perdue.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-imagereconstruction";

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void UpdateImageReconstructionGame(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::ImageReconstruction
