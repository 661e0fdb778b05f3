// Where camera pictures come from. A camera provider lists the devices (name, facing, the
// resolutions it reports) and opens one as a camera source; a source hands out frames one at a
// time from whatever thread reads it (LiveCameraTexture reads it on a thread of its own, so a
// slow device never holds up the frame loop).
//
// Providers on the desktop:
//   - DeviceCameraProvider: the V4L2 video devices (/dev/video*), read through the kernel's own
//     interface (memory-mapped YUYV or MJPEG pictures). The first device counts as the back
//     camera, every further one as facing the user.
//   - FileCameraProvider: one picture (PNG/JPEG) or video file shown as the back camera, for
//     desktop play, tests and rehearsal (`--camera FILE`); a video loops at its own frame rate.
//   - NoCameraProvider: no device at all.
// A phone port supplies its own provider; game code only sees ICameraProvider.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct CameraResolution {
    int width = 0, height = 0;
};

struct CameraDevice {
    std::string name;
    bool isFrontFacing = false;
    std::vector<CameraResolution> availableResolutions;
};

// One picture from a camera: RGBA8, top row first.
struct CameraFrame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Why a camera shows nothing. The scene tells the player in words and offers a way on.
enum class CameraFailure {
    None,
    NoDevice,      // no camera of that name (or none at all)
    Refused,       // the system refused access (permission)
    OpenFailed,    // the device exists but would not start
    NoFrame,       // started, but no picture came in time
    Lost,          // delivered pictures, then went away (unplugged, closed by the system)
};
const char* CameraFailureName(CameraFailure failure);

class ICameraSource {
public:
    virtual ~ICameraSource() = default;
    enum class Grab { Frame, Again, Lost };
    // Blocks until the next picture (Frame, written into `out`, reusing its buffer), a short
    // wait without one (Again: the caller may check whether to stop), or the device went away
    // (Lost). Called from one thread at a time.
    virtual Grab Next(CameraFrame& out) = 0;
};

struct CameraOpenResult {
    std::unique_ptr<ICameraSource> source;
    CameraFailure failure = CameraFailure::None;
    std::string error;  // for the log
};

class ICameraProvider {
public:
    virtual ~ICameraProvider() = default;
    virtual std::vector<CameraDevice> Devices() = 0;
    // May take a while (a V4L2 device settles); LiveCameraTexture calls it off the frame loop.
    // The requested size and rate are wishes; the frames tell the real size.
    virtual CameraOpenResult Open(const CameraDevice& device, int width, int height, int fps) = 0;
};

class NoCameraProvider final : public ICameraProvider {
public:
    std::vector<CameraDevice> Devices() override { return {}; }
    CameraOpenResult Open(const CameraDevice& device, int, int, int) override;
};

// A picture or a video file as the only camera, named after the file.
class FileCameraProvider final : public ICameraProvider {
public:
    explicit FileCameraProvider(std::filesystem::path file) : file_(std::move(file)) {}
    std::vector<CameraDevice> Devices() override;
    CameraOpenResult Open(const CameraDevice& device, int width, int height, int fps) override;
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
};

// The machine's V4L2 capture devices.
class DeviceCameraProvider final : public ICameraProvider {
public:
    // `devicesFolder` holds the video* nodes (tests point it elsewhere).
    explicit DeviceCameraProvider(std::filesystem::path devicesFolder = "/dev") : folder_(std::move(devicesFolder)) {}
    std::vector<CameraDevice> Devices() override;
    CameraOpenResult Open(const CameraDevice& device, int width, int height, int fps) override;

private:
    std::filesystem::path folder_;
};

// YUYV 4:2:2 pictures (two pixels in four bytes, rows `stride` bytes apart) as RGBA8.
void YuyvToRgba(std::span<const std::uint8_t> in, int width, int height, int stride, std::vector<std::uint8_t>& out);

// The provider the command line asks for: a file when one is given, else the devices.
std::shared_ptr<ICameraProvider> DesktopCameraProvider(const std::filesystem::path& cameraFile);

}  // namespace Engine
