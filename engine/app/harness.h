// Drives a world by hand: step frames or seconds, touch the screen at a point or on an object
// found by its path, drag with one or several fingers, and read the captured log. Tests use it,
// and so do the rehearsal solvers that play each game through touches.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace Engine {

class RectTransform;

class Harness {
public:
    // A harness over its own world (screen size in pixels).
    explicit Harness(int screenWidth = 1536, int screenHeight = 2048);
    // A harness over an existing world (the rehearsal's).
    explicit Harness(World& world);
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    World& world() { return *world_; }
    LogCapture& log() { return log_; }
    float frameSeconds = 1.0f / 60.0f;
    // Called after every frame the harness steps: a window presents it, a recorder films it.
    std::function<void(World&)> afterFrame;
    // A solver marks the moments worth a photograph ("won", "loot"); a rehearsal in the window
    // takes one at each.
    std::function<void(std::string_view label)> onSnapshot;
    void Snapshot(std::string_view label) {
        if (onSnapshot) onSnapshot(label);
    }

    void Frames(int count = 1);
    void Seconds(float seconds);
    // Steps until the predicate holds; false after maxSeconds of game time.
    bool Until(const std::function<bool()>& predicate, float maxSeconds = 10);

    GameObject* Find(std::string_view path) const;
    // Screen point at the centre of an object's rectangle (none: not found or no rectangle).
    std::optional<Vector2> ScreenPoint(std::string_view path) const;
    std::optional<Vector2> ScreenPoint(const GameObject& object) const;

    // Touches: each call steps one frame so that every phase is seen.
    void Press(Vector2 screen, int finger = 0);
    void MoveTo(Vector2 screen, int finger = 0);
    void Release(int finger = 0);
    void Tap(Vector2 screen, int finger = 0);
    bool Tap(std::string_view path);
    bool Tap(const GameObject& object);
    // Press, move in `steps` frames, release.
    void Drag(Vector2 from, Vector2 to, int steps = 8, int finger = 0);
    bool Drag(std::string_view fromPath, Vector2 to, int steps = 8);
    // Several fingers at once: each path is a list of points, one per frame; all start and end
    // together.
    void MultiDrag(const std::vector<std::vector<Vector2>>& paths);
    // Holds a key down for `seconds` of game time, then lets it go.
    void HoldKey(Key key, float seconds);

private:
    std::unique_ptr<World> owned_;
    World* world_;
    LogCapture log_{true};
    std::vector<std::pair<int, Vector2>> down_;
};

}  // namespace Engine
