#include "content/bar_loader.h"

namespace Rovanter {

void BarLoader::InitializeBar(const Scenario& scenario, std::size_t templateReferenceCount) {
    slider = GetComponent<Engine::Slider>();
    std::size_t count = templateReferenceCount;
    for (const Stage& stage : scenario.stages)
        for (const Scene& scene : stage.scenes) count += scene.assets.size() + scene.lootList.size();
    // Nothing to count: the bar has no steps rather than steps of infinite size.
    m_sceneFraction = count == 0 ? 0.0f : 1.0f / static_cast<float>(count);
}

void BarLoader::RefreshBarNewAsset() {
    if (slider) slider->SetValue(slider->value() + m_sceneFraction);
}

void BarLoader::ResetSlider() {
    if (slider) slider->SetValue(0);
}

}  // namespace Rovanter
