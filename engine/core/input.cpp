#include "engine/core/input.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

void Input::PointerDown(int id, Vector2 position) { pending_.push_back({Event::Down, id, position}); }
void Input::PointerMove(int id, Vector2 position) { pending_.push_back({Event::Move, id, position}); }
void Input::PointerUp(int id, Vector2 position) { pending_.push_back({Event::Up, id, position}); }
void Input::PointerCancel(int id) { pending_.push_back({Event::Cancel, id, {}}); }

void Input::Wheel(float notches, Vector2 position) {
    pendingScroll_ += notches;
    pendingScrollPosition_ = position;
}

void Input::SecondaryDown(Vector2 position) {
    if (emulation_.secondary) return;
    if (!emulation_.active) StartEmulation(position);
    emulation_.secondary = true;
    emulation_.lastX = position.x;
}

void Input::SecondaryMove(Vector2 position) {
    if (!emulation_.secondary) return;
    emulation_.angle -= (position.x - emulation_.lastX) * kTurnDegreesPerPixel;
    emulation_.lastX = position.x;
    MoveEmulatedFinger();
}

void Input::SecondaryUp(Vector2) {
    if (!emulation_.secondary) return;
    emulation_.secondary = false;
    EndEmulation();
}

Vector2 Input::EmulatedFingerB() const {
    const float a = emulation_.angle * Mathf::Deg2Rad;
    return emulation_.anchor + Vector2{std::cos(a), std::sin(a)} * emulation_.radius;
}

void Input::StartEmulation(Vector2 anchor) {
    emulation_ = {};
    emulation_.active = true;
    emulation_.anchor = anchor;
    PointerDown(kEmulatedFingerA, anchor);
    PointerDown(kEmulatedFingerB, EmulatedFingerB());
}

void Input::MoveEmulatedFinger() { PointerMove(kEmulatedFingerB, EmulatedFingerB()); }

void Input::EndEmulation() {
    PointerUp(kEmulatedFingerA, emulation_.anchor);
    PointerUp(kEmulatedFingerB, EmulatedFingerB());
    emulation_.active = false;
    emulation_.secondary = false;
}

void Input::UpdateEmulation() {
    scroll_ = pendingScroll_;
    scrollPosition_ = pendingScrollPosition_;
    pendingScroll_ = 0;
    if (scroll_ != 0) {
        if (!emulation_.active) StartEmulation(scrollPosition_);
        emulation_.pendingSpread += scroll_ * kSpreadPerNotch;
        emulation_.idleFrames = 0;
    } else if (emulation_.active && !emulation_.secondary && ++emulation_.idleFrames >= kWheelIdleFrames) {
        EndEmulation();
        return;
    }
    // A spread in the fingers' first frame would be lost in their press: it waits for the next.
    if (emulation_.active && emulation_.pendingSpread != 0 && FindTouch(kEmulatedFingerA) && FindTouch(kEmulatedFingerB)) {
        emulation_.radius = std::max(kMinEmulatedRadius, emulation_.radius + emulation_.pendingSpread);
        emulation_.pendingSpread = 0;
        MoveEmulatedFinger();
    }
}

const Touch* Input::FindTouch(int fingerId) const {
    for (const auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::BeginFrame() {
    // Touches that ended last frame are gone; the others are stationary until an event moves them.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    UpdateEmulation();
    // One phase per touch per frame: a release that follows a press in the same frame (or a new
    // press after a release) waits for the next frame, so every tap is seen down, then up.
    std::vector<Event> carried;
    auto isCarried = [&](int id) {
        return std::any_of(carried.begin(), carried.end(), [id](const Event& c) { return c.id == id; });
    };
    for (const auto& e : pending_) {
        if (isCarried(e.id)) {
            carried.push_back(e);
            continue;
        }
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
        const bool exists = it != touches_.end();
        const bool finished = exists && (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled);
        switch (e.kind) {
            case Event::Down:
                if (!exists)
                    touches_.push_back({e.id, e.position, {}, TouchPhase::Began,
                                        e.id == kEmulatedFingerA || e.id == kEmulatedFingerB});
                else if (finished) carried.push_back(e);
                break;
            case Event::Move:
                if (!exists || finished) break;
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
                break;
            case Event::Up:
            case Event::Cancel:
                if (!exists || finished) break;
                if (it->phase == TouchPhase::Began) {
                    carried.push_back(e);
                    break;
                }
                if (e.kind == Event::Up) {
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                }
                it->phase = e.kind == Event::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                break;
        }
    }
    pending_ = std::move(carried);
    text_ = std::move(pendingText_);
    pendingText_.clear();
    backspaces_ = pendingBackspaces_;
    pendingBackspaces_ = 0;
    submit_ = pendingSubmit_;
    pendingSubmit_ = false;
    back_ = pendingBack_;
    pendingBack_ = false;
    for (int k = 0; k < kKeyCount; ++k) presses_[k] = std::exchange(pendingPresses_[k], 0);
}

}  // namespace Engine
