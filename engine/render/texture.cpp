/*
 * Keeps RGBA pixels, top row first, and fills them from PNG and JPEG files within limits on size
 * and memory. A file passes the header reader, the side limit, a chunk check for PNG and a capped
 * decoder before LoadImage swaps the result into the texture. A painted texture gets its pixels at
 * the first read: code that needs the old content calls Paint, code that replaces it calls
 * ForgetPainter. Changes to the content through the texture's methods raise version_, and decoded
 * pictures count towards one total shared by all textures.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include <stb/stb_image_write.h>

#include "engine/render/bounded_decoder.h"

namespace Engine {
namespace {
std::atomic<std::uint64_t> nextTextureId{1};

struct Observers {
    std::mutex mutex;
    std::vector<TextureObserver*> list;
};
// Built on first use, so an observer may register while other static objects are still being
// constructed.
Observers& observers() {
    static Observers o;
    return o;
}

std::mutex limitsMutex;
PictureLimits limits;
// The pixel bytes LoadImage has put into living textures. Resize and the destructor take a
// texture's share off again.
std::atomic<std::uint64_t> decodedBytes{0};

// Rounds up, so a single byte already reads as 1 MB in messages.
std::uint64_t Megabytes(std::uint64_t bytes) { return (bytes + (1u << 20) - 1) >> 20; }

// The caller must have checked that `count` bytes exist at `at`; more than 4 would not fit the
// result. The bytes 01 E0 give 480.
std::uint32_t BigEndian(std::span<const std::uint8_t> b, size_t at, int count) {
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

std::string FirstBytes(std::span<const std::uint8_t> bytes) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < std::min<size_t>(bytes.size(), 8); ++i) {
        if (i) out += ' ';
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 15];
    }
    return out;
}

void ReadPngHeader(std::span<const std::uint8_t> b, PictureHeader& h) {
    // Signature, then the IHDR chunk: length, type, width, height.
    if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) {
        h.error = "PNG picture without its header (" + std::to_string(b.size()) + " bytes)";
        return;
    }
    const std::uint32_t w = BigEndian(b, 16, 4), h32 = BigEndian(b, 20, 4);
    // Tested while still unsigned: a value above INT32_MAX would not fit the int fields.
    if (w == 0 || h32 == 0 || w > INT32_MAX || h32 > INT32_MAX) {
        h.error = "PNG picture with an impossible size (" + std::to_string(w) + " x " + std::to_string(h32) + ")";
        return;
    }
    h.width = static_cast<int>(w);
    h.height = static_cast<int>(h32);
}

// Whether every chunk of a PNG file lies within the file; otherwise why not. The decoder grows
// its buffer for the compressed data to the length a chunk announces before it reads that
// chunk, so a file of a few dozen bytes announcing a 2 GB chunk had it ask for 2 GB.
std::string PngChunkBeyondEnd(std::span<const std::uint8_t> b) {
    // Skips the 8-byte signature.
    size_t at = 8;
    while (at + 8 <= b.size()) {
        const size_t length = BigEndian(b, at, 4);
        const std::string type(reinterpret_cast<const char*>(b.data() + at + 4), 4);
        // The loop condition keeps this subtraction from going below zero. Only the chunk's data
        // is checked here, not the checksum after it.
        if (length > b.size() - at - 8)
            return "its " + type + " chunk of " + std::to_string(length) + " bytes runs past the end of the file";
        if (type == "IEND") break;
        // Length, type and checksum take 4 bytes each around the data, so a 13-byte IHDR at 8
        // leads to the next chunk at 33.
        at += 12 + length;
    }
    return {};
}

void ReadJpegHeader(std::span<const std::uint8_t> b, PictureHeader& h) {
    // Skips the start marker, which ReadPictureHeader has already matched.
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) {
            h.error = "JPEG picture with a broken header";
            return;
        }
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            // Moves one byte only, since the second FF may itself begin the marker.
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) break;  // end or image data before any frame header
        const size_t length = BigEndian(b, at + 2, 2);
        // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding conditions).
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Height and width end 9 bytes after the marker's start, while the loop has only
            // checked 4. A length of 7 covers itself, the precision byte and both sizes.
            if (length < 7 || at + 9 > b.size()) break;
            h.height = static_cast<int>(BigEndian(b, at + 5, 2));
            h.width = static_cast<int>(BigEndian(b, at + 7, 2));
            if (h.width == 0 || h.height == 0)
                h.error = "JPEG picture with an impossible size (" + std::to_string(h.width) + " x " +
                          std::to_string(h.height) + ")";
            return;
        }
        // The length counts its own two bytes, so anything below 2 is damaged.
        if (length < 2) break;
        at += 2 + length;
    }
    h.error = "JPEG picture without a frame header (" + std::to_string(b.size()) + " bytes)";
}

// The largest buffer the decoder may need for a picture of this header and file, with room to
// spare; a buffer beyond it can only come from data that inflates past what the header says.
// PNG: the inflated rows (the decoder starts from their exact size and doubles when the data
// runs past it, as interlaced rows may by a few bytes), the pixels at up to 16 bits per channel,
// and the compressed data gathered from its chunks. JPEG: a component or the pixels, each
// padded to whole blocks.
size_t DecoderCap(std::span<const std::uint8_t> b, const PictureHeader& header, bool png) {
    // The caller has already held both sides to its limit, which keeps the products below in
    // bounds.
    const size_t w = static_cast<size_t>(header.width), h = static_cast<size_t>(header.height);
    size_t need = 2 * b.size();
    if (png) {
        // Bytes 24 and 25 hold the bit depth and colour type. A damaged depth is clamped, and a
        // missing one counts as 16, the largest.
        const size_t depth = b.size() > 24 ? std::clamp<size_t>(b[24], 1, 16) : 16;
        size_t channels = 4;
        if (b.size() > 25) {
            switch (b[25]) {
            case 0: case 3: channels = 1; break;  // grey, palette
            case 2: channels = 3; break;          // RGB
            case 4: channels = 2; break;          // grey and alpha
            default: channels = 4; break;
            }
        }
        // Each row is rounded up to whole bytes, and the added h is one filter byte per row. A 100
        // x 50 RGB picture at 8 bits has 15050 bytes of rows; twice that is 30100, so the 40000
        // for 16-bit pixels decides if the file is small.
        const size_t rows = ((w * depth + 7) / 8) * h * channels + h;
        need = std::max({need, 2 * rows, w * h * 8});
    } else {
        need = std::max(need, (w + 16) * (h + 16) * 8);
    }
    // The extra megabyte leaves tiny pictures room for the decoder's own state and small buffers.
    return need + (1u << 20);
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

// The list keeps the bare pointer and does not own it, so an observer must unregister before it is
// destroyed.
void TextureObserver::Register(TextureObserver* observer) {
    std::lock_guard lock(observers().mutex);
    observers().list.push_back(observer);
}
void TextureObserver::Unregister(TextureObserver* observer) {
    std::lock_guard lock(observers().mutex);
    // Removes every entry for this observer, even if it was registered twice.
    std::erase(observers().list, observer);
}

// Negative sides become 0. The buffer is sized from the clamped members, so width_ and height_
// must stay declared before pixels_.
Texture::Texture(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0), id_(nextTextureId++) {}

Texture::~Texture() {
    decodedBytes -= decodedBytes_;
    std::lock_guard lock(observers().mutex);
    // Observers are called with the list's mutex held, on whichever thread drops the last
    // reference. They must not register, unregister or destroy another texture from the call, as
    // each would lock the same mutex again.
    for (auto* o : observers().list) o->OnTextureDestroyed(id_);
}

std::shared_ptr<Texture> Texture::Painted(int width, int height, std::function<void(std::span<std::uint8_t>)> paint) {
    // Made as 0 x 0 so that no pixels are allocated yet; Paint allocates them from the size set
    // below.
    auto texture = std::make_shared<Texture>(0, 0);
    texture->width_ = std::max(width, 0);
    texture->height_ = std::max(height, 0);
    texture->painter_ = std::move(paint);
    texture->painted_ = texture->painter_ == nullptr;
    return texture;
}

// Runs the painter at most once, even when several threads read first. The acquire load pairs with
// the release store at the end, so a thread that finds painted_ set also sees the finished pixels.
// The painter runs under paintMutex_ and must write only to its span: reading this texture from
// inside it would lock the mutex again.
void Texture::Paint() const {
    if (painted_.load(std::memory_order_acquire)) return;
    std::lock_guard lock(paintMutex_);
    if (painted_.load(std::memory_order_relaxed)) return;
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    // Moved out so that whatever the painter captured is freed once it has run.
    auto paint = std::move(painter_);
    painter_ = nullptr;
    paint(pixels_);
    painted_.store(true, std::memory_order_release);
}

// Drops the painter without running it. pixels_ may still be empty afterwards although the texture
// counts as painted, so the caller must fill it next.
void Texture::ForgetPainter() {
    if (painted_.load(std::memory_order_acquire)) return;
    std::lock_guard lock(paintMutex_);
    painter_ = nullptr;
    painted_.store(true, std::memory_order_release);
}

std::span<const std::uint8_t> Texture::Pixels() const {
    Paint();
    return pixels_;
}

std::span<std::uint8_t> Texture::MutablePixels() {
    Paint();
    // Raised once, at the call. Writes made later through a kept span do not raise it again, and
    // Resize or LoadImage can leave such a span dangling.
    ++version_;
    return pixels_;
}

// Discards the old content and leaves transparent black. The new pixels do not count as decoded,
// so the texture's share of the total is given back.
void Texture::Resize(int width, int height) {
    ForgetPainter();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    decodedBytes -= decodedBytes_;
    decodedBytes_ = 0;
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    ++version_;
}

Color Texture::GetPixel(int x, int y) const {
    Paint();
    if (width_ == 0 || height_ == 0) return Color::Clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // y counts from the bottom but rows are stored from the top: with height 4, y = 0 is row 3.
    const size_t row = static_cast<size_t>(height_ - 1 - y);
    const std::uint8_t* p = &pixels_[(row * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return Color::Rgba8(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixel(int x, int y, Color c) {
    // Writes outside the picture are ignored, whereas GetPixel clamps to the nearest edge pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Must come before the write, or the painter would later overwrite the new pixel.
    Paint();
    const size_t row = static_cast<size_t>(height_ - 1 - y);
    std::uint8_t* p = &pixels_[(row * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++version_;
}

void Texture::Fill(Color c) {
    // Every pixel is about to be replaced, so a waiting painter is dropped and only its buffer
    // allocated.
    if (!painted_.load(std::memory_order_acquire)) {
        ForgetPainter();
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    }
    const std::uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], px, 4);
    ++version_;
}

// Replaces the content with a decoded file. On failure the old pixels, size and version stay as
// they were and only lastError_ changes.
bool Texture::LoadImage(std::span<const std::uint8_t> bytes) {
    const PictureLimits limits = CurrentPictureLimits();
    const PictureHeader header = ReadPictureHeader(bytes);
    if (header.error.empty()) {
        // This texture's own pixels are given back when the new ones replace them.
        const std::uint64_t need = static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(header.height) * 4;
        // With a 256 MB budget and 250 MB in use, 64 of them by this texture, inUse is 186. A 4096
        // x 4096 picture needs 64 MB and fits, though it would not if its predecessor were counted
        // too.
        const std::uint64_t inUse = decodedBytes.load() - decodedBytes_;
        // A picture with too long a side skips this test, so that DecodeImage reports the side
        // rather than the budget.
        if (header.width <= limits.maxSide && header.height <= limits.maxSide && inUse + need > limits.budgetBytes) {
            lastError_ = "picture budget of " + std::to_string(Megabytes(limits.budgetBytes)) + " MB reached: " +
                         std::to_string(Megabytes(inUse)) + " MB of pictures are decoded, this " +
                         std::to_string(header.width) + " x " + std::to_string(header.height) + " " + header.format +
                         " picture needs " + std::to_string(Megabytes(need)) + " MB more";
            return false;
        }
    }
    DecodedImage image = DecodeImage(bytes, limits.maxSide);
    if (!image.ok()) {
        lastError_ = image.error;
        return false;
    }
    lastError_.clear();
    // From here nothing is refused any more, so the old content can go.
    ForgetPainter();
    width_ = image.width;
    height_ = image.height;
    pixels_ = std::move(image.rgba);
    decodedBytes -= decodedBytes_;
    decodedBytes_ = pixels_.size();
    decodedBytes += decodedBytes_;
    ++version_;
    return true;
}

// Applies to later loads; pictures already decoded stay, even if they exceed the new budget.
void SetPictureLimits(const PictureLimits& l) {
    std::lock_guard lock(limitsMutex);
    limits = l;
}

PictureLimits CurrentPictureLimits() {
    std::lock_guard lock(limitsMutex);
    // Returns a copy, so a load works with one consistent set of limits even if they change
    // meanwhile.
    return limits;
}

std::uint64_t DecodedPictureBytes() { return decodedBytes.load(); }

// Finds format and size without decoding anything. An empty error means that both sides are above
// 0.
PictureHeader ReadPictureHeader(std::span<const std::uint8_t> bytes) {
    PictureHeader h;
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.empty()) {
        h.error = "empty picture file (0 bytes)";
    } else if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) {
        h.format = "PNG";
        ReadPngHeader(bytes, h);
    } else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        h.format = "JPEG";
        ReadJpegHeader(bytes, h);
    } else {
        h.error = "not a PNG or JPEG picture (" + std::to_string(bytes.size()) + " bytes starting " +
                  FirstBytes(bytes) + ")";
    }
    return h;
}

DecodedImage DecodeImage(std::span<const std::uint8_t> bytes) { return DecodeImage(bytes, CurrentPictureLimits().maxSide); }

std::vector<std::uint8_t> Texture::EncodeToPNG() const {
    Paint();
    return EncodePNG(width_, height_, pixels_);
}

// Checks run before the decoder allocates anything, and each failure returns with `error` set and
// no pixels.
DecodedImage DecodeImage(std::span<const std::uint8_t> bytes, int maxSide) {
    DecodedImage out;
    const PictureHeader header = ReadPictureHeader(bytes);
    if (!header.error.empty()) {
        out.error = header.error;
        return out;
    }
    const std::string size = std::to_string(header.width) + " x " + std::to_string(header.height);
    if (header.width > maxSide || header.height > maxSide) {
        out.error = std::string(header.format) + " picture too large: " + size + " pixels, the longest side allowed is " +
                    std::to_string(maxSide);
        return out;
    }
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        out.error = std::string(header.format) + " picture file too large (" + std::to_string(bytes.size()) + " bytes)";
        return out;
    }
    const bool png = std::string_view(header.format) == "PNG";
    if (png) {
        if (std::string beyond = PngChunkBeyondEnd(bytes); !beyond.empty()) {
            out.error = "PNG picture of " + size + " could not be decoded (" + beyond + ")";
            return out;
        }
    }
    const size_t cap = DecoderCap(bytes, header, png);
    // The cap derives from the announced size, so data that inflates far beyond it is stopped
    // during decoding.
    detail::BoundedDecode decoded = detail::DecodeBounded(bytes, cap);
    if (decoded.rgba == nullptr) {
        out.error = std::string(header.format) + " picture of " + size + " could not be decoded (" +
                    (decoded.overCap ? "its data would need a buffer of more than " + std::to_string(cap) +
                                           " bytes, more than a picture of that size needs"
                                     : std::string(decoded.failure)) +
                    ")";
        return out;
    }
    const int w = decoded.width, h = decoded.height;
    // The side limit, the budget and the cap all relied on the header's size, so a result of
    // another size is refused. The decoder's buffer must be freed on this path too.
    if (w != header.width || h != header.height) {
        detail::FreeBoundedDecode(decoded.rgba);
        out.error = std::string(header.format) + " picture announces " + size + " but decodes to " + std::to_string(w) +
                    " x " + std::to_string(h);
        return out;
    }
    out.width = w;
    out.height = h;
    // Copied because the buffer belongs to the decoder and must go back through FreeBoundedDecode.
    out.rgba.assign(decoded.rgba, decoded.rgba + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    detail::FreeBoundedDecode(decoded.rgba);
    return out;
}

// Returns an empty vector for a side of 0 or less, or for fewer bytes than the size needs; surplus
// bytes are ignored.
std::vector<std::uint8_t> EncodePNG(int width, int height, std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return out;
    // The writer takes a plain function pointer, so the lambda captures nothing and gets the
    // vector through `context`. It appends, so the data may arrive in several pieces.
    auto sink = [](void* context, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        v->insert(v->end(), p, p + size);
    };
    stbi_write_png_to_func(sink, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

}  // namespace Engine
