// Turns the raw touch list into click, move, pinch and turn events, one gesture at a time. A
// press released within ClickTime is a click; one finger held longer reports its moves; two
// fingers report pinches (distance changes) and turns (angle changes) until every finger is up.
// The mode is chosen once per gesture, after at most ClickTime.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/math.h"

namespace Orvik::Utility {

class MobileInputDetector : public Engine::Cloneable<MobileInputDetector> {
public:
    float PinchThreshold = 25;  // pixels
    float TurnTreshold = 1;     // scaled degrees
    float MoveThreshold = 0;    // pixels
    float ClickTime = 0.25f;    // seconds
    Engine::EventList<Engine::Vector2> OnClick;
    Engine::EventList<Engine::Vector2> OnMove;
    Engine::EventList<> PinchOrTurnBegun;
    Engine::EventList<> PinchOrTurnEnded;
    Engine::EventList<float> OnPinch;
    Engine::EventList<float> OnTurn;

    bool IsProcessing() const { return InputIsProcessing; }

protected:
    void OnLateUpdate() override;
    void OnDisable() override { InputIsProcessing = false; }

private:
    Engine::Routine Detect();
    bool InputIsProcessing = false;
};

}  // namespace Orvik::Utility
