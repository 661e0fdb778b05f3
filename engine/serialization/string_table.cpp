#include "engine/serialization/string_table.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Engine::Nrbf {

namespace {
constexpr size_t PendingMax = 2048;        // new strings settled together
constexpr size_t YoungSlots = 4096;        // their table: at most half full, 32 KB
constexpr size_t FilterBitsPerString = 8;  // about one false "maybe" in eight new strings
constexpr size_t MinFilterBits = size_t{1} << 15;
// 1 MB, a core's own cache on our machines: a larger filter would miss that cache on every
// string. At 256 KB it said "maybe" to one new string in four by 640,000 strings, and each
// such probe of the big table is a miss to memory. Past about a million strings it says
// "maybe" more often, which costs such probes, no more.
constexpr size_t MaxFilterBits = size_t{1} << 23;
constexpr size_t MinSlots = 4096;
}  // namespace

uint32_t StringTable::Hash(std::string_view text) {
    constexpr uint64_t Multiplier = 0x9E3779B97F4A7C15ull;
    const char* p = text.data();
    size_t size = text.size();
    uint64_t h = size * Multiplier;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * Multiplier;
        h ^= h >> 29;
    }
    // The last bytes by fixed-size loads (overlapping what came before): a copy of a variable
    // length into a word costs a call and a stalled load on every string.
    uint64_t tail = 0;
    size_t rest = size - i;
    if (size >= 8 && rest > 0) {
        std::memcpy(&tail, p + size - 8, 8);
    } else if (rest >= 4) {
        uint32_t low, high;
        std::memcpy(&low, p + i, 4);
        std::memcpy(&high, p + size - 4, 4);
        tail = low | uint64_t{high} << 32;
    } else if (rest > 0) {
        tail = uint64_t{static_cast<uint8_t>(p[i])} | uint64_t{static_cast<uint8_t>(p[i + rest / 2])} << 8 |
               uint64_t{static_cast<uint8_t>(p[size - 1])} << 16;
    }
    h = (h ^ tail) * Multiplier;
    return static_cast<uint32_t>(h >> 32);
}

void StringTable::Reserve(size_t strings) {
    entries_.reserve(strings);
    size_t slots = MinSlots;
    while (slots < strings * 2) slots *= 2;
    if (slots > slots_.size()) GrowSlots(slots);
    if (strings * FilterBitsPerString > filter_.size() * 64 && filter_.size() * 64 < MaxFilterBits) GrowFilter(strings * FilterBitsPerString);
}

void StringTable::Clear() {
    // Serialize hands its tables back cleared and the next writer clears them on taking them: an
    // empty table is already clear. Clearing it again wiped a megabyte or more of slots and
    // filter twice per file, and took the empty table for a small file's, so the next file of
    // the same size grew its slots back from the smallest table.
    if (entries_.empty() && pending_.empty()) return;
    constexpr size_t KeepStrings = size_t{1} << 21;
    if (entries_.capacity() > KeepStrings) {
        *this = StringTable();
        return;
    }
    // A table much larger than its last file needed is not worth zeroing for the next one: a
    // small file after a big one starts from a table of its own size.
    size_t used = std::max(MinSlots, std::bit_ceil((entries_.size() + PendingMax) * 2));
    if (slots_.size() > 4 * used) slots_.assign(used, 0);
    else std::fill(slots_.begin(), slots_.end(), 0);
    std::fill(filter_.begin(), filter_.end(), 0);
    std::fill(young_.begin(), young_.end(), 0);
    pending_.clear();
    entries_.clear();
}

int32_t StringTable::Find(const std::vector<uint64_t>& slots, const std::vector<Entry>& entries, uint32_t hash, std::string_view text) {
    if (slots.empty()) return 0;
    size_t mask = slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        uint64_t slot = slots[at];
        if (slot == 0) return 0;
        if (static_cast<uint32_t>(slot >> 32) != hash) continue;
        const Entry& entry = entries[static_cast<uint32_t>(slot) - 1];
        if (entry.size == text.size() && SameBytes(entry.data, text.data(), text.size())) return entry.id;
    }
}

void StringTable::Insert(std::vector<uint64_t>& slots, uint32_t hash, size_t entry) {
    size_t mask = slots.size() - 1;
    size_t at = hash & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = (uint64_t{hash} << 32) | (entry + 1);
}

void StringTable::GrowSlots(size_t slots) {
    std::vector<uint64_t> old = std::move(slots_);
    slots_.assign(std::bit_ceil(slots), 0);
    for (uint64_t slot : old)
        if (slot != 0) Insert(slots_, static_cast<uint32_t>(slot >> 32), static_cast<uint32_t>(slot) - 1);
}

void StringTable::GrowFilter(size_t bits) {
    filter_.assign(std::bit_ceil(std::clamp(bits, MinFilterBits, MaxFilterBits)) / 64, 0);
    size_t mask = filter_.size() * 64 - 1;
    for (const Entry& entry : entries_) filter_[(entry.hash & mask) >> 6] |= uint64_t{1} << (entry.hash & 63);
}

void StringTable::Settle() {
    if ((entries_.size() + PendingMax) * 2 > slots_.size()) {
        size_t slots = std::max(MinSlots, slots_.size());
        while (slots < (entries_.size() + PendingMax) * 2) slots *= 2;
        GrowSlots(slots);
    }
    // Load the slots a few inserts ahead: the batch's misses overlap instead of adding up.
    constexpr size_t Ahead = 16;
    size_t mask = slots_.size() - 1;
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (i + Ahead < pending_.size()) __builtin_prefetch(&slots_[entries_[pending_[i + Ahead]].hash & mask], 1);
        Insert(slots_, entries_[pending_[i]].hash, pending_[i]);
    }
    pending_.clear();
    std::fill(young_.begin(), young_.end(), 0);
    if (entries_.size() * FilterBitsPerString > filter_.size() * 64 * 2 && filter_.size() * 64 < MaxFilterBits)
        GrowFilter(entries_.size() * FilterBitsPerString);
}

int32_t StringTable::FindOrAdd(std::string_view text, int32_t id) {
    if (filter_.empty()) GrowFilter(MinFilterBits);
    if (young_.empty()) young_.assign(YoungSlots, 0);
    uint32_t hash = Hash(text);
    size_t bit = hash & (filter_.size() * 64 - 1);
    uint64_t& word = filter_[bit >> 6];
    uint64_t flag = uint64_t{1} << (bit & 63);
    if (word & flag) {  // maybe written before: the young table first, then the settled one
        if (int32_t known = Find(young_, entries_, hash, text)) return known;
        if (int32_t known = Find(slots_, entries_, hash, text)) return known;
    }
    word |= flag;
    size_t entry = entries_.size();
    entries_.push_back({text.data(), static_cast<uint32_t>(text.size()), id, hash});
    Insert(young_, hash, entry);
    pending_.push_back(static_cast<uint32_t>(entry));
    if (pending_.size() == PendingMax) Settle();
    return 0;
}

}  // namespace Engine::Nrbf
