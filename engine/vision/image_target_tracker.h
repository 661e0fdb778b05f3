// Finding printed pictures (image targets) in camera frames. Each target is learnt once from its
// picture (keypoints and their descriptors); every camera frame is then searched for all of them
// (descriptor matching, then a homography fitted by RANSAC over the matches), and each target is
// reported found or lost with the homography that maps the target picture's pixels onto the
// frame's pixels. Built over OpenCV; nothing of it shows through this header.
//
// A target does not flicker: once found it stays found, at its last seen place, through a few
// frames in which it is missed (motion blur, a hand passing), and is reported lost only after
// `lostAfterMisses` misses in a row. Lone lucky matches do not find a target: a fit needs
// `minInliers` matches agreeing on a plausible (convex, not vanishingly small) quadrilateral.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/homography.h"
#include "engine/core/math.h"

namespace Engine::Vision {

// A view of pixels owned by the caller, rows top first. Frames and target pictures alike.
struct PixelView {
    enum class Format { Gray8, Rgba8, Rgb8 };
    const std::uint8_t* data = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // bytes per row; 0 means width * the format's bytes per pixel
    Format format = Format::Rgba8;
};

struct TrackerSettings {
    int frameFeatures = 900;    // keypoints looked for in each frame
    int targetFeatures = 700;   // keypoints learnt from each target picture
    int workingWidth = 640;     // frames wider than this are searched at this width
    int targetSide = 480;       // target pictures are learnt at this longest side
    int minInliers = 14;        // matches that must agree on the fit for a detection
    int lostAfterMisses = 3;    // frames in a row without the target before it is lost
    float ratio = 0.78f;        // nearest / second nearest descriptor distance, at most
    float ransacPixels = 4.0f;  // reprojection tolerance of the fit, in working pixels
};

// Where a target is, in frame pixels (x right, y down), corners of its picture in the order
// top-left, top-right, bottom-right, bottom-left.
struct TargetState {
    bool found = false;
    Homography toFrame;  // target picture pixels -> frame pixels
    std::array<Vector2, 4> corners{};
    int inliers = 0;  // of the last detection
};

struct TargetEvent {
    int target = 0;
    bool found = false;  // false: lost
};

class ImageTargetTracker {
public:
    explicit ImageTargetTracker(TrackerSettings settings = {});
    ~ImageTargetTracker();
    ImageTargetTracker(const ImageTargetTracker&) = delete;
    ImageTargetTracker& operator=(const ImageTargetTracker&) = delete;

    // Learns a target from its picture. Returns its index, or -1 when the picture has too little
    // detail to be recognised (a flat colour, a tiny picture); the reason is in LastError().
    int AddTarget(std::string name, const PixelView& picture);
    int TargetCount() const;
    const std::string& TargetName(int target) const;
    // The learnt picture's size in pixels (the space of TargetState::toFrame's input).
    Vector2 TargetSize(int target) const;
    const std::string& LastError() const { return lastError_; }

    // Searches one frame for every target; returns the targets found or lost by this frame.
    // A frame that is empty or malformed counts as a frame without any target.
    std::vector<TargetEvent> Track(const PixelView& frame);
    const TargetState& State(int target) const;
    // Forgets where every target was (a new camera, a scene left): all are lost, without events.
    void Reset();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string lastError_;
};

// How many threads the vision library may use for one frame (0: its own choice). The frame loop
// and the camera's capture already keep cores busy; one is the sound choice on a phone.
void LimitVisionThreads(int threads);

}  // namespace Engine::Vision
