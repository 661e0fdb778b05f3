// The executable's ImageTargetTracker: the tracker built into the media module, opened when the
// first tracker is made (engine/media/media_codecs.h). Without the module a tracker learns no
// target and finds nothing; the module's loader has said why in the log.
#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/media/media_codecs.h"

namespace Engine::Vision {
namespace {
// A thread limit asked for before the module is open, applied once it is: asking must not open it.
std::atomic<int> threadWish{-1};
}  // namespace

struct ImageTargetTracker::Impl {
    const MediaCodecs::Table* codecs = nullptr;
    MediaCodecs::Tracker* tracker = nullptr;
    std::string unavailable;  // why there is no tracker
    ~Impl() {
        if (tracker) codecs->trackerDelete(tracker);
    }
    [[noreturn]] static void NoSuchTarget() { throw std::out_of_range("no such image target"); }
};

ImageTargetTracker::ImageTargetTracker(TrackerSettings settings) : impl_(std::make_unique<Impl>()) {
    impl_->codecs = MediaCodecs::Load(&impl_->unavailable);
    if (impl_->codecs == nullptr) return;
    if (const int wish = threadWish.load(); wish >= 0) impl_->codecs->limitThreads(wish);
    impl_->tracker = impl_->codecs->trackerNew(settings);
}

ImageTargetTracker::~ImageTargetTracker() = default;

int ImageTargetTracker::AddTarget(std::string name, const PixelView& picture) {
    if (impl_->tracker == nullptr) {
        lastError_ = "cannot learn \"" + name + "\": " + impl_->unavailable;
        return -1;
    }
    return impl_->codecs->trackerAddTarget(impl_->tracker, std::move(name), picture, &lastError_);
}

int ImageTargetTracker::TargetCount() const { return impl_->tracker ? impl_->codecs->trackerTargetCount(impl_->tracker) : 0; }

const std::string& ImageTargetTracker::TargetName(int target) const {
    if (impl_->tracker == nullptr) Impl::NoSuchTarget();
    return impl_->codecs->trackerTargetName(impl_->tracker, target);
}

Vector2 ImageTargetTracker::TargetSize(int target) const {
    if (impl_->tracker == nullptr) Impl::NoSuchTarget();
    return impl_->codecs->trackerTargetSize(impl_->tracker, target);
}

const TargetState& ImageTargetTracker::State(int target) const {
    if (impl_->tracker == nullptr) Impl::NoSuchTarget();
    return impl_->codecs->trackerState(impl_->tracker, target);
}

void ImageTargetTracker::Reset() {
    if (impl_->tracker) impl_->codecs->trackerReset(impl_->tracker);
}

std::vector<TargetEvent> ImageTargetTracker::Track(const PixelView& frame) {
    return impl_->tracker ? impl_->codecs->trackerTrack(impl_->tracker, frame) : std::vector<TargetEvent>{};
}

void LimitVisionThreads(int threads) {
    threadWish.store(std::max(threads, 0));
    if (const MediaCodecs::Table* codecs = MediaCodecs::IfLoaded()) codecs->limitThreads(threads);
}

}  // namespace Engine::Vision
