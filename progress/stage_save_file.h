// The stage progress save file's records: one StageSaveFile per stage, in a list. They carry
// no namespace in the saved class names, like the rest of the progress record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "engine/serialization/nrbf_record.h"

// Describes saved stage progress to the NRBF serializer. A StageSaveFile pairs an optional stage
// name with one of these statuses. The Record specializations supply the saved class names, and
// for the structs a tuple tying each saved member name to its field. The explicit numbers are the
// enum's int32_t values, so renumbering an entry would change the meaning of a number already
// stored.
enum class StageStatus : int32_t {
    Locked = 0,
    NotSolved = 1,
    NextToSolve = 2,
    Solved = 3,
    CurrentlyVisitedNotSolvedYet = 4,
    CurrentlyVisitesAlreadySolved = 5,
    InRange = 6,
};

struct GeoPosition {
    GeoPosition() = default;
    // Longitude comes first here although Latitude is declared and recorded first:
    // GeoPosition(2.0, 48.0) has Latitude 48.0 and Longitude 2.0.
    GeoPosition(double longitude, double latitude) : Latitude(latitude), Longitude(longitude) {}
    double Latitude = 0;
    double Longitude = 0;
    bool operator==(const GeoPosition&) const = default;
};

struct StageSaveFile {
    std::optional<std::string> StageName;
    StageStatus Status = StageStatus::Locked;
    bool operator==(const StageSaveFile&) const = default;
};

template <>
struct Engine::Nrbf::Record<StageStatus> {
    static constexpr std::string_view Name = "StageStatus";
    static constexpr RecordKind Kind = RecordKind::Enum;
};

template <>
struct Engine::Nrbf::Record<GeoPosition> {
    static constexpr std::string_view Name = "GeoPosition";
    static constexpr RecordKind Kind = RecordKind::Struct;
    static constexpr auto Members = std::tuple{Field("Latitude", &GeoPosition::Latitude), Field("Longitude", &GeoPosition::Longitude)};
};

template <>
struct Engine::Nrbf::Record<StageSaveFile> {
    static constexpr std::string_view Name = "StageSaveFile";
    static constexpr RecordKind Kind = RecordKind::Struct;
    static constexpr auto Members = std::tuple{Field("StageName", &StageSaveFile::StageName), Field("Status", &StageSaveFile::Status)};
};
