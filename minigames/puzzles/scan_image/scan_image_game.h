// Scan image: a picture fills the scene and a magnifying glass shows it three times enlarged
// around the glass's centre; small items are hidden in the enlarged picture, so they are seen only
// through the glass. Dragging moves the glass; a quick tap through the glass on an item finds it
// (a decoy counts an error). Finding every item to find wins.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Orvik::MiniGames {

struct HiddenItem {
    Engine::Vector2 NormalisedPosition;  // (0, 0) bottom-left of the picture, (1, 1) top-right
    Engine::SpritePtr ItemImage;         // named with the item's asset key
    bool IsCorrectAnswer = false;
};

class ItemToFind;

class ScanImage : public Engine::Cloneable<ScanImage, MiniGame> {
public:
    int NumberOfCorrectHiddenItem = 0;
    Engine::Ref<Engine::Image> MagnifyingGlassMask;
    Engine::Ref<Engine::RectTransform> GameBackground;
    Engine::Ref<Engine::RectTransform> MagnifyingGlassRectTransform;
    Engine::Ref<Engine::RectTransform> ScaledBackgroundRectTransform;
    float dragTime = 0.25f;
    int dragThreashold = 12;
    Engine::Ref<Engine::Text> ObjectsFoundCounter;
    bool EmulateJson = false;
    std::vector<HiddenItem> JsonEmulation;
    int numberOfCorrectAnswerFound = 0;
    Engine::Vector2 DragClickOffset;
    Engine::Ref<Engine::Text> title;
    std::vector<Engine::Ref<ItemToFind>> items;

    static constexpr float kEnlargement = 3;

    void InitGameFromJson(const std::vector<HiddenItem>& hidedItems);
    void InitHidedItemFromJson(const HiddenItem& hidedItem);
    void MoveScaledBackground();
    void OnCorrectAnswer();

protected:
    void InitGameBase() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void CheckIfClickedItem(Engine::Vector2 screen);
    bool GlassTouched(Engine::Vector2 screen) const;
    void ShowCount();
    enum class Press { None, Waiting, Dragging };
    Press press_ = Press::None;
    int finger_ = 0;
    Engine::Vector2 pressStart_;
    float elapsed_ = 0;
};

class ItemToFind : public Engine::Cloneable<ItemToFind> {
public:
    Engine::Ref<ScanImage> game;
    bool isCorrectAnswer = false;
    bool isClicked = false;

    void OnItemClicked();

protected:
    void OnUpdate() override;

private:
    double clickedAt_ = -1;
};

}  // namespace Orvik::MiniGames

namespace Rovanter::Scan {

inline constexpr std::string_view kSceneType = "ScanImage";
inline constexpr std::string_view kLandscapeSceneType = "ScanImage_Landscape";
inline constexpr std::string_view kKindWord = "scanImage";
inline constexpr std::string_view kTutorialText =
    "Faites glisser la loupe sur l'image : les objets cachés n'apparaissent qu'à travers elle. Touchez un objet dans la "
    "loupe pour le trouver, mais gare aux leurres.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-scan-image";

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::Scan
