/*
 * Runs the target search on a second thread, fed and emptied through two single slots guarded by
 * one mutex. Submit fills the pending slot and wakes Run, which searches without holding the lock
 * and then fills the result slot that Take empties. The frame loop therefore never waits for a
 * search, except in the destructor.
 */
#include "minigames/framework/ar_tracking_worker.h"

#include <utility>

namespace Orvik::AR {

ArTrackingWorker::ArTrackingWorker(Engine::Vision::ImageTargetTracker& tracker) : tracker_(tracker) {
    thread_ = std::thread([this] { Run(); });
}

ArTrackingWorker::~ArTrackingWorker() {
    {
        std::lock_guard lock(mutex_);
        // Run checks stop_ before the pending picture, so a waiting picture is dropped, while a
        // search already under way is finished before join returns.
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ArTrackingWorker::Submit(const Engine::Texture& picture, std::uint64_t sequence) {
    {
        std::lock_guard lock(mutex_);
        const auto pixels = picture.Pixels();
        pending_.assign(pixels.begin(), pixels.end());
        pendingWidth_ = picture.Width();
        pendingHeight_ = picture.Height();
        // Doubles as the "picture waiting" flag, so a caller must number its pictures from 1: one
        // submitted as 0 would not wake the search.
        pendingSequence_ = sequence;
    }
    wake_.notify_one();
}

ArTrackingWorker::Result ArTrackingWorker::Take() {
    std::lock_guard lock(mutex_);
    Result out = std::move(result_);
    result_ = {};
    // The last states stay behind, so a Take with nothing new still tells where the targets were,
    // with sequence 0 and no events.
    result_.states = out.states;
    return out;
}

std::uint64_t ArTrackingWorker::Done() const {
    std::lock_guard lock(mutex_);
    return done_;
}

void ArTrackingWorker::Run() {
    std::vector<std::uint8_t> picture;
    for (;;) {
        int width = 0, height = 0;
        std::uint64_t sequence = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || pendingSequence_ != 0; });
            if (stop_) return;
            std::swap(picture, pending_);
            width = pendingWidth_;
            height = pendingHeight_;
            sequence = std::exchange(pendingSequence_, 0);
        }
        Engine::Vision::PixelView view;
        view.data = picture.data();
        view.width = width;
        view.height = height;
        view.format = Engine::Vision::PixelView::Format::Rgba8;
        // A picture smaller than it claims is not searched (a texture resized meanwhile).
        if (picture.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) view = {};
        // Also called with the empty view of a rejected picture, so that its sequence still
        // reaches done_.
        std::vector<Engine::Vision::TargetEvent> events = tracker_.Track(view);
        std::vector<Engine::Vision::TargetState> states;
        for (int i = 0; i < tracker_.TargetCount(); ++i) states.push_back(tracker_.State(i));
        std::lock_guard lock(mutex_);
        result_.sequence = sequence;
        result_.width = width;
        result_.height = height;
        result_.states = std::move(states);
        // Appended, while the rest is overwritten: if pictures 4 and 5 both finish between two
        // Takes, the caller gets the states and pixels of 5 but the events of both.
        result_.events.insert(result_.events.end(), events.begin(), events.end());
        result_.pixels = std::move(picture);
        picture.clear();
        done_ = sequence;
    }
}

}  // namespace Orvik::AR
