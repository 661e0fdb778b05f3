// Pictures in memory. A Texture holds RGBA8 pixels (row 0 is the top row, as files store them)
// with wrap and filter modes; LoadImage decodes PNG or JPEG bytes and the texture takes the
// picture's real size. A front end uploads a texture once per pixel version and releases the
// upload when the texture dies (see TextureObserver).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

enum class TextureWrapMode { Clamp, Repeat };
enum class FilterMode { Point, Bilinear };

class Texture {
public:
    Texture(int width, int height);
    ~Texture();
    // A width x height texture whose pixels `paint` fills (RGBA8, row 0 at the top, starting
    // transparent) the first time anything reads or changes them. Pictures drawn in code for a
    // scene's authored content cost neither time nor memory until something shows them, and a
    // scene its record fills at once, or one run without a window, never draws them.
    static std::shared_ptr<Texture> Painted(int width, int height, std::function<void(std::span<std::uint8_t>)> paint);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint64_t Id() const { return id_; }
    // Bumped by every pixel change so that an uploaded copy knows it is stale.
    std::uint64_t Version() const { return version_; }

    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    FilterMode filterMode = FilterMode::Bilinear;

    // Decodes PNG or JPEG; on success the texture takes the picture's size. On failure the
    // texture is left unchanged, the reason is kept in LastError() and false is returned.
    // Pictures over CurrentPictureLimits() (longest side, or the budget of all decoded
    // pictures) are refused before decoding.
    bool LoadImage(std::span<const std::uint8_t> bytes);
    const std::string& LastError() const { return lastError_; }
    std::vector<std::uint8_t> EncodeToPNG() const;

    std::span<const std::uint8_t> Pixels() const;
    std::span<std::uint8_t> MutablePixels();  // marks the texture changed
    void Resize(int width, int height);       // contents are cleared to transparent
    Color GetPixel(int x, int y) const;       // x from the left, y from the bottom
    void SetPixel(int x, int y, Color c);
    void Fill(Color c);

private:
    // Runs the pending painter, once, whichever accessor comes first.
    void Paint() const;
    // Drops a painter that has not run: every pixel is about to be replaced.
    void ForgetPainter();
    int width_, height_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::function<void(std::span<std::uint8_t>)> painter_;
    mutable std::atomic<bool> painted_{true};
    mutable std::mutex paintMutex_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    std::uint64_t decodedBytes_ = 0;  // counted against the picture budget
    std::string lastError_;
};

using TexturePtr = std::shared_ptr<Texture>;

// Front ends register to drop their uploaded copy when a texture is destroyed.
class TextureObserver {
public:
    virtual ~TextureObserver() = default;
    virtual void OnTextureDestroyed(std::uint64_t textureId) = 0;
    static void Register(TextureObserver* observer);
    static void Unregister(TextureObserver* observer);
};

// A decoded picture file, or the decoder's error.
struct DecodedImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
    bool ok() const { return error.empty(); }
};

// What a picture file may cost once decoded. Files come from a content platform we do not
// control: a few hundred kilobytes of PNG can claim to be 16384 x 16384 (a gigabyte of RGBA),
// so the header is read and judged before anything is allocated.
struct PictureLimits {
    int maxSide = 4096;  // longest side, in pixels; larger pictures are refused
    // Sum of the RGBA bytes of every live texture decoded from a file, across all worlds.
    std::uint64_t budgetBytes = 256ull * 1024 * 1024;
};
void SetPictureLimits(const PictureLimits& limits);
PictureLimits CurrentPictureLimits();
// RGBA bytes held right now by textures that were decoded from files.
std::uint64_t DecodedPictureBytes();

// The dimensions a PNG or JPEG file announces, read from its first bytes only.
struct PictureHeader {
    const char* format = "";  // "PNG" or "JPEG"
    int width = 0, height = 0;
    std::string error;  // empty when the header was read
};
PictureHeader ReadPictureHeader(std::span<const std::uint8_t> bytes);

// Header first, then the size check against `maxSide`, then the decode. Every error names the
// format, the size or the first bytes, so that a caller can log it beside the file's name.
DecodedImage DecodeImage(std::span<const std::uint8_t> bytes, int maxSide);
DecodedImage DecodeImage(std::span<const std::uint8_t> bytes);  // with CurrentPictureLimits()
std::vector<std::uint8_t> EncodePNG(int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace Engine
