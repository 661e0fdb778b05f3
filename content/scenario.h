// The scenario document's root: stages in document order and scenario-wide assets. Scenario
// records are plain data with lookups; every lookup returns the first match in list order, or
// null, and never fails.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "content/internal_id.h"
#include "content/stage.h"
#include "engine/serialization/nrbf_record.h"

namespace Rovanter {

struct Scenario {
    InternalId internalId;
    std::optional<std::string> id;
    std::optional<std::string> name;
    bool isMapBased = false;
    bool isFreeOrder = false;
    bool isLocationBased = false;
    std::optional<std::string> imageSrc;
    std::optional<std::string> language = "fr";
    std::vector<Stage> stages;
    std::vector<Asset> scenarioAssets;

    Stage* Item(std::string_view stageName);
    const Stage* Item(std::string_view stageName) const;
    Stage* Item(int32_t stageOrder);
    const Stage* Item(int32_t stageOrder) const;
    bool ContainsStage(std::string_view stageName) const;
    static std::optional<Scenario> CreateFromJSON(std::string_view json, std::string* error = nullptr);
    // The same for a string that has room after its text for the parser's padding: a document
    // received or read into a std::string is then parsed where it lies, without a copy.
    template <std::same_as<std::string> S>
    static std::optional<Scenario> CreateFromJSON(const S& json, std::string* error = nullptr);

    bool operator==(const Scenario&) const = default;
};

}  // namespace Rovanter

template <>
struct Engine::Nrbf::Record<Rovanter::Scenario> {
    using T = Rovanter::Scenario;
    static constexpr std::string_view Name = "Rovanter.Scenario";
    static constexpr RecordKind Kind = RecordKind::Class;
    static constexpr auto Members = std::tuple{
        Field("internalId", &T::internalId), Field("id", &T::id), Field("name", &T::name),
        Field("isMapBased", &T::isMapBased), Field("isFreeOrder", &T::isFreeOrder),
        Field("isLocationBased", &T::isLocationBased), Field("imageSrc", &T::imageSrc), Field("language", &T::language),
        Field("stages", &T::stages), Field("scenarioAssets", &T::scenarioAssets)};
};

// The scenario's file reader and writer are the largest templates of the player: they are
// compiled once, in scenario_file.cpp and scenario_file_read.cpp, instead of in every file that
// reads or writes the cache.
extern template std::vector<uint8_t> Engine::Nrbf::Serialize<Rovanter::Scenario>(const Rovanter::Scenario&, const Engine::Nrbf::WriterSettings&);
extern template Engine::Nrbf::Deserialized<Rovanter::Scenario> Engine::Nrbf::Deserialize<Rovanter::Scenario>(std::span<const uint8_t>,
                                                                                                         const Engine::Nrbf::ReadLimits&);
