#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace Engine {
namespace {
std::atomic<std::uint64_t> nextTextureId{1};

struct Observers {
    std::mutex mutex;
    std::vector<TextureObserver*> list;
};
Observers& observers() {
    static Observers o;
    return o;
}

// Pictures bigger than this are refused before decoding: a hostile header must not make us
// allocate gigabytes.
constexpr int kMaxSide = 16384;

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

void TextureObserver::Register(TextureObserver* observer) {
    std::lock_guard lock(observers().mutex);
    observers().list.push_back(observer);
}
void TextureObserver::Unregister(TextureObserver* observer) {
    std::lock_guard lock(observers().mutex);
    std::erase(observers().list, observer);
}

Texture::Texture(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0), id_(nextTextureId++) {}

Texture::~Texture() {
    std::lock_guard lock(observers().mutex);
    for (auto* o : observers().list) o->OnTextureDestroyed(id_);
}

std::span<std::uint8_t> Texture::MutablePixels() {
    ++version_;
    return pixels_;
}

void Texture::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    ++version_;
}

Color Texture::GetPixel(int x, int y) const {
    if (width_ == 0 || height_ == 0) return Color::Clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const size_t row = static_cast<size_t>(height_ - 1 - y);
    const std::uint8_t* p = &pixels_[(row * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return Color::Rgba8(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t row = static_cast<size_t>(height_ - 1 - y);
    std::uint8_t* p = &pixels_[(row * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++version_;
}

void Texture::Fill(Color c) {
    const std::uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], px, 4);
    ++version_;
}

bool Texture::LoadImage(std::span<const std::uint8_t> bytes) {
    DecodedImage image = DecodeImage(bytes);
    if (!image.ok()) {
        lastError_ = image.error;
        return false;
    }
    lastError_.clear();
    width_ = image.width;
    height_ = image.height;
    pixels_ = std::move(image.rgba);
    ++version_;
    return true;
}

std::vector<std::uint8_t> Texture::EncodeToPNG() const { return EncodePNG(width_, height_, pixels_); }

DecodedImage DecodeImage(std::span<const std::uint8_t> bytes) {
    DecodedImage out;
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        out.error = "empty or oversized picture data";
        return out;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        out.error = std::string("not a PNG or JPEG picture (") + stbi_failure_reason() + ")";
        return out;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        out.error = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " is too large";
        return out;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (pixels == nullptr) {
        out.error = std::string("picture could not be decoded (") + stbi_failure_reason() + ")";
        return out;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return out;
}

std::vector<std::uint8_t> EncodePNG(int width, int height, std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return out;
    auto sink = [](void* context, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        v->insert(v->end(), p, p + size);
    };
    stbi_write_png_to_func(sink, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

}  // namespace Engine
