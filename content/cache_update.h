// An update never loses a playable cache. Before an update writes its files, the complete
// cache of P/<id> (the cache files and the asset folders; the progress files never move) is set
// aside in the sibling folder P/<id>.previous; the new version downloads into P/<id> with the
// usual names. When it fails, or was interrupted (the next start finds the folder), the partial
// new content goes and the previous version comes back; once the new version is saved, the one
// set aside is dropped.
#pragma once

#include <filesystem>
#include <vector>

#include "content/scenario_cache.h"

namespace Rovanter {

std::filesystem::path PreviousVersionFolder(const ScenarioCache& cache);
bool HasPreviousVersion(const ScenarioCache& cache);
// True when a complete cache (one with its download time) was set aside.
bool SetAsidePreviousVersion(const ScenarioCache& cache);
// False when nothing was aside.
bool RestorePreviousVersion(const ScenarioCache& cache, std::vector<const Scenario*> scenarios);
void DropPreviousVersion(const ScenarioCache& cache);

}  // namespace Rovanter
