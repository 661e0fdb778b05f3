// The per-scenario cache folder P/<id>: its paths, the two files that say "this cache is
// complete" (the scenario record and the download time), and what a failed request does to it:
// the cached content goes, the player's progress files beside it stay byte for byte.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/cache_names.h"
#include "content/scenario.h"
#include "content/scenario_settings.h"
#include "engine/core/world.h"
#include "engine/serialization/nrbf_format.h"

namespace Rovanter {

// True for the temporary name of an atomic write ("." + name + ".tmp-XXXXXX").
bool IsInterruptedWrite(const std::string& name);

class ScenarioCache {
  public:
    ScenarioCache(Engine::World& world, const ScenarioDataBaseSettings& settings) : world_(world), settings_(settings) {}

    std::filesystem::path PersistentDataFolder() const;
    std::filesystem::path ScenarioFolder() const;
    std::string scenariosFilePath() const;
    std::string downloadTimeFilePath() const;
    std::filesystem::path TemplateListPath() const;
    // Where a file of `folder` named by `key` goes; none when the key has no safe name.
    std::optional<std::filesystem::path> CachePath(const CacheFolder& folder, const std::optional<std::string>& key) const;

    // The scenario first, the download time after it: the time says the cache is complete.
    void SaveCacheFiles(const Scenario* scenario, const Engine::Nrbf::DateTime& downloadTime) const;
    // The temporary files that an interrupted atomic write left in P/id and below; how many went.
    std::size_t SweepInterruptedWrites() const;
    // Before files of an old cache are overwritten: it must no longer claim to be complete.
    void ForgetDownloadTime() const;
    // The scene folders of `scenarios` join those recorded, so that they can be removed later
    // even when the cached scenario that names them can no longer be read.
    void RecordAssetFolders(std::vector<const Scenario*> scenarios) const;
    void RemoveCachedContent(std::vector<const Scenario*> scenarios) const;

  private:
    std::vector<std::string> SceneFolderNames(const std::vector<const Scenario*>& scenarios) const;

    Engine::World& world_;
    const ScenarioDataBaseSettings& settings_;
};

}  // namespace Rovanter
