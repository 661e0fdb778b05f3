// Layer names, resolved to indices once (when a scene is built), so that physics and hit tests
// compare integers. Index 0 is "Default"; up to 32 layers.
#pragma once

#include <string>
#include <string_view>

namespace Engine::Layers {

inline constexpr int kMaxLayers = 32;
// The index of a layer name, registering it on first use; -1 when all 32 are taken.
int NameToLayer(std::string_view name);
// Index of an already known name, or -1.
int Find(std::string_view name);
std::string LayerToName(int layer);

}  // namespace Engine::Layers
