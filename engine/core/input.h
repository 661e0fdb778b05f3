// Touches of the current frame. Backends report pointer changes as they arrive; BeginFrame
// turns them into the frame's touch list (id, position, delta, phase). The mouse is touch 0.
// Positions are in screen pixels with the origin at the bottom-left, y up.
//
// Desktop stand-ins for two-finger gestures: the mouse wheel spreads or closes two emulated
// fingers around the mouse (a pinch) and a right-button drag turns them about it, so every
// pinch and turn reads the same touch list as on a touch screen. The emulated fingers have ids
// kEmulatedFingerA and kEmulatedFingerB and are marked `emulated`; a wheel-only gesture lifts
// them once the wheel has been still for kWheelIdleFrames frames.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

// Keys that games read as held or pressed (the desktop's stand-ins for a device sensor: the
// space bar for a breath, the arrows and shift for walking with a GPS).
enum class Key { Space, Left, Right, Up, Down, Shift };
inline constexpr int kKeyCount = 6;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    bool emulated = false;  // one of the mouse's two stand-in fingers
};

class Input {
public:
    // Backend side: queue what happened since the last frame.
    void PointerDown(int id, Vector2 position);
    void PointerMove(int id, Vector2 position);
    void PointerUp(int id, Vector2 position);
    void PointerCancel(int id);
    void TextEntered(const std::string& utf8) { pendingText_ += utf8; }
    void Backspace() { ++pendingBackspaces_; }
    void SubmitPressed() { pendingSubmit_ = true; }
    void BackPressed() { pendingBack_ = true; }
    // A key going down (again while held, for the keyboard's repeats) counts as a press.
    void KeyDown(Key key) {
        held_[static_cast<int>(key)] = true;
        ++pendingPresses_[static_cast<int>(key)];
    }
    void KeyUp(Key key) { held_[static_cast<int>(key)] = false; }
    // Wheel notches (positive: away from the user, which zooms in) with the mouse position.
    void Wheel(float notches, Vector2 position);
    // The right mouse button: a drag turns the emulated fingers about the press position.
    void SecondaryDown(Vector2 position);
    void SecondaryMove(Vector2 position);
    void SecondaryUp(Vector2 position);

    static constexpr int kEmulatedFingerA = 1000;  // anchored at the mouse
    static constexpr int kEmulatedFingerB = 1001;  // circles around it
    static constexpr float kEmulatedRadius = 200;  // starting distance between them, pixels
    static constexpr float kSpreadPerNotch = 40;   // pixels the distance grows per notch
    static constexpr float kMinEmulatedRadius = 20;
    static constexpr float kTurnDegreesPerPixel = 0.5f;  // right-drag to the right turns clockwise
    static constexpr int kWheelIdleFrames = 15;

    // Called once at the start of every frame.
    void BeginFrame();

    // Game side.
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
    const std::vector<Touch>& Touches() const { return touches_; }
    const Touch* FindTouch(int fingerId) const;
    const std::string& TextThisFrame() const { return text_; }
    int BackspacesThisFrame() const { return backspaces_; }
    bool SubmitThisFrame() const { return submit_; }
    bool BackThisFrame() const { return back_; }
    bool KeyHeld(Key key) const { return held_[static_cast<int>(key)]; }
    int KeyPressesThisFrame(Key key) const { return presses_[static_cast<int>(key)]; }
    // Wheel notches of this frame along y, and where the mouse was.
    float ScrollThisFrame() const { return scroll_; }
    Vector2 ScrollPosition() const { return scrollPosition_; }

private:
    struct Event {
        enum Kind { Down, Move, Up, Cancel } kind;
        int id;
        Vector2 position;
    };
    std::vector<Event> pending_;
    std::vector<Touch> touches_;
    std::string pendingText_, text_;
    int pendingBackspaces_ = 0, backspaces_ = 0;
    bool pendingSubmit_ = false, submit_ = false;
    bool pendingBack_ = false, back_ = false;
    bool held_[kKeyCount] = {};
    int pendingPresses_[kKeyCount] = {}, presses_[kKeyCount] = {};

    struct Emulation {
        bool active = false;
        bool secondary = false;  // the right button holds the fingers down
        Vector2 anchor;
        float radius = kEmulatedRadius;
        float angle = 0;          // degrees of B around A
        float pendingSpread = 0;  // waits until both fingers are past their first frame
        float lastX = 0;
        int idleFrames = 0;
    };
    void StartEmulation(Vector2 anchor);
    void MoveEmulatedFinger();
    void EndEmulation();
    void UpdateEmulation();
    Vector2 EmulatedFingerB() const;
    Emulation emulation_;
    float pendingScroll_ = 0, scroll_ = 0;
    Vector2 pendingScrollPosition_, scrollPosition_;
};

}  // namespace Engine
