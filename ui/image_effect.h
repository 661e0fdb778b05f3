// Effects applied to a list of images on demand. The base does nothing; ImageColorChanger gives
// each image a colour drawn at random from its list, or an opaque random colour without a list.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace Orvik::ImageEffect {

class ImageEffectBase : public Engine::Cloneable<ImageEffectBase> {
public:
    virtual void AffectImages() {}
    void SetImagesToAffect(std::vector<Engine::Ref<Engine::Image>> images) { imagesToAffect = std::move(images); }

protected:
    std::vector<Engine::Ref<Engine::Image>> imagesToAffect;
};

class ImageColorChanger : public Engine::Cloneable<ImageColorChanger, ImageEffectBase> {
public:
    void AffectImages() override;
    void SetColors(std::vector<Engine::Color> list) { colors = std::move(list); }

private:
    std::vector<Engine::Color> colors;
};

}  // namespace Orvik::ImageEffect
