// Drag-and-drop rush: keep a gauge filled by dragging an object, again and again, onto a target
// that wanders and bounces around the play area. Each drop charges the gauge; it drains at fixed
// intervals. Depending on the scene a full gauge wins, an empty one loses, and the end of the
// time limit wins or loses.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/scene.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/graphic.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"
#include "minigames/framework/timer.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Rovanter::DragnDropRush {

inline constexpr std::string_view kSceneType = "DragnDropRush";
inline constexpr std::string_view kTutorialText =
    "Faites glisser l'objet sur la cible qui se déplace pour remplir la jauge, avant qu'elle ne se vide.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-dragndroprush";

// A float range whose random value is drawn with both ends included.
struct MinMaxRange {
    float rangeStart = 0, rangeEnd = 0;
    float GetRandomValue() const;
};

class DragnDropRushController;

class DnD_GaugeController : public Engine::Cloneable<DnD_GaugeController> {
public:
    Engine::Ref<DragnDropRushController> dragnDropRushController;
    Engine::Ref<Engine::Image> gaugeImage;
    int MaxAmount = 10;
    float ChargeAmount = 1, DecayAmount = 1, DecayTics = 1, StartingAmount = 5;
    Engine::EventList<> GaugeFullEvent, GaugeEmptyEvent;
    bool isPlaying = false;

    void Init();
    void Pause() { isPlaying = false; }
    void Resume() { isPlaying = true; }
    void AddAmount() { SetCurrentAmount(currentAmount + ChargeAmount); }
    void ResetGame();
    float CurrentAmount() const { return currentAmount; }
    void SetCurrentAmount(float value);

private:
    Engine::Routine Drain();
    float currentAmount = 0;
    Engine::RoutineHandle drain_{};
};

class DnD_TargetController : public Engine::Cloneable<DnD_TargetController>, public Engine::IDropHandler {
public:
    Engine::Ref<Engine::Image> Image;
    Engine::Ref<DnD_GaugeController> GaugeController;
    MinMaxRange RandomAngle{-50, 50};
    float SpeedFactor = 0;
    // Drops on the picture's transparent corners do not count: the picture is taken as the
    // ellipse inside its rectangle when this is above zero.
    float AlphaHitTestMinimumThreshold = 0.1f;
    Engine::Vector2 direction;
    bool isPlaying = false;
    Engine::Vector2 deltaSize, startAnchoredPosition;
    Engine::Ref<Engine::RectTransform> rectTransform;
    int bounces = 0;

    void Init(Engine::Vector2 relativeSize, Engine::Vector2 relativeStartPosition);
    void Pause() { isPlaying = false; }
    void Resume() { isPlaying = true; }
    void ResetGame();
    void OnDrop(Engine::PointerEventData& e) override;

protected:
    void OnFixedUpdate() override;

private:
    void NewDirection();
    float glow_ = 0;
};

class DnD_DraggableController : public Engine::Cloneable<DnD_DraggableController>,
                                public Engine::IBeginDragHandler,
                                public Engine::IDragHandler,
                                public Engine::IEndDragHandler {
public:
    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Ref<Engine::Image> image;
    Engine::Vector2 startPosition, dragOffset;

    void Init();
    void ResetGame();
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;

protected:
    void OnStart() override { Init(); }
};

class DragnDropRushController : public Engine::Cloneable<DragnDropRushController, Orvik::MiniGames::MiniGame> {
public:
    enum class TimerUpEffect : std::int32_t { Win = 0, Loose = 1 };

    Engine::Ref<DnD_DraggableController> DraggableController;
    Engine::Ref<DnD_GaugeController> GaugeController;
    Engine::Ref<DnD_TargetController> TargetController;
    bool TestWithoutJson = true;
    TimerUpEffect TimerUpConsequence = TimerUpEffect::Loose;
    Engine::Vector2 TargetRelativePosition{0.5f, 0.5f}, TargetRelativeSize{0.2f, 0.2f};
    float TargetSpeedFactor = 8;
    int GaugeMaxAmount = 10;
    float GaugeChargeAmount = 2, GaugeDecayAmount = 1, GaugeDecayTics = 1, GaugeStartingAmount = 4;
    bool LooseIfGaugeEmpty = true, WinIfGaugeFull = true;
    Engine::Ref<Orvik::Utility::Timer> timer;

    void Init();
    void Pause();
    void Resume();
    void TimeIsUp();
    void GaugeIsFull();
    void GaugeIsEmpty();
    void ResetGame() override;

protected:
    void OnCreate() override;
    void OnStart() override;
};

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::DragnDropRush
