/*
 * Runs a camera on its own thread and passes its newest picture to the frame loop through a
 * mutex-guarded block that both sides hold. Play starts the thread; Capture swaps each complete
 * frame into the block and raises the sequence number; Update compares that number with the last
 * one it copied to decide whether the texture changes. Failures take the same road: Capture
 * records them and Update turns them into a state. Members outside the block have no lock, so the
 * public calls belong on one thread.
 */
#include "engine/media/live_camera_texture.h"

#include <cstring>

#include "engine/core/log.h"

namespace Engine {

struct LiveCameraTexture::Shared {
    // Atomic because Capture tests it without the mutex. It is set and never cleared; Play makes a
    // new block instead.
    std::atomic<bool> stop{false};
    std::mutex mutex;
    CameraFrame latest;           // guarded by mutex
    std::uint64_t sequence = 0;   // guarded: frames delivered so far
    CameraFailure failure = CameraFailure::None;  // guarded
    std::string failureText;      // guarded
};

namespace {
constexpr int kWaitingSide = 16;

void Capture(std::shared_ptr<LiveCameraTexture::Shared> shared, std::shared_ptr<ICameraProvider> provider, CameraDevice device,
             int w, int h, int fps);
}  // namespace

LiveCameraTexture::LiveCameraTexture(std::shared_ptr<ICameraProvider> provider, CameraDevice device, int width, int height,
                                     int fps)
    : requestedWidth(width), requestedHeight(height), requestedFPS(fps), provider_(std::move(provider)),
      device_(std::move(device)), texture_(std::make_shared<Engine::Texture>(kWaitingSide, kWaitingSide)) {
    texture_->name = "camera " + device_.name;
    texture_->Fill(Color{0, 0, 0, 1});
}

LiveCameraTexture::~LiveCameraTexture() { Join(); }

void LiveCameraTexture::Play() {
    if (state_ == State::Paused) {
        state_ = shown_ > 0 ? State::Playing : State::Starting;
        return;
    }
    if (isPlaying()) return;
    // Assigning to a std::thread that is still joinable ends the process, so the previous run must
    // be joined first, even after Stop or a time-out.
    Join();
    failure_ = CameraFailure::None;
    failureText_.clear();
    // The new block counts from 0 again. With an old value of 50 left here, Update would see 0 !=
    // 50 and copy a frame that never arrived.
    seenSequence_ = 0;
    shared_ = std::make_shared<Shared>();
    thread_ = std::thread(Capture, shared_, provider_, device_, requestedWidth, requestedHeight, requestedFPS);
    state_ = State::Starting;
    playedAt_ = std::chrono::steady_clock::now();
}

void LiveCameraTexture::Pause() {
    if (isPlaying()) state_ = State::Paused;
}

// The thread is asked to end, not waited for: a source returns within a tenth of a second and
// the device is released then, so a photo taken does not hold up its frame. Play (and the
// destructor) wait for it.
void LiveCameraTexture::Stop() {
    if (shared_) shared_->stop = true;
    if (state_ != State::Failed) state_ = State::Stopped;
}

void LiveCameraTexture::Join() {
    // Without the flag the join would wait for as long as the camera keeps delivering.
    if (shared_) shared_->stop = true;
    if (thread_.joinable()) thread_.join();
}

bool LiveCameraTexture::Update() {
    if (!shared_ || state_ == State::Stopped || state_ == State::Failed) return false;
    std::unique_lock lock(shared_->mutex);
    // Checked before the sequence number and the pause, so a paused camera that is lost is noticed
    // too.
    if (shared_->failure != CameraFailure::None) {
        failure_ = shared_->failure;
        failureText_ = shared_->failureText;
        lock.unlock();
        // Capture returns right after recording a failure, so this waits only for it to let go of
        // the source.
        Join();
        state_ = State::Failed;
        Log::Warning("[Camera] " + device_.name + ": " + CameraFailureName(failure_) +
                     (failureText_.empty() ? std::string() : " (" + failureText_ + ")"));
        return false;
    }
    if (shared_->sequence == seenSequence_) {
        lock.unlock();
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - playedAt_).count();
        // Only a camera still in Starting can time out: with the default of 5, a wait of 4.9 s
        // goes on and 5.1 s fails. Later gaps between pictures just return false.
        if (state_ == State::Starting && waited > noFrameSeconds) {
            shared_->stop = true;  // a silent device may block a while yet; Play waits for it
            state_ = State::Failed;
            failure_ = CameraFailure::NoFrame;
            failureText_ = "no picture after " + std::to_string(static_cast<int>(noFrameSeconds)) + " s";
            Log::Warning("[Camera] " + device_.name + ": no frame (" + failureText_ + ")");
        }
        return false;
    }
    // Leaves seenSequence_ alone, so a frame that arrived during the pause is shown by the first
    // Update after Play.
    if (state_ == State::Paused) return false;
    seenSequence_ = shared_->sequence;
    const CameraFrame& f = shared_->latest;
    if (f.width != texture_->Width() || f.height != texture_->Height()) texture_->Resize(f.width, f.height);
    auto pixels = texture_->MutablePixels();
    // Copied under the lock, because Capture may swap `latest` at any moment.
    std::memcpy(pixels.data(), f.rgba.data(), std::min(pixels.size(), f.rgba.size()));
    lock.unlock();
    state_ = State::Playing;
    ++shown_;
    return true;
}

const char* CameraFailureName(CameraFailure failure) {
    switch (failure) {
        case CameraFailure::None: return "none";
        case CameraFailure::NoDevice: return "no camera";
        case CameraFailure::Refused: return "access refused";
        case CameraFailure::OpenFailed: return "would not start";
        case CameraFailure::NoFrame: return "no frame";
        case CameraFailure::Lost: return "camera lost";
    }
    return "unknown";
}

namespace {

void Capture(std::shared_ptr<LiveCameraTexture::Shared> shared, std::shared_ptr<ICameraProvider> provider, CameraDevice device,
             int w, int h, int fps) {
    const auto fail = [&](CameraFailure failure, std::string text) {
        std::lock_guard lock(shared->mutex);
        shared->failure = failure;
        shared->failureText = std::move(text);
    };
    CameraOpenResult opened = provider->Open(device, w, h, fps);
    if (!opened.source) {
        // Update reads None as "no failure", so a provider that gives no source and no reason must
        // be recorded as OpenFailed.
        fail(opened.failure == CameraFailure::None ? CameraFailure::OpenFailed : opened.failure, opened.error);
        return;
    }
    // Two buffers: the thread fills `next` without the lock, then swaps it with the shared one.
    CameraFrame next;
    while (!shared->stop) {
        const auto got = opened.source->Next(next);
        if (got == ICameraSource::Grab::Lost) {
            fail(CameraFailure::Lost, "the device stopped delivering pictures");
            return;
        }
        // Only complete RGBA pictures pass, which Update's resize and copy rely on: 640 x 480 must
        // come with exactly 1,228,800 bytes.
        if (got == ICameraSource::Grab::Again || next.width <= 0 || next.height <= 0 ||
            next.rgba.size() != static_cast<size_t>(next.width) * static_cast<size_t>(next.height) * 4)
            continue;
        std::lock_guard lock(shared->mutex);
        // Swapping exchanges the buffers without copying pixels, so the lock is held only briefly.
        std::swap(shared->latest, next);
        ++shared->sequence;
    }
}

}  // namespace
}  // namespace Engine
