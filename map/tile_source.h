// Where map tiles come from and where they are kept. A tile URL template names a tile by
// "{z}", "{x}" and "{y}"; the template is a setting, so it is checked before any request: only
// http, https and file, the three names each exactly once, and nothing that could reach
// another host or folder once the numbers are put in. A tile answer is checked too: a PNG or
// JPEG of 256 x 256 pixels under a size cap, or it is refused (and never cached).
//
// The disk cache keeps one file per tile under <data>/tiles/<template hash>/<z>/<x>/<y>.tile,
// with a byte cap: the tiles used longest ago go first, except those a downloaded scenario
// holds for offline play (they stay until the last scenario that holds them is uninstalled).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/download_handler.h"

namespace Rovanter::Map {

struct TileKey {
    int z = 0, x = 0, y = 0;
    auto operator<=>(const TileKey&) const = default;
    bool Valid() const;  // 0 <= x, y < 2^z, z within 0..20
};

class TileUrlTemplate {
  public:
    // None, with the reason in `error`, for a template that may not be used.
    static std::optional<TileUrlTemplate> Parse(std::string_view text, std::string* error = nullptr);
    std::string Url(TileKey key) const;
    const std::string& Text() const { return text_; }
    // A short stable name of the template: the cache folder of its tiles.
    std::string CacheName() const;

  private:
    std::string text_;
};

// The limits a tile answer must meet.
inline constexpr std::size_t kMaxTileBytes = 512 * 1024;
// A tile's bytes checked: empty when they may be cached and drawn, otherwise why not.
std::string CheckTileBytes(std::span<const std::uint8_t> bytes);

// Keeps at most `cap` bytes of a response in memory; more fails the request.
class CappedMemoryHandler final : public Engine::DownloadHandler {
  public:
    explicit CappedMemoryHandler(std::size_t cap) : DownloadHandler(16384), cap_(cap) {}
    bool ReceiveContentLength(std::int64_t length) override;
    bool ReceiveData(std::span<const std::byte> chunk) override;
    std::span<const std::byte> Data() const override { return data_; }

  private:
    std::size_t cap_;
    std::vector<std::byte> data_;
};

class TileDiskCache {
  public:
    // `root`: <data>/tiles. The cache is read lazily on the first use.
    TileDiskCache(std::filesystem::path root, std::uint64_t capBytes);

    std::optional<std::vector<std::uint8_t>> Read(const TileUrlTemplate& source, TileKey key);
    bool Has(const TileUrlTemplate& source, TileKey key);
    // Writes the tile (atomically) and evicts the oldest unpinned tiles beyond the cap.
    bool Write(const TileUrlTemplate& source, TileKey key, std::span<const std::uint8_t> bytes);
    std::filesystem::path PathOf(const TileUrlTemplate& source, TileKey key) const;

    // The tiles a scenario holds for offline play: <root>/pins/<owner>.txt, one path a line.
    void Pin(const std::string& owner, const TileUrlTemplate& source, std::span<const TileKey> keys);
    // Removes the owner's pin and every tile of it no other owner holds; the count removed.
    int Unpin(const std::string& owner);

    std::uint64_t Bytes();
    std::uint64_t CapBytes() const { return cap_; }

  private:
    void Scan();
    void Evict();
    std::set<std::string> Pinned() const;
    std::filesystem::path root_;
    std::uint64_t cap_;
    bool scanned_ = false;
    struct Entry {
        std::uint64_t bytes = 0;
        std::uint64_t used = 0;  // order of last use
    };
    std::map<std::string, Entry> entries_;  // by path relative to root
    std::uint64_t total_ = 0, clock_ = 0;
};

}  // namespace Rovanter::Map
