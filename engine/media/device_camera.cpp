// V4L2 capture devices, read directly through the kernel's interface: memory-mapped buffers
// of YUYV or MJPEG pictures, converted to RGBA. (A capture library would load an image stack,
// a network stack and a media framework into every start of the player for this.)
#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/media/camera_source.h"
#include "engine/render/texture.h"

namespace Engine {
namespace {

struct Node {
    int index = -1;
    std::string path, card;
};

// The index of a "videoN" node, -1 otherwise.
int VideoIndex(const std::string& name) {
    if (name.rfind("video", 0) != 0 || name.size() == 5) return -1;
    if (!std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
    // At most four digits reach stoi, so it cannot overflow: "video12" gives 12, "video12345"
    // gives -1.
    return name.size() > 9 ? -1 : std::stoi(name.substr(5));
}

// Opens the node to ask whether it captures pictures; errno tells why it could not be opened.
bool QueryCapture(const std::string& path, std::string& card, int& openErrno) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    if (fd < 0) {
        // Saved before anything else can change errno; Nodes() and Open() tell a refused node from
        // a broken one by it.
        openErrno = errno;
        return false;
    }
    v4l2_capability cap{};
    const bool ok = ::ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0;
    ::close(fd);
    // Zero with a false result means the node opened but is no capture device; Nodes() then leaves
    // it out.
    openErrno = 0;
    if (!ok) return false;
    // One driver can expose several nodes. With V4L2_CAP_DEVICE_CAPS set, device_caps describes
    // this node, while capabilities covers the whole device and could make a metadata node look
    // like a camera.
    const std::uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    card.assign(reinterpret_cast<const char*>(cap.card), strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
    return (caps & V4L2_CAP_VIDEO_CAPTURE) != 0;
}

std::vector<Node> Nodes(const std::filesystem::path& folder) {
    std::vector<Node> out;
    std::error_code ec;
    // The error_code form yields an empty range when the folder cannot be read, so the result is
    // an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const int index = VideoIndex(entry.path().filename().string());
        if (index < 0) continue;
        Node n{index, entry.path().string(), {}};
        int err = 0;
        // A node we may not open is still listed: opening it then says "refused" to the player.
        if (QueryCapture(n.path, n.card, err) || err == EACCES || err == EPERM) out.push_back(n);
    }
    // Directory order is unspecified, and Devices() makes the first entry the back camera.
    // Comparing numbers puts video2 ahead of video10, which comparing text would not.
    std::sort(out.begin(), out.end(), [](const Node& a, const Node& b) { return a.index < b.index; });
    return out;
}

// The path keeps two cameras of the same model apart. Open() finds the device by comparing this
// exact string, so listing and opening must both build it here.
std::string DeviceName(const Node& n) { return (n.card.empty() ? std::string("camera") : n.card) + " (" + n.path + ")"; }

// Repeats a call that a signal interrupted, so EINTR does not pass for a device failure.
int Xioctl(int fd, unsigned long request, void* arg) {
    int rc;
    do rc = ::ioctl(fd, request, arg);
    while (rc == -1 && errno == EINTR);
    return rc;
}

std::uint8_t Clamp255(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// Owns the descriptor and the mapped buffers from the moment StartStreaming() succeeds. Buffers
// circulate: the driver fills a queued one, Next() takes it out, converts it and queues it again.
class DeviceSource final : public ICameraSource {
public:
    struct Buffer {
        // mmap reports failure as MAP_FAILED, not null, so this value marks a buffer with nothing
        // to unmap.
        void* start = MAP_FAILED;
        size_t length = 0;
    };
    DeviceSource(int fd, std::vector<Buffer> buffers, std::uint32_t format, int width, int height, int stride)
        : fd_(fd), buffers_(std::move(buffers)), format_(format), width_(width), height_(height), stride_(stride) {}
    ~DeviceSource() override {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // Streaming stops before the buffers are unmapped and the descriptor is closed, so the
        // driver is no longer filling them.
        Xioctl(fd_, VIDIOC_STREAMOFF, &type);
        for (auto& b : buffers_)
            if (b.start != MAP_FAILED) ::munmap(b.start, b.length);
        ::close(fd_);
    }
    Grab Next(CameraFrame& out) override {
        pollfd p{fd_, POLLIN, 0};
        // Waits at most 100 ms, so the reading thread regularly gets control back and can stop
        // even when the camera delivers nothing.
        const int ready = ::poll(&p, 1, 100);
        if (ready == 0 || (ready < 0 && errno == EINTR)) return Grab::Again;
        if (ready < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return Grab::Lost;
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        // A dequeued buffer belongs to us until it is queued again, so the driver does not write
        // into it during the conversion. The descriptor is non-blocking, hence EAGAIN when no
        // picture is ready after all.
        if (Xioctl(fd_, VIDIOC_DQBUF, &buf) != 0) return errno == EAGAIN ? Grab::Again : Grab::Lost;
        Grab result = Grab::Again;
        // A picture the driver flags as damaged is skipped: the result stays Again, but the buffer
        // still goes back to the queue below.
        if (buf.index < buffers_.size() && !(buf.flags & V4L2_BUF_FLAG_ERROR)) {
            const std::span<const std::uint8_t> data(static_cast<const std::uint8_t*>(buffers_[buf.index].start),
                                                     std::min<size_t>(buf.bytesused, buffers_[buf.index].length));
            // YuyvToRgba() does no bounds check of its own, so a short picture must be stopped
            // here. At 640x480 with a stride of 1280, 614400 bytes are needed.
            if (format_ == V4L2_PIX_FMT_YUYV && data.size() >= static_cast<size_t>(stride_) * static_cast<size_t>(height_)) {
                YuyvToRgba(data, width_, height_, stride_, out.rgba);
                out.width = width_;
                out.height = height_;
                result = Grab::Frame;
            } else if (format_ == V4L2_PIX_FMT_MJPEG) {
                DecodedImage picture = DecodeImage(data);
                // A picture that does not decode leaves `out` untouched and counts as Again, so
                // one bad JPEG does not end the camera.
                if (picture.ok()) {
                    out.width = picture.width;
                    out.height = picture.height;
                    out.rgba = std::move(picture.rgba);
                    result = Grab::Frame;
                }
            }
        }
        // Runs for skipped pictures too; a buffer kept back would be lost to the driver, and after
        // a few of them no picture could arrive. It comes after the conversion because the driver
        // may overwrite the buffer from here on.
        if (Xioctl(fd_, VIDIOC_QBUF, &buf) != 0) return Grab::Lost;
        return result;
    }

private:
    int fd_;
    std::vector<Buffer> buffers_;
    std::uint32_t format_;
    int width_, height_, stride_;
};

// Sets the device up for streaming: a picture format we can read near the asked size and rate,
// four mapped buffers, queued, stream on. The failure text on error.
CameraOpenResult StartStreaming(int fd, const std::string& path, int width, int height, int fps) {
    // Takes over closing the descriptor on failure, so the caller must not close it. On success
    // the DeviceSource does that.
    const auto fail = [&](const std::string& what) {
        ::close(fd);
        return CameraOpenResult{nullptr, CameraFailure::OpenFailed, path + ": " + what};
    };
    v4l2_format fmt{};
    std::uint32_t chosen = 0;
    // YUYV comes first because it needs no image decoding, just a colour conversion.
    for (std::uint32_t pixel : {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG}) {
        fmt = {};
        fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        fmt.fmt.pix.width = static_cast<std::uint32_t>(std::max(width, 1));
        fmt.fmt.pix.height = static_cast<std::uint32_t>(std::max(height, 1));
        fmt.fmt.pix.pixelformat = pixel;
        fmt.fmt.pix.field = V4L2_FIELD_ANY;
        // VIDIOC_S_FMT may succeed and still put another format in place of the requested one, so
        // the returned pixelformat has to be compared.
        if (Xioctl(fd, VIDIOC_S_FMT, &fmt) == 0 && fmt.fmt.pix.pixelformat == pixel) {
            chosen = pixel;
            break;
        }
    }
    if (chosen == 0) return fail("offers no picture format we read (YUYV or MJPEG)");
    // The driver writes back the size it settled on, which can differ from the request; everything
    // after this uses that size.
    const int w = static_cast<int>(fmt.fmt.pix.width), h = static_cast<int>(fmt.fmt.pix.height);
    // YUYV takes two bytes per pixel, so a driver that reports no row length gets 1280 for a width
    // of 640.
    const int stride = fmt.fmt.pix.bytesperline ? static_cast<int>(fmt.fmt.pix.bytesperline) : w * 2;
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return fail("reports an impossible picture size");
    if (fps > 0) {
        v4l2_streamparm parm{};
        parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // The interface wants the time per frame, not the rate: 30 fps is passed as 1/30 of a
        // second.
        parm.parm.capture.timeperframe = {1, static_cast<std::uint32_t>(fps)};
        Xioctl(fd, VIDIOC_S_PARM, &parm);  // a wish: a device may keep its own rate
    }
    v4l2_requestbuffers req{};
    req.count = 4;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    // The driver writes the number it granted into req.count, which may not be four. At least two
    // are needed so that one can be filled while another is being read.
    if (Xioctl(fd, VIDIOC_REQBUFS, &req) != 0 || req.count < 2) return fail("cannot stream through mapped buffers");
    std::vector<DeviceSource::Buffer> buffers(req.count);
    for (std::uint32_t i = 0; i < req.count; ++i) {
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        buf.index = i;
        if (Xioctl(fd, VIDIOC_QUERYBUF, &buf) != 0) return fail("cannot map its buffers");
        buffers[i].length = buf.length;
        buffers[i].start = ::mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, buf.m.offset);
        // The buffer is queued as soon as it is mapped, so the driver has somewhere to write when
        // the stream starts.
        if (buffers[i].start == MAP_FAILED || Xioctl(fd, VIDIOC_QBUF, &buf) != 0) {
            for (auto& b : buffers)
                if (b.start != MAP_FAILED) ::munmap(b.start, b.length);
            return fail("cannot map its buffers");
        }
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Xioctl(fd, VIDIOC_STREAMON, &type) != 0) {
        // Every buffer was mapped by the loop above, so no MAP_FAILED test is needed here.
        for (auto& b : buffers) ::munmap(b.start, b.length);
        return fail("would not start streaming");
    }
    return {std::make_unique<DeviceSource>(fd, std::move(buffers), chosen, w, h, stride), CameraFailure::None, {}};
}

}  // namespace

// BT.601 studio range.
void YuyvToRgba(std::span<const std::uint8_t> in, int width, int height, int stride, std::vector<std::uint8_t>& out) {
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = in.data() + static_cast<size_t>(y) * static_cast<size_t>(stride);
        std::uint8_t* o = out.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x + 1 < width; x += 2) {
            // Four bytes hold Y0 U Y1 V: each pixel has its own brightness, and both share one
            // colour pair. Black is 16 and neutral colour is 128, hence the offsets.
            const int y0 = row[x * 2] - 16, u = row[x * 2 + 1] - 128, y1 = row[x * 2 + 2] - 16, v = row[x * 2 + 3] - 128;
            for (int k = 0; k < 2; ++k) {
                const int c = 298 * (k == 0 ? y0 : y1);
                std::uint8_t* p = o + (x + k) * 4;
                // Fixed-point arithmetic with 8 fraction bits; adding 128 rounds. With neutral
                // colour, Y 235 gives (298 * 219 + 128) >> 8 = 255 and Y 16 gives 0. Strong
                // colours leave the range, for example Y 235 with V 240 gives 434 for red, so the
                // result is clamped.
                p[0] = Clamp255((c + 409 * v + 128) >> 8);
                p[1] = Clamp255((c - 100 * u - 208 * v + 128) >> 8);
                p[2] = Clamp255((c + 516 * u + 128) >> 8);
                p[3] = 255;
            }
        }
    }
}

