// A picture or a video file standing in for a camera.
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/media/camera_source.h"
#include "engine/media/video_decoder.h"
#include "engine/render/texture.h"

namespace Engine {
namespace {

using Clock = std::chrono::steady_clock;
// The longest a source sleeps before giving its reader a chance to stop.
constexpr auto kSlice = std::chrono::milliseconds(40);

// Decides by the leading bytes, not the extension. A file that is unreadable or empty leaves
// `head` zeroed, matches neither format and goes on to the video decoder.
bool IsPictureFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::uint8_t head[4] = {};
    in.read(reinterpret_cast<char*>(head), 4);
    const bool png = head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G';
    const bool jpeg = head[0] == 0xFF && head[1] == 0xD8;
    return png || jpeg;
}

// A still picture: delivered once, then the camera just has nothing new to say.
class PictureSource final : public ICameraSource {
public:
    explicit PictureSource(CameraFrame frame) : frame_(std::move(frame)) {}
    Grab Next(CameraFrame& out) override {
        if (!sent_) {
            sent_ = true;
            // A copy, since `out` belongs to the reader, which may reuse its buffer.
            out = frame_;
            return Grab::Frame;
        }
        // Without this sleep the reader would spin on a source that returns Again immediately.
        std::this_thread::sleep_for(kSlice);
        return Grab::Again;
    }

private:
    CameraFrame frame_;
    bool sent_ = false;
};

// A video played in real time and looped, as a camera keeps filming.
class VideoSource final : public ICameraSource {
public:
    explicit VideoSource(std::unique_ptr<VideoDecoder> decoder) : decoder_(std::move(decoder)) {}
    Grab Next(CameraFrame& out) override {
        // A decoded frame waits in frame_ until it is due. Calls made in the meantime skip
        // decoding, otherwise each Again would lose a frame.
        if (!pending_) {
            if (!decoder_->NextFrame(frame_)) {
                // The end of the file leads to a rewind. A decoder error, a failed rewind or a
                // pass without a single frame ends the camera; the last case would otherwise
                // rewind forever.
                if (!decoder_->Error().empty() || frames_ == 0 || !decoder_->Rewind()) return Grab::Lost;
                // The next pass starts one frame length after the last picture: at 25 fps with the
                // last frame at 9.96 s, the start moves by 10.0 s. Advancing the old start instead
                // of reading the clock keeps decoding delays from adding up over the loops.
                loopStart_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(lastTime_ + 1.0 / decoder_->FrameRate()));
                frames_ = 0;
                return Grab::Again;
            }
            // The clock starts with the first decoded frame, so time spent opening the file does
            // not make it late. started_ stops later passes from overwriting the start computed at
            // the rewind.
            if (frames_++ == 0 && !started_) {
                loopStart_ = Clock::now();
                started_ = true;
            }
            pending_ = true;
        }
        const auto due = loopStart_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frame_.time));
        const auto now = Clock::now();
        // Long waits are cut into slices. A frame due in 100 ms returns Again twice after 40 ms
        // each, then sleeps the last 20 ms and is delivered. A frame already overdue is delivered
        // without sleeping.
        if (due > now + kSlice) {
            std::this_thread::sleep_for(kSlice);
            return Grab::Again;
        }
        if (due > now) std::this_thread::sleep_until(due);
        pending_ = false;
        lastTime_ = frame_.time;
        out.width = frame_.width;
        out.height = frame_.height;
        // The swap avoids copying the pixels and leaves the reader's old buffer in frame_ for the
        // next decode.
        out.rgba.swap(frame_.rgba);
        return Grab::Frame;
    }

private:
    std::unique_ptr<VideoDecoder> decoder_;
    VideoFrame frame_;
    bool pending_ = false, started_ = false;
    // Frames decoded in the current pass, set back to 0 at each rewind.
    int frames_ = 0;
    double lastTime_ = 0;
    Clock::time_point loopStart_{};
};

}  // namespace

CameraOpenResult NoCameraProvider::Open(const CameraDevice& device, int, int, int) {
    return {nullptr, CameraFailure::NoDevice, "no camera named " + device.name};
}

std::vector<CameraDevice> FileCameraProvider::Devices() {
    std::error_code ec;
    // A missing file means an empty list, so HasCamera() on the service turns false.
    if (!std::filesystem::is_regular_file(file_, ec)) return {};
    return {CameraDevice{file_.filename().string(), false, {}}};
}

CameraOpenResult FileCameraProvider::Open(const CameraDevice& device, int, int, int) {
    std::error_code ec;
    // Both checks are repeated here because the file may have gone since Devices() listed it.
    if (device.name != file_.filename().string() || !std::filesystem::is_regular_file(file_, ec))
        return {nullptr, CameraFailure::NoDevice, "no camera named " + device.name};
    if (IsPictureFile(file_)) {
        std::ifstream in(file_, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        DecodedImage picture = DecodeImage(bytes);
        if (!picture.ok()) return {nullptr, CameraFailure::OpenFailed, file_.filename().string() + ": " + picture.error};
        return {std::make_unique<PictureSource>(CameraFrame{picture.width, picture.height, std::move(picture.rgba)}),
                CameraFailure::None, {}};
    }
    std::string error;
    auto decoder = VideoDecoder::Open(file_, &error, CurrentPictureLimits().maxSide);
    if (!decoder) return {nullptr, CameraFailure::OpenFailed, error};
    return {std::make_unique<VideoSource>(std::move(decoder)), CameraFailure::None, {}};
}

std::shared_ptr<ICameraProvider> DesktopCameraProvider(const std::filesystem::path& cameraFile) {
    // Whether the file exists is not checked here; a wrong path shows up as a provider without
    // devices.
    if (!cameraFile.empty()) return std::make_shared<FileCameraProvider>(cameraFile);
    return std::make_shared<DeviceCameraProvider>();
}

}  // namespace Engine
