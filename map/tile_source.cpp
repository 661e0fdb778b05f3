/*
 * Checks tile addresses and tile answers, and keeps the accepted tiles in a disk cache with a byte
 * cap. A template that passes Parse yields both the request address and the name of its cache
 * folder, so one key leads to one URL and one file. The cache indexes its files by path relative
 * to the root, with one running clock giving the order of use. Pins live in text files beside the
 * tiles and are read afresh for each eviction, so pins recorded before a download protect its
 * tiles from the first write on.
 */
#include "map/tile_source.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/render/texture.h"
#include "map/geo_math.h"

namespace Rovanter::Map {
namespace fs = std::filesystem;

bool TileKey::Valid() const {
    // The zoom is checked before the shift, because shifting by a negative count is undefined. At
    // z 3, n is 8, so x and y run from 0 to 7.
    if (z < 0 || z > 20) return false;
    const long long n = 1ll << z;
    return x >= 0 && y >= 0 && x < n && y < n;
}

// Runs the checks in order and stops at the first that fails, leaving its reason in `error` when
// the caller passed one. The later checks rely on the earlier ones, as the host test needs the
// scheme's length and the brace count needs the three names found.
std::optional<TileUrlTemplate> TileUrlTemplate::Parse(std::string_view text, std::string* error) {
    auto refuse = [&](std::string why) -> std::optional<TileUrlTemplate> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (text.empty() || text.size() > 2048) return refuse("the tile address is empty or too long");
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\') return refuse("the tile address holds a space, a control character or a backslash");
    // Only the scheme is matched without regard to case. The stored text keeps its own spelling,
    // since paths and queries can depend on it.
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::size_t rest = 0;
    for (std::string_view scheme : {"http://", "https://", "file://"})
        if (lower.starts_with(scheme)) rest = scheme.size();
    if (rest == 0) return refuse("the tile address is not http, https or file");
    // The numbers go in the path or the query, never in the host.
    const std::size_t pathStart = lower.starts_with("file://") ? rest : text.find('/', rest);
    if (pathStart == std::string_view::npos || (pathStart == rest && !lower.starts_with("file://")))
        return refuse("the tile address has no host and path");
    for (std::string_view name : {"{z}", "{x}", "{y}"}) {
        const std::size_t at = text.find(name);
        if (at == std::string_view::npos) return refuse("the tile address lacks " + std::string(name));
        if (text.find(name, at + 1) != std::string_view::npos) return refuse("the tile address holds " + std::string(name) + " twice");
        if (at < pathStart) return refuse("the tile address puts " + std::string(name) + " in its host");
    }
    // Each name was found exactly once above, so three braces of each kind are accounted for. One
    // more of either belongs to an unknown or broken name that Url would leave in the request.
    if (std::count(text.begin(), text.end(), '{') != 3 || std::count(text.begin(), text.end(), '}') != 3)
        return refuse("the tile address holds a name other than {z}, {x} and {y}");
    // ".." could climb out of the intended folder, and everything after "#" is a fragment that is
    // not sent to a server.
    if (text.find("..") != std::string_view::npos || text.find('#') != std::string_view::npos)
        return refuse("the tile address holds \"..\" or \"#\"");
    TileUrlTemplate t;
    t.text_ = std::string(text);
    return t;
}

// Replaces each three-character name by its number. Digits hold no braces, so an earlier
// replacement cannot disturb a later one: "/{z}/{x}/{y}" with 3, 5, 2 becomes "/3/5/2".
std::string TileUrlTemplate::Url(TileKey key) const {
    std::string out = text_;
    for (auto [name, value] : {std::pair{"{z}", key.z}, std::pair{"{x}", key.x}, std::pair{"{y}", key.y}}) {
        const std::size_t at = out.find(name);
        if (at != std::string::npos) out.replace(at, 3, std::to_string(value));
    }
    return out;
}

// Hashes the text byte by byte, with the product wrapping at 64 bits. Changing the constants or
// the format would send existing tiles to folders no longer looked up. The same address spelled
// with other capitals gets another folder.
std::string TileUrlTemplate::CacheName() const {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text_) h = (h ^ c) * 1099511628211ull;
    char hex[17];
    // Sixteen digits, padded with zeros, and the terminator fill the 17 characters.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

std::string CheckTileBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return "the tile is empty";
    if (bytes.size() > kMaxTileBytes) return "the tile is larger than " + std::to_string(kMaxTileBytes) + " bytes";
    // The size cap comes before the header is read, and only the header is read here. A picture
    // with a good header can still fail to decode, which TileLoader::Poll checks before it stores
    // the tile.
    const Engine::PictureHeader header = Engine::ReadPictureHeader(bytes);
    if (!header.error.empty()) return "the tile is not a picture (" + header.error + ")";
    if (header.width != kTileSize || header.height != kTileSize)
        return "the tile is " + std::to_string(header.width) + " x " + std::to_string(header.height) + " pixels, not 256 x 256";
    return {};
}

