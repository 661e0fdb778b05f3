// Sessions of play: the built-in sessions document maps onto these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "content/internal_id.h"
#include "engine/serialization/nrbf_record.h"

namespace Rovanter {

// Both texts are optional, so a participant with neither is still a valid value, and an absent
// name is not equal to an empty one.
struct Participant {
    std::optional<std::string> name;
    std::optional<std::string> email;
    bool operator==(const Participant&) const = default;
};

struct Team {
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::vector<Participant> participants;
    // Stored on its own, not computed from the list: adding a participant leaves this number
    // unchanged.
    int32_t numberOfParticipants = 0;
    bool operator==(const Team&) const = default;
};

// A session owns its teams, and they own their participants, all by value, so a copy shares
// nothing through these lists.
struct Session {
    InternalId internalId;
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::optional<std::string> courseKey;
    std::vector<Team> teams;

    // The result is optional, so test it before use.
    static std::optional<Session> CreateFromJSON(std::string_view json, std::string* error = nullptr);
    bool operator==(const Session&) const = default;
};

// The wrapper gives the array a named member: [a, b] arrives as {"values": [a, b]} and fills the
// vector below.
struct SessionsList {
    std::vector<Session> values;

    // `json` is the sessions document, a JSON array wrapped as {"values": ...}.
    static std::optional<SessionsList> CreateFromJSON(std::string_view json, std::string* error = nullptr);
    // Order counts: the same sessions listed differently are unequal.
    bool operator==(const SessionsList&) const = default;
};

}  // namespace Rovanter

// The records go from the innermost type outwards, so each element type's record is declared
// before the one that contains it.
template <>
struct Engine::Nrbf::Record<Rovanter::Participant> {
    using T = Rovanter::Participant;
    static constexpr std::string_view Name = "Rovanter.Participant";
    static constexpr RecordKind Kind = RecordKind::Class;
    static constexpr auto Members = std::tuple{Field("name", &T::name), Field("email", &T::email)};
};

template <>
struct Engine::Nrbf::Record<Rovanter::Team> {
    using T = Rovanter::Team;
    static constexpr std::string_view Name = "Rovanter.Team";
    static constexpr RecordKind Kind = RecordKind::Class;
    // The count is recorded beside the participants, so a stored value comes back as it was, even
    // where it differs from the list's size.
    static constexpr auto Members = std::tuple{Field("id", &T::id), Field("name", &T::name),
                                               Field("participants", &T::participants),
                                               Field("numberOfParticipants", &T::numberOfParticipants)};
};

template <>
struct Engine::Nrbf::Record<Rovanter::Session> {
    using T = Rovanter::Session;
    static constexpr std::string_view Name = "Rovanter.Session";
    static constexpr RecordKind Kind = RecordKind::Class;
    // Record names are separate strings, so renaming a C++ member needs no change to the name in
    // the record.
    static constexpr auto Members = std::tuple{Field("internalId", &T::internalId), Field("id", &T::id),
                                               Field("name", &T::name), Field("courseKey", &T::courseKey),
                                               Field("teams", &T::teams)};
};

template <>
struct Engine::Nrbf::Record<Rovanter::SessionsList> {
    using T = Rovanter::SessionsList;
    static constexpr std::string_view Name = "Rovanter.SessionsList";
    static constexpr RecordKind Kind = RecordKind::Class;
    // The member name is the same "values" that wraps the JSON document.
    static constexpr auto Members = std::tuple{Field("values", &T::values)};
};
