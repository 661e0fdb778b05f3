// Video files decoded with FFmpeg: picture frames in order as RGBA8 (top row first), and the
// sound track as mono samples. Files come from a content platform or the player's own disk, so
// every failure (no file, no video stream, a codec we lack, a corrupt packet, a picture larger
// than the picture limits allow) is returned as an error text and never thrown or crashed on.
// The decoder is not thread-safe; one thread uses one decoder (a camera thread may own one).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct VideoFrame {
    int width = 0, height = 0;
    double time = 0;  // seconds from the start of the clip
    std::vector<std::uint8_t> rgba;
};

class VideoDecoder {
public:
    // None when the file cannot be opened as a video (the reason in *error). `maxSide` refuses
    // pictures larger than that on either side before any frame is decoded.
    static std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& path, std::string* error = nullptr,
                                              int maxSide = 4096);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int Width() const;
    int Height() const;
    // Frames per second the file announces (25 when it announces none).
    double FrameRate() const;
    // Seconds; 0 when the file does not tell.
    double Duration() const;
    bool HasSound() const;

    // The next frame in presentation order. False at the end of the clip or when decoding
    // failed; Error() tells which (empty at a clean end).
    bool NextFrame(VideoFrame& out);
    // Back to the first frame; false (with Error()) when the file cannot seek.
    bool Rewind();
    const std::string& Error() const;

    // The whole sound track mixed down to mono at `rate` Hz, at most `maxSeconds` of it; empty
    // when there is none or it cannot be decoded (the reason in *error).
    std::vector<float> DecodeSound(int rate, double maxSeconds, std::string* error = nullptr) const;

private:
    struct Impl;
    explicit VideoDecoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
