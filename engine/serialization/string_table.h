// The writer's table of strings already written, by text: repeated strings become references.
// The writer looks up every string it writes, and most strings of a big file are new (paths,
// names), so the cost that matters is proving a string absent. A table of a big file outgrows
// the caches, and a probe there is a miss of its own: the cost per string would grow with the
// file. So a bit array (a Bloom filter with one hash, 8 bits per string, small enough to stay
// cached) answers "certainly new" for most new strings without touching the table, and new
// strings wait in a small cached table of their own until a batch of them is settled into the
// big one, with the slots of the batch loaded ahead of the inserts so the misses overlap.
// Slots are 8 bytes (a 32-bit hash and an entry number); texts are compared only when the
// hashes agree.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace Engine::Nrbf {

// Whether two texts of `size` bytes are equal. Most texts the writer compares are short (a key,
// a type, a language), and a call to memcmp for each costs more than the comparison: up to 16
// bytes are two overlapping word loads a side.
inline bool SameBytes(const char* a, const char* b, size_t size) {
    if (size > 16) return std::memcmp(a, b, size) == 0;
    if (size >= 8) {
        uint64_t a0, b0, a1, b1;
        std::memcpy(&a0, a, 8), std::memcpy(&b0, b, 8);
        std::memcpy(&a1, a + size - 8, 8), std::memcpy(&b1, b + size - 8, 8);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    if (size >= 4) {
        uint32_t a0, b0, a1, b1;
        std::memcpy(&a0, a, 4), std::memcpy(&b0, b, 4);
        std::memcpy(&a1, a + size - 4, 4), std::memcpy(&b1, b + size - 4, 4);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    // 0 to 3 bytes: the first, the middle and the last cover them all.
    return size == 0 || (a[0] == b[0] && a[size / 2] == b[size / 2] && a[size - 1] == b[size - 1]);
}

class StringTable {
public:
    // The id stored for `text`, or 0 after storing `id` for it. The text must outlive the table.
    int32_t FindOrAdd(std::string_view text, int32_t id);
    void Reserve(size_t strings);
    // Forgets every string; keeps the memory of a table of moderate size.
    void Clear();
    size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        const char* data;
        uint32_t size;
        int32_t id;
        uint32_t hash;
    };
    static uint32_t Hash(std::string_view text);
    static int32_t Find(const std::vector<uint64_t>& slots, const std::vector<Entry>& entries, uint32_t hash, std::string_view text);
    static void Insert(std::vector<uint64_t>& slots, uint32_t hash, size_t entry);
    void Settle();
    void GrowSlots(size_t slots);
    void GrowFilter(size_t bits);

    std::vector<uint64_t> slots_;    // settled entries: hash << 32 | entry number + 1; 0: empty
    std::vector<uint64_t> filter_;   // one bit per hash value modulo its size, set for every entry
    std::vector<uint64_t> young_;    // the pending entries, slots as in slots_
    std::vector<uint32_t> pending_;  // entry numbers not yet in slots_
    std::vector<Entry> entries_;
};

}  // namespace Engine::Nrbf
