// The loading bar of a download: one step per finished item, sized so that the counted items
// fill the bar. The count is taken before granted loot joins the scenes' loot lists, so each
// granted loot is a step beyond the full bar, as players of earlier versions have seen it.
#pragma once

#include <cstddef>

#include "content/scenario.h"
#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace Rovanter {

class BarLoader : public Engine::Cloneable<BarLoader> {
  public:
    Engine::Ref<Engine::Slider> slider;
    float m_sceneFraction = 0;

    // `templateReferenceCount`: the template's image references plus its text references.
    void InitializeBar(const Scenario& scenario, std::size_t templateReferenceCount);
    void RefreshBarNewAsset();
    void ResetSlider();
};

}  // namespace Rovanter
