// What other parts of the player add to a scenario's download: the map's tiles of the stages'
// area, so that the map works with no network. A part says how many steps it adds to the
// loading bar, fetches its files after the scenario's own (one step each, a missing file is
// its own business and does not fail the download), and lets go of them when the scenario is
// uninstalled. The parts of a world are a world service; a world without one downloads only
// the scenario's files.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "content/scenario.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"

namespace Rovanter {

class DownloadPart {
  public:
    virtual ~DownloadPart() = default;
    virtual std::size_t Steps(Engine::World& world, const Scenario& scenario) = 0;
    // `step` is called once per counted step, Steps() times in all.
    virtual Engine::Routine Fetch(Engine::World& world, std::shared_ptr<const Scenario> scenario, int scenarioId,
                                  std::function<void()> step) = 0;
    virtual void Uninstall(Engine::World& world, int scenarioId) = 0;
};

struct DownloadParts {
    std::vector<std::shared_ptr<DownloadPart>> parts;
    static const std::vector<std::shared_ptr<DownloadPart>>& Of(const Engine::World& world) {
        static const std::vector<std::shared_ptr<DownloadPart>> none;
        const DownloadParts* installed = world.GetService<DownloadParts>();
        return installed ? installed->parts : none;
    }
};

}  // namespace Rovanter
