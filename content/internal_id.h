// Platform object id carried by scenarios, common assets and sessions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "engine/serialization/nrbf_record.h"

namespace Rovanter {

struct InternalId {
    int32_t timestamp = 0;  // seconds since 1970-01-01 UTC
    int32_t machine = 0;
    int32_t pid = 0;
    int32_t increment = 0;
    std::optional<std::string> creationTime;  // ISO 8601 UTC, e.g. "2018-04-10T07:47:49Z"

    bool operator==(const InternalId&) const = default;
};

}  // namespace Rovanter

template <>
struct Engine::Nrbf::Record<Rovanter::InternalId> {
    using T = Rovanter::InternalId;
    static constexpr std::string_view Name = "Rovanter.InternalId";
    static constexpr RecordKind Kind = RecordKind::Class;
    static constexpr auto Members = std::tuple{
        Field("timestamp", &T::timestamp), Field("machine", &T::machine), Field("pid", &T::pid),
        Field("increment", &T::increment), Field("creationTime", &T::creationTime)};
};
