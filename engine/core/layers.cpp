/*
 * Keeps one process-wide table of layer names behind a mutex, where a name's position is its
 * index. Lookups scan from index 0, and an unknown name takes the lowest empty slot from 8 to 31.
 */
#include "engine/core/layers.h"

#include <array>
#include <mutex>

namespace Engine::Layers {
namespace {
struct Table {
    std::mutex mutex;
    std::array<std::string, kMaxLayers> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

int Find(std::string_view name) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    for (int i = 0; i < kMaxLayers; ++i)
        if (!t.names[i].empty() && t.names[i] == name) return i;
    return -1;
}

int NameToLayer(std::string_view name) {
    // Find locks the same non-recursive mutex, so it has to finish before this function takes the
    // lock.
    if (int found = Find(name); found >= 0) return found;
    auto& t = table();
    std::lock_guard lock(t.mutex);
    for (int i = 8; i < kMaxLayers; ++i) {  // 0-7 are the built-in block
        if (t.names[i].empty()) {
            t.names[i] = std::string(name);
            return i;
        }
    }
    return -1;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= kMaxLayers) return {};
    auto& t = table();
    std::lock_guard lock(t.mutex);
    return t.names[layer];
}

}  // namespace Engine::Layers
