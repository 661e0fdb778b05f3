// The tracing game: points on a board joined in list order by corridors. The player puts a
// finger on a point and, without lifting it, follows the corridors; every point passed lights
// up and the finger leaves a trail. Leaving the corridors costs an error and erases the trace;
// lifting the finger switches every point off. All points lit at once wins half a second later.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Orvik::MiniGames {

class TracingGame;

struct TableData {
    Engine::Ref<Engine::RectTransform> Table;
    float PointSize = 120;
    std::vector<Engine::Vector2> Points;  // from the board's centre, in tracing order
    Engine::SpritePtr OnSprite, OffSprite;
};

class TracingPoint : public Engine::Cloneable<TracingPoint> {
public:
    Engine::Ref<Engine::Image> Image;
    Engine::SpritePtr OnSprite, OffSprite;
    Engine::Ref<TracingGame> linkedGame;

    Engine::RectTransform* RectTransform() const { return GetComponent<Engine::RectTransform>(); }
    void Init(Engine::Vector2 position, TracingGame& game, Engine::SpritePtr onSprite, Engine::SpritePtr offSprite);
    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetOnClick();
    void SetOnPass();
    // The finger is on the point (its disc, PointSize wide).
    bool Holds(Engine::Vector2 screen) const;

private:
    bool isOn_ = false;
};

class TracingGame : public Engine::Cloneable<TracingGame, MiniGame> {
public:
    Engine::Ref<Engine::RectTransform> DrawContainer;  // parent of the trail dots
    TableData Table;
    bool CanDraw = false;
    std::vector<Engine::Ref<TracingPoint>> points;
    std::vector<Engine::Ref<Engine::RectTransform>> corridors;
    bool RightDraw = false;
    float trailSpacing = 14;  // screen pixels between two trail dots

    void SetGameContent(const TableData& table);
    void GoOutOffPath();
    void ResetOutOfPath();
    void EraseLine();
    bool CheckVictory();
    bool HasGenerateError() const { return hasGenerateError_; }
    void SetHasGenerateError(bool value);
    // The finger is inside the figure: a corridor or a point.
    bool InsideFigure(Engine::Vector2 screen) const;
    int Lit() const;
    void ResetGame() override;

protected:
    void InitGameBase() override;
    void OnUpdate() override;

private:
    Engine::Routine Win();
    void Trail(Engine::Vector2 screen);
    void AllOff();
    bool hasGenerateError_ = false;
    bool wasInside_ = false, winning_ = false;
    std::optional<Engine::Vector2> lastDot_;
    std::vector<Engine::Ref<Engine::GameObject>> dots_;
};

}  // namespace Orvik::MiniGames

namespace Rovanter::Tracing {

inline constexpr std::string_view kSceneType = "TracingGame";
inline constexpr std::string_view kKindWord = "tracingGame";
inline constexpr std::string_view kTutorialText =
    "Posez le doigt sur un point et suivez le chemin sans lever le doigt jusqu'à allumer tous les points. "
    "Sortir du chemin compte comme une erreur.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-tracing";
inline constexpr int kMaxPoints = 40;

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void UpdateTracingGame(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::Tracing
