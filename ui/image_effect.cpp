/*
 * Recolours the listed images on each call, skipping references that no longer resolve; every
 * image gets its own draw, so colours from the list can repeat.
 */
#include "ui/image_effect.h"

#include "engine/core/random.h"

namespace Orvik::ImageEffect {
using namespace Engine;

void ImageColorChanger::AffectImages() {
    for (auto& ref : imagesToAffect) {
        Image* image = ref.Get();
        if (image == nullptr) continue;
        if (!colors.empty()) image->color = colors[static_cast<size_t>(Random::Range(0, static_cast<int>(colors.size())))];
        else image->color = {Random::Value(), Random::Value(), Random::Value(), 1};
    }
}

}  // namespace Orvik::ImageEffect
