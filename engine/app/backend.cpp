/*
 * Runs one world on one front end, in a fixed order each frame: input, step, picture, then the
 * caller's hooks, with stopWhen asked last.
 */
#include "engine/app/backend.h"

namespace Engine {

std::int64_t RunFrames(World& world, Backend& backend, const RunOptions& options) {
    std::int64_t frames = 0;
    while (!world.QuitRequested() && (options.maxFrames < 0 || frames < options.maxFrames)) {
        // Leaves before the step, so this frame is not counted.
        if (!backend.PumpEvents(world)) {
            world.Quit();
            break;
        }
        world.Step(backend.FrameDelta());
        backend.Present(world);
        ++frames;
        if (options.afterFrame) options.afterFrame(world);
        if (options.stopWhen && options.stopWhen(world)) break;
    }
    return frames;
}

}  // namespace Engine
