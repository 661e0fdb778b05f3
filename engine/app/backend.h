// Front ends. A Backend feeds input into the world, presents a frame and tells the frame
// time; RunFrames drives a world with one. The headless backend has no window and advances
// time by exactly one fixed frame per step, so runs are reproducible.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/world.h"

namespace Engine {

class Backend {
public:
    virtual ~Backend() = default;
    // Moves pending input into world.input; false when the user asked to quit.
    virtual bool PumpEvents(World& world) = 0;
    // Seconds since the previous frame.
    virtual float FrameDelta() = 0;
    virtual void Present(World& world) = 0;
};

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(float frameSeconds = 1.0f / 60.0f) : frameSeconds_(frameSeconds) {}
    bool PumpEvents(World&) override { return true; }
    float FrameDelta() override { return frameSeconds_; }
    void Present(World&) override {}

private:
    float frameSeconds_;
};

struct RunOptions {
    std::int64_t maxFrames = -1;          // -1: until quit
    std::function<bool(World&)> stopWhen;  // checked after every frame
    std::function<void(World&)> afterFrame;
};

// Runs frames until the world quits, the backend is closed, maxFrames or stopWhen.
// Returns the number of frames run.
std::int64_t RunFrames(World& world, Backend& backend, const RunOptions& options = {});

}  // namespace Engine
