// The countdown in a game scene's header: whole seconds of scaled game time shown as mm:ss,
// started and paused with the game, raising onTimeDoneEvent whenever it shows 00:00.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/ui/text.h"

namespace Orvik::Utility {

enum class TimerState : std::int32_t { ON = 0, OFF = 1 };

class Timer : public Engine::Cloneable<Timer> {
public:
    bool AutoStartTimer = false;
    int delay = 0;
    Engine::Ref<Engine::Text> timeDisplayText;
    Engine::Ref<Engine::GameObject> timerBackground;
    Engine::EventList<> onTimeDoneEvent;
    Engine::EventList<> onStateOnEvent;   // configured with the scene
    Engine::EventList<> onStateOffEvent;  // configured with the scene

    TimerState State() const { return state_; }
    void SetState(TimerState value);
    void Initialize();
    void Initialize(int customDelay);
    void StartTimer();
    void PauseTimer() { SetState(TimerState::OFF); }
    void ResetTimer();
    void SetRemainingTime(float value);

    float RemainingTime() const { return remainingTime_; }
    bool IsInitialized() const { return isInitialized_; }
    static std::string Format(float remainingTime);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void DisplayTime();
    double Now() const { return Time().time; }
    bool isInitialized_ = false;
    float remainingTime_ = 0;
    double startDisplayTime_ = 0;
    TimerState state_ = TimerState::ON;
};

}  // namespace Orvik::Utility
