// The image-target search of an AR scene, on a thread of its own: a search takes several
// milliseconds a camera frame, which the frame loop cannot spare. The loop hands over each new
// camera picture (copied; a picture not yet started is replaced by a newer one, the latest
// wins) and collects, on later frames, where the targets were in the pictures searched, with
// every found and lost event in order, and the picture they belong to.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/render/texture.h"
#include "engine/vision/image_target_tracker.h"

namespace Orvik::AR {

class ArTrackingWorker {
public:
    // The tracker is used by the worker's thread only, until the worker is destroyed.
    explicit ArTrackingWorker(Engine::Vision::ImageTargetTracker& tracker);
    ~ArTrackingWorker();
    ArTrackingWorker(const ArTrackingWorker&) = delete;
    ArTrackingWorker& operator=(const ArTrackingWorker&) = delete;

    void Submit(const Engine::Texture& picture, std::uint64_t sequence);

    struct Result {
        std::uint64_t sequence = 0;  // of the picture the states belong to; 0: none yet
        int width = 0, height = 0;   // of that picture
        std::vector<Engine::Vision::TargetState> states;
        std::vector<Engine::Vision::TargetEvent> events;  // since the last Take, in order
        // The picture searched (RGBA, width x height), so that the screen can show the very
        // picture the targets were found in: content then sits on the target, never behind it.
        std::vector<std::uint8_t> pixels;
    };
    // What the searches finished since the last call found; `sequence` 0 when none finished.
    Result Take();
    // The sequence of the last picture whose search has finished.
    std::uint64_t Done() const;

private:
    void Run();

    Engine::Vision::ImageTargetTracker& tracker_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    // The picture waiting to be searched.
    std::vector<std::uint8_t> pending_;
    int pendingWidth_ = 0, pendingHeight_ = 0;
    std::uint64_t pendingSequence_ = 0;
    Result result_;
    std::uint64_t done_ = 0;
    std::thread thread_;
};

}  // namespace Orvik::AR
