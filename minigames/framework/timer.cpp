/*
 * Counts whole seconds down and tells listeners when zero is shown. Initialize loads delay and
 * arms the clock, StartTimer marks the moment the first second is measured from, and OnUpdate then
 * takes off a second at a time through DisplayTime, which also raises the done event. OnUpdate
 * needs the ON state, isInitialized_, time left and a text to show; without one of them the count
 * stands still.
 */
#include "minigames/framework/timer.h"

#include <cstdio>

#include "engine/core/log.h"

namespace Orvik::Utility {

std::string Timer::Format(float remainingTime) {
    // 0.016667 rather than 1/60: a display rule kept so that the boundaries match the authored look.
    const int minutes = static_cast<int>(remainingTime * 0.016667f);
    // 90 seconds give 1 minute and 30 left over, shown as 01:30.
    const int seconds = static_cast<int>(remainingTime) - 60 * minutes;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, seconds);
    return buffer;
}

void Timer::SetState(TimerState value) {
    state_ = value;
    if (value == TimerState::OFF) onStateOffEvent.Invoke();
    else onStateOnEvent.Invoke();
}

void Timer::DisplayTime() {
    Engine::Text* text = timeDisplayText.Get();
    if (text != nullptr) text->text = Format(remainingTime_);
    const int minutes = static_cast<int>(remainingTime_ * 0.016667f);
    const int seconds = static_cast<int>(remainingTime_) - 60 * minutes;
    if (minutes == 0 && seconds == 0) onTimeDoneEvent.Invoke();
}

void Timer::OnStart() {
    if (timeDisplayText) {
        remainingTime_ = static_cast<float>(delay);
        DisplayTime();
    }
    if (AutoStartTimer) {
        Initialize();
        StartTimer();
    }
}

void Timer::Initialize() {
    // The negated comparison turns away a NaN as well as a time that has run out.
    if (isInitialized_ || !(remainingTime_ > 0.01f)) return;
    if (timeDisplayText) {
        remainingTime_ = static_cast<float>(delay);
        DisplayTime();
        startDisplayTime_ = Now();
    }
    isInitialized_ = true;
    SetState(TimerState::ON);
}

void Timer::Initialize(int customDelay) {
    delay = customDelay;
    Initialize();
}

void Timer::StartTimer() {
    if (!AutoStartTimer && !isInitialized_) Initialize();
    SetState(TimerState::ON);
    Engine::Log::Info(std::string("Timer: ") + (state_ == TimerState::ON ? "ON" : "OFF"));
    startDisplayTime_ = Now();
}

void Timer::ResetTimer() {
    remainingTime_ = static_cast<float>(delay);
    DisplayTime();
}

void Timer::SetRemainingTime(float value) {
    remainingTime_ = value;
    // Halts OnUpdate until Initialize has armed the clock again.
    isInitialized_ = false;
}

void Timer::OnUpdate() {
    if (state_ != TimerState::ON || !isInitialized_ || !(remainingTime_ > 0) || !timeDisplayText) return;
    // One second goes per update, however long the frame took, and the next is measured from now.
    if (Now() > startDisplayTime_ + 1.0) {
        remainingTime_ -= 1;
        DisplayTime();
        startDisplayTime_ = Now();
    }
}

}  // namespace Orvik::Utility
