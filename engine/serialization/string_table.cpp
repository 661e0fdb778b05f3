#include "engine/serialization/string_table.h"

#include <cstring>

namespace Engine::Nrbf {

uint32_t StringTable::Hash(std::string_view text) {
    constexpr uint64_t Multiplier = 0x9E3779B97F4A7C15ull;
    uint64_t h = text.size() * Multiplier;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        h = (h ^ word) * Multiplier;
        h ^= h >> 29;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, text.data() + i, text.size() - i);
    h = (h ^ tail) * Multiplier;
    return static_cast<uint32_t>(h >> 32);
}

void StringTable::Reserve(size_t strings) {
    entries_.reserve(strings);
    size_t slots = 4096;
    while (slots < strings * 2) slots *= 2;
    if (slots > slots_.size()) Grow(slots);
}

void StringTable::Grow(size_t slots) {
    std::vector<uint64_t> old = std::move(slots_);
    slots_.assign(slots, 0);
    size_t mask = slots_.size() - 1;
    for (uint64_t slot : old) {
        if (slot == 0) continue;
        size_t at = (slot >> 32) & mask;
        while (slots_[at] != 0) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

int32_t StringTable::FindOrAdd(std::string_view text, int32_t id) {
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow(slots_.empty() ? 4096 : slots_.size() * 2);  // at most half full: short probes
    uint32_t hash = Hash(text);
    size_t mask = slots_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        uint64_t slot = slots_[at];
        if (slot == 0) {
            entries_.push_back({text.data(), static_cast<uint32_t>(text.size()), id});
            slots_[at] = (uint64_t{hash} << 32) | entries_.size();
            return 0;
        }
        if (static_cast<uint32_t>(slot >> 32) != hash) continue;
        const Entry& entry = entries_[static_cast<uint32_t>(slot) - 1];
        if (entry.size == text.size() && std::memcmp(entry.data, text.data(), text.size()) == 0) return entry.id;
    }
}

}  // namespace Engine::Nrbf
