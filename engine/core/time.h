// Game time of one world. Countdowns and delays use scaled time; fixed steps run at
// fixedDeltaTime of scaled time whatever the frame rate. During a fixed step deltaTime reads
// fixedDeltaTime, as a fixed-step handler expects.
#pragma once

#include <cstdint>

namespace Engine {

struct GameTime {
    double time = 0;            // scaled seconds since the world started
    float deltaTime = 0;        // scaled seconds of the current frame (or fixed step)
    float timeScale = 1;        // 0 pauses scaled time; routines waiting on seconds wait too
    double unscaledTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;       // scaled time of the last fixed step
    std::int64_t frameCount = 0;
    std::int64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

}  // namespace Engine
