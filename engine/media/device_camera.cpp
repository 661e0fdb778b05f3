// V4L2 capture devices through OpenCV.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "engine/media/camera_source.h"

namespace Engine {
namespace {

// Consecutive failed reads after which a device that delivered before counts as gone.
constexpr int kLostAfterFailures = 15;

struct Node {
    int index = -1;
    std::string path, card;
};

// The index of a "videoN" node, -1 otherwise.
int VideoIndex(const std::string& name) {
    if (name.rfind("video", 0) != 0 || name.size() == 5) return -1;
    if (!std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
    return name.size() > 9 ? -1 : std::stoi(name.substr(5));
}

// Opens the node to ask whether it captures pictures; errno tells why it could not be opened.
bool QueryCapture(const std::string& path, std::string& card, int& openErrno) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    if (fd < 0) {
        openErrno = errno;
        return false;
    }
    v4l2_capability cap{};
    const bool ok = ::ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0;
    ::close(fd);
    openErrno = 0;
    if (!ok) return false;
    const std::uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    card.assign(reinterpret_cast<const char*>(cap.card), strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
    return (caps & V4L2_CAP_VIDEO_CAPTURE) != 0;
}

std::vector<Node> Nodes(const std::filesystem::path& folder) {
    std::vector<Node> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const int index = VideoIndex(entry.path().filename().string());
        if (index < 0) continue;
        Node n{index, entry.path().string(), {}};
        int err = 0;
        // A node we may not open is still listed: opening it then says "refused" to the player.
        if (QueryCapture(n.path, n.card, err) || err == EACCES || err == EPERM) out.push_back(n);
    }
    std::sort(out.begin(), out.end(), [](const Node& a, const Node& b) { return a.index < b.index; });
    return out;
}

std::string DeviceName(const Node& n) { return (n.card.empty() ? std::string("camera") : n.card) + " (" + n.path + ")"; }

class DeviceSource final : public ICameraSource {
public:
    explicit DeviceSource(std::unique_ptr<cv::VideoCapture> capture) : capture_(std::move(capture)) {}
    Grab Next(CameraFrame& out) override {
        if (!capture_->read(bgr_) || bgr_.empty()) return ++failures_ >= kLostAfterFailures ? Grab::Lost : Grab::Again;
        failures_ = 0;
        out.width = bgr_.cols;
        out.height = bgr_.rows;
        out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
        cv::Mat rgba(bgr_.rows, bgr_.cols, CV_8UC4, out.rgba.data());
        cv::cvtColor(bgr_, rgba, bgr_.channels() == 1 ? cv::COLOR_GRAY2RGBA : cv::COLOR_BGR2RGBA);
        return Grab::Frame;
    }

private:
    std::unique_ptr<cv::VideoCapture> capture_;
    cv::Mat bgr_;
    int failures_ = 0;
};

}  // namespace

std::vector<CameraDevice> DeviceCameraProvider::Devices() {
    std::vector<CameraDevice> out;
    for (const Node& n : Nodes(folder_)) out.push_back(CameraDevice{DeviceName(n), !out.empty(), {}});
    return out;
}

CameraOpenResult DeviceCameraProvider::Open(const CameraDevice& device, int width, int height, int fps) {
    for (const Node& n : Nodes(folder_)) {
        if (DeviceName(n) != device.name) continue;
        std::string card;
        int err = 0;
        if (!QueryCapture(n.path, card, err)) {
            if (err == EACCES || err == EPERM) return {nullptr, CameraFailure::Refused, n.path + ": " + std::strerror(err)};
            return {nullptr, CameraFailure::OpenFailed, n.path + (err ? std::string(": ") + std::strerror(err) : " does not capture")};
        }
        auto capture = std::make_unique<cv::VideoCapture>(n.index, cv::CAP_V4L2);
        if (!capture->isOpened()) return {nullptr, CameraFailure::OpenFailed, n.path + " would not start"};
        if (width > 0) capture->set(cv::CAP_PROP_FRAME_WIDTH, width);
        if (height > 0) capture->set(cv::CAP_PROP_FRAME_HEIGHT, height);
        if (fps > 0) capture->set(cv::CAP_PROP_FPS, fps);
        return {std::make_unique<DeviceSource>(std::move(capture)), CameraFailure::None, {}};
    }
    return {nullptr, CameraFailure::NoDevice, "no camera named " + device.name};
}

}  // namespace Engine
