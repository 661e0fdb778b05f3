// The video and image-target code that stands on FFmpeg and OpenCV is built as a module of its
// own (kFileName, beside the executables) and opened the first time a scene needs a video (a
// clip, or a video file standing in for the camera) or the tracker: those libraries and the
// hundreds they pull in (GDAL, GStreamer, a second curl, ...) would cost every start-up
// otherwise, and a player that only shows a menu or a Memory scene never needs them. The module
// exports one C function returning this table; VideoDecoder and Vision::ImageTargetTracker
// forward to it, so no other code sees the module or a type of those libraries. Test executables
// link the same code directly instead (CMake target property ROVANTER_MEDIA_CODECS_LINKED).
//
// Handles are the module's own objects, owned by whoever opened them until the matching close.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/media/video_decoder.h"
#include "engine/vision/image_target_tracker.h"

namespace Engine::MediaCodecs {

inline constexpr const char* kEntryPoint = "rovanter_media_codecs";
inline constexpr const char* kFileName = "rovanter-media-codecs.so";
// Raised whenever the table changes, so that a stale module beside a newer executable is refused.
inline constexpr int kVersion = 1;

struct Video;
struct Tracker;

struct Table {
    int version = 0;

    Video* (*videoOpen)(const std::filesystem::path& path, std::string* error, int maxSide);
    void (*videoClose)(Video*);
    int (*videoWidth)(const Video*);
    int (*videoHeight)(const Video*);
    double (*videoFrameRate)(const Video*);
    double (*videoDuration)(const Video*);
    bool (*videoHasSound)(const Video*);
    bool (*videoNextFrame)(Video*, VideoFrame& out);
    bool (*videoRewind)(Video*);
    const std::string& (*videoError)(const Video*);
    std::vector<float> (*videoDecodeSound)(const Video*, int rate, double maxSeconds, std::string* error);

    Tracker* (*trackerNew)(const Vision::TrackerSettings& settings);
    void (*trackerDelete)(Tracker*);
    // The index, or -1 with the reason in *error.
    int (*trackerAddTarget)(Tracker*, std::string name, const Vision::PixelView& picture, std::string* error);
    int (*trackerTargetCount)(const Tracker*);
    const std::string& (*trackerTargetName)(const Tracker*, int target);
    Vector2 (*trackerTargetSize)(const Tracker*, int target);
    std::vector<Vision::TargetEvent> (*trackerTrack)(Tracker*, const Vision::PixelView& frame);
    const Vision::TargetState& (*trackerState)(const Tracker*, int target);
    void (*trackerReset)(Tracker*);
    void (*limitThreads)(int threads);
};

using EntryPoint = const Table* (*)();

// The module's table, opened on the first call; none when it cannot be opened (missing, stale),
// with the reason in *why. The failure is logged once for the whole process.
const Table* Load(std::string* why = nullptr);
// The table if the module is open already, without opening it.
const Table* IfLoaded();

}  // namespace Engine::MediaCodecs
