/*
 * Lets an AR solver wait on the wall clock while still stepping the harness frame by frame.
 * WaitWhileFilming polls the caller's condition, which may be SomeTargetSeen, and gives up when
 * the session reports Failed or the time runs out.
 */
#include "minigames/framework/ar_solving.h"

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "minigames/framework/ar_session.h"

namespace Orvik::AR {

bool WaitWhileFilming(Engine::Harness& h, const std::function<bool()>& done, float wallSeconds) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        // Tested before the failure and the time, so a condition that already holds returns true
        // without a frame being stepped.
        if (done()) return true;
        if (const auto* session = h.world().FindObjectOfType<ArSession>(); session && session->CurrentMode() == ArSession::Mode::Failed) {
            Engine::Log::Warning("[ArSolver] the camera failed: " + session->FailureMessage());
            h.Frames(2);
            h.Snapshot("camera-failed");
            return false;
        }
        if (std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count() > wallSeconds) {
            Engine::Log::Warning("[ArSolver] the scene was not over after " + std::to_string(static_cast<int>(wallSeconds)) +
                                 " seconds of filming");
            return false;
        }
        h.Frames(1);
        // Sleeps at least 2 ms a pass, so the default 60 seconds allow at most about 30,000
        // frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool SomeTargetSeen(Engine::Harness& h) {
    const auto* session = h.world().FindObjectOfType<ArSession>();
    return session != nullptr && session->AnyTargetFound();
}

}  // namespace Orvik::AR
