// The module's one exported function: the table over the FFmpeg and OpenCV code built into it.
// Everything else in the module is hidden, so its classes never meet the executable's forwarding
// classes of the same names.
#include "engine/media/media_codecs.h"

namespace Engine::MediaCodecs {

// The objects behind the table's handles; only the module knows what they hold.
struct Video {
    // Never null: videoOpen makes a Video only around an opened decoder, and D dereferences it
    // unchecked.
    std::unique_ptr<VideoDecoder> decoder;
};
struct Tracker {
    explicit Tracker(const Vision::TrackerSettings& s) : tracker(s) {}
    Vision::ImageTargetTracker tracker;
};

namespace {

// D and T unwrap a handle without a null check, so the table's callers must pass one that is open.
// The const overloads keep the read-only entries read-only.
VideoDecoder& D(Video* v) { return *v->decoder; }
const VideoDecoder& D(const Video* v) { return *v->decoder; }
Vision::ImageTargetTracker& T(Tracker* t) { return t->tracker; }
const Vision::ImageTargetTracker& T(const Tracker* t) { return t->tracker; }

// Fills the table with lambdas that capture nothing, which is what lets them convert to plain
// function pointers. Each entry needs its assignment here: the pointers have no default value, so
// one left out would hold garbage.
Table MakeTable() {
    Table t;
    t.version = kVersion;
    t.videoOpen = [](const std::filesystem::path& path, std::string* error, int maxSide) -> Video* {
        // On failure the decoder's own reason is already in *error and the caller gets a null
        // handle, with nothing to close.
        auto decoder = VideoDecoder::Open(path, error, maxSide);
        if (!decoder) return nullptr;
        return new Video{std::move(decoder)};
    };
    t.videoClose = [](Video* v) { delete v; };
    t.videoWidth = [](const Video* v) { return D(v).Width(); };
    t.videoHeight = [](const Video* v) { return D(v).Height(); };
    t.videoFrameRate = [](const Video* v) { return D(v).FrameRate(); };
    t.videoDuration = [](const Video* v) { return D(v).Duration(); };
    t.videoHasSound = [](const Video* v) { return D(v).HasSound(); };
    t.videoNextFrame = [](Video* v, VideoFrame& out) { return D(v).NextFrame(out); };
    t.videoRewind = [](Video* v) { return D(v).Rewind(); };
    // The return type is spelled out because a lambda would otherwise return a copy, which does
    // not fit the table's signature. The reference points into the decoder and ends with
    // videoClose.
    t.videoError = [](const Video* v) -> const std::string& { return D(v).Error(); };
    t.videoDecodeSound = [](const Video* v, int rate, double maxSeconds, std::string* error) {
        return D(v).DecodeSound(rate, maxSeconds, error);
    };

    t.trackerNew = [](const Vision::TrackerSettings& s) { return new Tracker(s); };
    t.trackerDelete = [](Tracker* tr) { delete tr; };
    t.trackerAddTarget = [](Tracker* tr, std::string name, const Vision::PixelView& picture, std::string* error) {
        const int index = T(tr).AddTarget(std::move(name), picture);
        // Written on every call, not only when the index is -1, so callers should judge success by
        // the index.
        if (error) *error = T(tr).LastError();
        return index;
    };
    t.trackerTargetCount = [](const Tracker* tr) { return T(tr).TargetCount(); };
    t.trackerTargetName = [](const Tracker* tr, int target) -> const std::string& { return T(tr).TargetName(target); };
    t.trackerTargetSize = [](const Tracker* tr, int target) { return T(tr).TargetSize(target); };
    t.trackerTrack = [](Tracker* tr, const Vision::PixelView& frame) { return T(tr).Track(frame); };
    t.trackerState = [](const Tracker* tr, int target) -> const Vision::TargetState& { return T(tr).State(target); };
    t.trackerReset = [](Tracker* tr) { T(tr).Reset(); };
    t.limitThreads = [](int threads) { Vision::LimitVisionThreads(threads); };
    return t;
}

}  // namespace
}  // namespace Engine::MediaCodecs

// C linkage keeps the symbol name equal to kEntryPoint, by which the loader looks it up.
extern "C" __attribute__((visibility("default"))) const Engine::MediaCodecs::Table* rovanter_media_codecs() {
    // Built once, on the first call; the pointer handed out stays valid while the module is
    // loaded.
    static const Engine::MediaCodecs::Table table = Engine::MediaCodecs::MakeTable();
    return &table;
}