// Refuses an oversized answer before any of its body is stored. A length of zero or less reserves
// nothing and passes, which leaves the cap to ReceiveData.
bool CappedMemoryHandler::ReceiveContentLength(std::int64_t length) {
    if (length > static_cast<std::int64_t>(cap_)) {
        error_ = "the answer announces " + std::to_string(length) + " bytes, more than " + std::to_string(cap_);
        return false;
    }
    if (length > 0) data_.reserve(static_cast<std::size_t>(length));
    return true;
}

bool CappedMemoryHandler::ReceiveData(std::span<const std::byte> chunk) {
    // Counted again for every chunk, because the announced length may be absent or wrong. A chunk
    // that would pass the cap is refused whole.
    if (data_.size() + chunk.size() > cap_) {
        error_ = "the answer is larger than " + std::to_string(cap_) + " bytes";
        return false;
    }
    data_.insert(data_.end(), chunk.begin(), chunk.end());
    return true;
}

TileDiskCache::TileDiskCache(fs::path root, std::uint64_t capBytes) : root_(std::move(root)), cap_(capBytes) {}

fs::path TileDiskCache::PathOf(const TileUrlTemplate& source, TileKey key) const {
    return root_ / source.CacheName() / std::to_string(key.z) / std::to_string(key.x) / (std::to_string(key.y) + ".tile");
}

// Builds the index once, from the files already on disk. Tiles get their order of use from their
// file times, so the oldest file gets clock 1 and later reads and writes count on from there. The
// flag is set first, so a missing root simply leaves an empty index.
void TileDiskCache::Scan() {
    if (scanned_) return;
    scanned_ = true;
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    for (fs::recursive_directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        // The extension keeps the pin files, which lie under the same root, out of the index and
        // the byte total.
        if (!it->is_regular_file(ec) || it->path().extension() != ".tile") continue;
        const auto size = it->file_size(ec);
        if (ec) continue;
        // The relative path with forward slashes is the key of entries_ and also the line written
        // in a pin file. Scan, Read, Write and Pin must form it the same way, or pinned tiles
        // would not be recognised.
        found.emplace_back(it->last_write_time(ec), fs::relative(it->path(), root_, ec).generic_string());
        entries_[found.back().second].bytes = size;
        total_ += size;
    }
    std::sort(found.begin(), found.end());
    for (const auto& [time, path] : found) entries_[path].used = ++clock_;
}

std::optional<std::vector<std::uint8_t>> TileDiskCache::Read(const TileUrlTemplate& source, TileKey key) {
    Scan();
    const fs::path path = PathOf(source, key);
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Checked again on the way out, as the file may have been cut short or changed since it was
    // written. A bad file counts as a miss, and a later Write of that key replaces it.
    if (!CheckTileBytes(bytes).empty()) return std::nullopt;
    std::error_code ec;
    if (auto at = entries_.find(fs::relative(path, root_, ec).generic_string()); at != entries_.end()) at->second.used = ++clock_;
    return bytes;
}

