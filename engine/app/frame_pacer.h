// How fast a window draws. A phone shows at most one picture per display refresh, and a
// picture that does not change need not be drawn again: the pacer caps frames at the refresh
// rate (whether or not the renderer waits for vsync) and, once the picture has stayed the same
// for a moment without input, steps the world slowly and skips drawing until something moves.
// Routines that wait on time still run in those slow steps, just a little later.
#pragma once

#include <cstdint>

#include "engine/ui/draw_list.h"

namespace Engine {

// Everything a drawn frame depends on: geometry, colours, textures and their pixel versions,
// texts and how they are set. Equal signatures draw the same picture.
std::uint64_t DrawListSignature(const DrawList& list);

class FramePacer {
public:
    // Unchanged frames after which the window counts as idle, and its frame length then.
    static constexpr int kIdleAfterFrames = 15;
    static constexpr double kIdleFrameSeconds = 0.1;

    explicit FramePacer(double refreshHz = 60);
    double FrameSeconds() const { return frameSeconds_; }

    // After the frame is built: whether it must be drawn (it differs from the last one drawn,
    // input arrived, or the window asked for a redraw).
    bool MustDraw(std::uint64_t signature, bool inputOrRedraw);
    bool Idle() const { return unchangedFrames_ >= kIdleAfterFrames; }
    // How long to wait after a frame that took `spentSeconds`, so that frames come no faster
    // than the refresh, or the idle rate.
    double WaitSeconds(double spentSeconds) const;

private:
    double frameSeconds_;
    std::uint64_t lastSignature_ = 0;
    bool drewOnce_ = false;
    int unchangedFrames_ = 0;
};

}  // namespace Engine
