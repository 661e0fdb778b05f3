// Whack-a-mole: targets rise from behind obstacles (bushes, walls, windows) to a point where
// they show themselves, wait, and sink back, again and again. Touching one adds its value to
// the score; a target not to touch takes its value off and counts an error. The scene's maximum
// score wins.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Rovanter::WhackAMole {

inline constexpr std::string_view kSceneType = "WhackAMole";
inline constexpr std::string_view kLandscapeType = "WhackAMole_Landscape";
inline constexpr std::string_view kTutorialText =
    "Touchez les personnages qui sortent de leur cachette pour marquer des points, mais pas ceux qu'il faut "
    "épargner : ils vous en font perdre.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-whackamole";

struct ObstacleData {
    Engine::SpritePtr ObstacleSprite;
    Engine::Vector2 Position;
    Engine::Vector2 Size;
};

struct MovingTargetData {
    Engine::Vector2 Size;
    Engine::Vector2 StartPosition;  // the hiding place
    Engine::Vector2 PointToReach;   // where it shows itself
    Engine::SpritePtr TargetSprite;
    int ValueToAdd = 0;
    float WaitingTime = 0;
    float Speed = 0;
};

class WhackAMoleGame;

class MovingTarget : public Engine::Cloneable<MovingTarget> {
public:
    Engine::Ref<Engine::RectTransform> RectTransform;
    Engine::Ref<Engine::RectTransform> PointToReach;
    Engine::Ref<Engine::Image> TargetImage;
    Engine::Ref<Engine::Image> FeedBackImage;
    int ValueToAdd = 0;
    bool MoveFirst = false;
    float Speed = 0;
    float WaitingTime = 0;
    Engine::Ref<WhackAMoleGame> linkedGame;
    double startTime = 0;
    double startMoveTime = 0;
    float stayTime = 0;
    bool hasBeenClicked = false;
    bool isDestinationSet = false;
    Engine::Ref<Engine::RectTransform> startPosition, destination;
    Engine::Vector2 initialPosition;
    bool isGoingToReachPoint = false;

    void Initialize(const MovingTargetData& data, WhackAMoleGame& game);
    void SetDestination();
    void Move();
    void ClickOnItem();

protected:
    void OnUpdate() override;

private:
    float hit_ = 0;  // seconds left of the touched target's jolt
};

class WhackAMoleGame : public Engine::Cloneable<WhackAMoleGame, Orvik::MiniGames::MiniGame> {
public:
    Engine::Ref<Engine::Text> PointDisplayer;
    Engine::SpritePtr RightTargetFeedBack, WrongTargetFeedback;
    Engine::Ref<Engine::RectTransform> TargetPanel, ObstaclePanel;
    std::vector<ObstacleData> ObstaclesData;
    std::vector<MovingTargetData> TargetsData;
    std::vector<Engine::Ref<MovingTarget>> MovingTargets;
    int MaxPoint = 0;
    int currentPoint = 0;

    void SetContent(std::vector<ObstacleData> obstacles, std::vector<MovingTargetData> targets);
    void AddPoint(int value);
    void ResetGame() override;

protected:
    void InitGameBase() override;

private:
    void Refresh();
};

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::WhackAMole
