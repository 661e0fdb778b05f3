/*
 * Plays a world by hand, with every action built on Frames, which steps the world and calls
 * afterFrame. Touch calls put input into the world and then step, so a press, a move and a release
 * land in separate frames. Path and object overloads first turn their target into a screen point
 * and return false, without stepping, when there is none.
 */
#include "engine/app/harness.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

Harness::Harness(int screenWidth, int screenHeight) : owned_(std::make_unique<World>()), world_(owned_.get()) {
    world_->screen.width = screenWidth;
    world_->screen.height = screenHeight;
    // A screen wider than high is a phone held sideways.
    if (screenWidth > screenHeight) world_->screen.orientation = ScreenOrientation::Landscape;
    UISystem::Install(*world_);
}

Harness::Harness(World& world) : world_(&world) { UISystem::Install(world); }

void Harness::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        world_->Step(frameSeconds);
        if (afterFrame) afterFrame(*world_);
    }
}

void Harness::Seconds(float seconds) {
    // The small allowance absorbs float error: a quotient of 6.00001 gives 6 frames, not 7, while
    // 6.5 still rounds up to 7. Zero seconds still steps one frame.
    const int frames = static_cast<int>(std::ceil(seconds / frameSeconds - 1e-4f));
    Frames(std::max(frames, 1));
}

bool Harness::Until(const std::function<bool()>& predicate, float maxSeconds) {
    const double end = world_->time.unscaledTime + maxSeconds;
    // The predicate is asked before the clock, so a condition that already holds steps nothing,
    // and one met by the last frame still counts.
    while (!predicate()) {
        if (world_->time.unscaledTime >= end) return false;
        Frames(1);
    }
    return true;
}

GameObject* Harness::Find(std::string_view path) const { return world_->FindObject(path); }

std::optional<Vector2> Harness::ScreenPoint(const GameObject& object) const {
    const auto* rt = object.GetComponent<RectTransform>();
    if (rt == nullptr) return std::nullopt;
    return rt->LocalToWorld(rt->rect().center());
}

std::optional<Vector2> Harness::ScreenPoint(std::string_view path) const {
    const GameObject* o = Find(path);
    return o ? ScreenPoint(*o) : std::nullopt;
}

void Harness::Press(Vector2 screen, int finger) {
    world_->input.PointerDown(finger, screen);
    // The position is remembered because Release takes only a finger, while PointerUp also needs a
    // point.
    down_.emplace_back(finger, screen);
    Frames(1);
}

void Harness::MoveTo(Vector2 screen, int finger) {
    world_->input.PointerMove(finger, screen);
    for (auto& d : down_)
        if (d.first == finger) d.second = screen;
    Frames(1);
}

void Harness::Release(int finger) {
    auto it = std::find_if(down_.begin(), down_.end(), [finger](auto& d) { return d.first == finger; });
    // A finger that is not down is ignored, and no frame is stepped.
    if (it == down_.end()) return;
    world_->input.PointerUp(finger, it->second);
    down_.erase(it);
    Frames(1);
}

void Harness::Tap(Vector2 screen, int finger) {
    Press(screen, finger);
    Release(finger);
}

bool Harness::Tap(std::string_view path) {
    auto p = ScreenPoint(path);
    if (!p) return false;
    Tap(*p);
    return true;
}

bool Harness::Tap(const GameObject& object) {
    auto p = ScreenPoint(object);
    if (!p) return false;
    Tap(*p);
    return true;
}

void Harness::Drag(Vector2 from, Vector2 to, int steps, int finger) {
    Press(from, finger);
    steps = std::max(steps, 1);
    // Counting starts at 1 because Press has already put the finger at the start. With 8 steps the
    // moves go from 1/8 to 8/8, ending on the target, and the whole drag takes 10 frames.
    for (int i = 1; i <= steps; ++i) MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)), finger);
    Release(finger);
}

bool Harness::Drag(std::string_view fromPath, Vector2 to, int steps) {
    auto p = ScreenPoint(fromPath);
    if (!p) return false;
    Drag(*p, to, steps);
    return true;
}

void Harness::MultiDrag(const std::vector<std::vector<Vector2>>& paths) {
    size_t longest = 0;
    for (size_t f = 0; f < paths.size(); ++f) {
        if (paths[f].empty()) continue;
        // Input is fed directly rather than through Press, which would step a frame per finger and
        // stagger the touches. A finger's number is its path's index, so empty paths leave gaps.
        world_->input.PointerDown(static_cast<int>(f), paths[f].front());
        longest = std::max(longest, paths[f].size());
    }
    Frames(1);
    // With paths of 3 and 5 points this runs 4 steps; the shorter finger moves in the first two,
    // then rests on its last point until all lift together.
    for (size_t step = 1; step < longest; ++step) {
        for (size_t f = 0; f < paths.size(); ++f)
            if (step < paths[f].size()) world_->input.PointerMove(static_cast<int>(f), paths[f][step]);
        Frames(1);
    }
    for (size_t f = 0; f < paths.size(); ++f)
        if (!paths[f].empty()) world_->input.PointerUp(static_cast<int>(f), paths[f].back());
    Frames(1);
}

void Harness::HoldKey(Key key, float seconds) {
    world_->input.KeyDown(key);
    Seconds(seconds);
    world_->input.KeyUp(key);
    // One more frame lets the world see the key released.
    Frames(1);
}

}  // namespace Engine