std::vector<CameraDevice> DeviceCameraProvider::Devices() {
    std::vector<CameraDevice> out;
    // `out` is still empty while the first device is built, so that one faces back and later ones
    // face front.
    for (const Node& n : Nodes(folder_)) out.push_back(CameraDevice{DeviceName(n), !out.empty(), {}});
    return out;
}

CameraOpenResult DeviceCameraProvider::Open(const CameraDevice& device, int width, int height, int fps) {
    // The folder is scanned again, so a camera unplugged since it was listed ends as NoDevice.
    for (const Node& n : Nodes(folder_)) {
        if (DeviceName(n) != device.name) continue;
        std::string card;
        int err = 0;
        // Probing first separates a refused node from one that opens but does not capture; in the
        // second case err is 0 and the text says so.
        if (!QueryCapture(n.path, card, err)) {
            if (err == EACCES || err == EPERM) return {nullptr, CameraFailure::Refused, n.path + ": " + std::strerror(err)};
            return {nullptr, CameraFailure::OpenFailed, n.path + (err ? std::string(": ") + std::strerror(err) : " does not capture")};
        }
        const int fd = ::open(n.path.c_str(), O_RDWR | O_NONBLOCK);
        if (fd < 0) {
            // Copied at once, because building the strings below may change errno.
            const int e = errno;
            return {nullptr, e == EACCES || e == EPERM ? CameraFailure::Refused : CameraFailure::OpenFailed, n.path + ": " + std::strerror(e)};
        }
        return StartStreaming(fd, n.path, width, height, fps);
    }
    return {nullptr, CameraFailure::NoDevice, "no camera named " + device.name};
}

}  // namespace Engine
