// Touches of the current frame. Backends report pointer changes as they arrive; BeginFrame
// turns them into the frame's touch list (id, position, delta, phase). The mouse is touch 0.
// Positions are in screen pixels with the origin at the bottom-left, y up.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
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
};

}  // namespace Engine