// Looks only for the file. It neither checks the bytes nor marks the tile as used.
bool TileDiskCache::Has(const TileUrlTemplate& source, TileKey key) {
    std::error_code ec;
    return fs::is_regular_file(PathOf(source, key), ec);
}

bool TileDiskCache::Write(const TileUrlTemplate& source, TileKey key, std::span<const std::uint8_t> bytes) {
    Scan();
    const fs::path path = PathOf(source, key);
    auto written = Engine::WriteFileAtomically(path, std::as_bytes(bytes));
    if (!written) {
        Engine::Log::Warning("[TileCache] a tile was not kept: " + written.error);
        return false;
    }
    std::error_code ec;
    Entry& entry = entries_[fs::relative(path, root_, ec).generic_string()];
    // A new entry starts at 0 bytes, and a replaced one gives back its old size first. Replacing
    // 30 bytes by 50 raises the total by 20.
    total_ -= entry.bytes;
    entry.bytes = bytes.size();
    entry.used = ++clock_;
    total_ += entry.bytes;
    // Runs after the entry got the newest clock value, so the tile just written is the last one
    // eviction would choose.
    Evict();
    return true;
}

std::set<std::string> TileDiskCache::Pinned() const {
    std::set<std::string> pinned;
    std::error_code ec;
    for (fs::directory_iterator it(root_ / "pins", ec), end; !ec && it != end; it.increment(ec)) {
        std::ifstream in(it->path());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) pinned.insert(line);
    }
    return pinned;
}

// Pinned tiles count towards the total but are passed over, so the cache can stay above its cap
// when pins alone exceed it. With a cap of 100 and three tiles of 40 bytes used in the order A, B,
// C, with A pinned, B goes and the total stops at 80.
void TileDiskCache::Evict() {
    if (total_ <= cap_) return;
    const std::set<std::string> pinned = Pinned();
    std::vector<std::pair<std::uint64_t, std::string>> order;
    for (const auto& [path, entry] : entries_)
        if (!pinned.contains(path)) order.emplace_back(entry.used, path);
    std::sort(order.begin(), order.end());
    std::error_code ec;
    for (const auto& [used, path] : order) {
        if (total_ <= cap_) break;
        fs::remove(root_ / path, ec);
        total_ -= entries_[path].bytes;
        entries_.erase(path);
    }
}

// Replaces the owner's whole list, so keys left out of a second call are no longer held by this
// owner. The tiles need not be on disk yet.
void TileDiskCache::Pin(const std::string& owner, const TileUrlTemplate& source, std::span<const TileKey> keys) {
    std::string text;
    std::error_code ec;
    for (const TileKey& key : keys) text += fs::relative(PathOf(source, key), root_, ec).generic_string() + "\n";
    if (auto written = Engine::WriteFileAtomically(root_ / "pins" / (owner + ".txt"), text); !written)
        Engine::Log::Warning("[TileCache] the offline tiles of " + owner + " were not recorded: " + written.error);
}

int TileDiskCache::Unpin(const std::string& owner) {
    Scan();
    const fs::path pin = root_ / "pins" / (owner + ".txt");
    std::vector<std::string> mine;
    {
        std::ifstream in(pin);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) mine.push_back(line);
    }
    std::error_code ec;
    // The owner's pin goes before Pinned is read, so that what remains there belongs to other
    // owners. The block above has closed the file by then, as some platforms refuse to remove an
    // open one.
    fs::remove(pin, ec);
    const std::set<std::string> others = Pinned();
    int removed = 0;
    for (const std::string& path : mine) {
        // The lines come from a file on disk, so a path with ".." is skipped rather than joined to
        // the root and removed.
        if (others.contains(path) || path.find("..") != std::string::npos) continue;
        if (fs::remove(root_ / path, ec)) ++removed;
        if (auto at = entries_.find(path); at != entries_.end()) {
            total_ -= at->second.bytes;
            entries_.erase(at);
        }
    }
    return removed;
}

std::uint64_t TileDiskCache::Bytes() {
    Scan();
    return total_;
}

}  // namespace Rovanter::Map
