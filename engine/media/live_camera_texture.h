// A running camera shown as a texture (what a scene's raw image displays). Play starts a
// capture thread that opens the device and reads frames as fast as it delivers them; only the
// latest frame is kept, so a slow frame loop never builds a backlog and a slow camera never
// holds up the loop. Update, called once per frame by the CameraService, copies a new frame
// (if one arrived) into the texture, which a front end then uploads; nothing in Update waits
// for the camera.
//
// Until the first frame the texture is 16 x 16 and Width() reports 16, so a display waiting for
// "at least 100 pixels wide" waits for real pictures. Pause keeps the thread and the last frame
// but stops updating the texture; Stop asks the thread to end and returns at once (the device is
// released within a tenth of a second; a Play right after waits for that), and the texture keeps
// the last picture. A failure (refused, lost, no frame within noFrameSeconds) stops the
// camera and is reported by Failure(); the last picture stays on the texture.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/media/camera_source.h"
#include "engine/render/texture.h"

namespace Engine {

class LiveCameraTexture {
public:
    enum class State { Stopped, Starting, Playing, Paused, Failed };

    LiveCameraTexture(std::shared_ptr<ICameraProvider> provider, CameraDevice device, int requestedWidth,
                      int requestedHeight, int requestedFPS);
    ~LiveCameraTexture();
    LiveCameraTexture(const LiveCameraTexture&) = delete;
    LiveCameraTexture& operator=(const LiveCameraTexture&) = delete;

    const CameraDevice& Device() const { return device_; }
    const std::string& deviceName() const { return device_.name; }
    int requestedWidth, requestedHeight, requestedFPS;
    // Seconds after Play without any picture before the camera counts as failed (NoFrame).
    double noFrameSeconds = 5;

    void Play();
    void Pause();
    void Stop();
    bool isPlaying() const { return state_ == State::Starting || state_ == State::Playing; }
    State CurrentState() const { return state_; }
    CameraFailure Failure() const { return failure_; }
    const std::string& FailureText() const { return failureText_; }

    // Size of the pictures shown (16 x 16 before the first one).
    int width() const { return texture_->Width(); }
    int height() const { return texture_->Height(); }
    // Desktop cameras are never turned or mirrored; a phone port reports its sensor's values.
    int videoRotationAngle() const { return 0; }
    bool videoVerticallyMirrored() const { return false; }
    // Pictures copied into the texture so far.
    std::uint64_t FramesShown() const { return shown_; }

    const TexturePtr& Texture() const { return texture_; }
    // Copies the latest frame into the texture if a new one arrived; notices failures. Returns
    // whether the texture changed. Never blocks on the camera.
    bool Update();

    struct Shared;  // between the capture thread and the loop; internal

private:
    void Join();

    std::shared_ptr<ICameraProvider> provider_;
    CameraDevice device_;
    TexturePtr texture_;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    State state_ = State::Stopped;
    CameraFailure failure_ = CameraFailure::None;
    std::string failureText_;
    std::uint64_t shown_ = 0, seenSequence_ = 0;
    std::chrono::steady_clock::time_point playedAt_{};
};

}  // namespace Engine
