// Scene type -> configuration step. Each game adds its own row here (and nothing else in this
// folder); a type without a row configures nothing, its game is still initialised.
#include <array>
#include <string_view>

#include "configuration/scenario_updater.h"

namespace Rovanter {
namespace {
// These types have nothing to fill from the scene's assets.
void NoStep(ScenarioUpdater&) {}

struct Row {
    std::string_view type;
    void (*step)(ScenarioUpdater&);
};

constexpr std::array kTable{
    Row{"Photobooth", NoStep},
    Row{"Photobooth_Landscape", NoStep},
    Row{"ScanAR", NoStep},
};
}  // namespace

const ScenarioUpdater::Step* ScenarioUpdater::FindStep(std::string_view sceneType) {
    static const auto steps = [] {
        std::vector<std::pair<std::string_view, Step>> out;
        for (const Row& row : kTable) out.emplace_back(row.type, row.step);
        return out;
    }();
    for (const auto& [type, step] : steps)
        if (type == sceneType) return &step;  // exact and case-sensitive
    return nullptr;
}

}  // namespace Rovanter
