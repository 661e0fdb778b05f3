// The writer's table of strings already written, by text: repeated strings become references.
// The writer looks up every string it writes, so this is the hottest part of writing a save
// file: slots are 8 bytes (a 32-bit hash and an entry number) so the table stays in cache, and
// the texts are compared only when the hashes agree.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine::Nrbf {

class StringTable {
public:
    // The id stored for `text`, or 0 after storing `id` for it. The text must outlive the table.
    int32_t FindOrAdd(std::string_view text, int32_t id);
    void Reserve(size_t strings);
    // Starts loading the slot where `text` would be found. A big table's slots are cache misses
    // of their own; a record asks for all of its strings' slots before it writes the first, so
    // the misses overlap instead of following each other, and the cost per string stays flat
    // as the table outgrows the caches.
    void Prefetch(std::string_view text) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[Hash(text) & (slots_.size() - 1)]);
    }
    size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        const char* data;
        uint32_t size;
        int32_t id;
    };
    static uint32_t Hash(std::string_view text);
    void Grow(size_t slots);

    std::vector<uint64_t> slots_;  // hash << 32 | entry number + 1; 0: empty
    std::vector<Entry> entries_;
};

}  // namespace Engine::Nrbf
