// Records declared only for the serialization tests: every member kind the declarations support.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/serialization/nrbf_record.h"

namespace TestRecords {

// Blue is 7 rather than 1, so storing an enumerator's position in place of its value would show.
enum class Colour : int32_t { Red = 0, Blue = 7 };

struct Point {
    double X = 0;
    double Y = 0;
    // The defaulted == compares the doubles themselves, so a Point holding a NaN differs even from
    // itself, and so does a Node that contains one.
    bool operator==(const Point&) const = default;
};

struct Node {
    std::optional<std::string> Name;
    int32_t Count = 0;
    // A vector may name the still incomplete Node here, as the language allows since C++17; a
    // std::optional of Node would not compile.
    std::vector<Node> Children;
    Colour Tint = Colour::Red;
    Point Where;
    bool Flag = false;
    float Ratio = 0;
    int64_t Big = 0;
    uint32_t Unsigned = 0;
    std::vector<int32_t> Numbers;
    std::vector<std::string> Tags;
    std::vector<std::optional<std::string>> Labels;  // a plain array, nulls kept
    std::vector<Point> Path;
    Engine::Nrbf::DateTime When;
    bool operator==(const Node&) const = default;
};

// A record with a default that reading must keep when the member is missing.
struct Pair {
    std::optional<std::string> A;
    std::optional<std::string> B;
    int32_t N = 5;
    bool operator==(const Pair&) const = default;
};

}  // namespace TestRecords

template <>
struct Engine::Nrbf::Record<TestRecords::Colour> {
    static constexpr std::string_view Name = "Test.Colour";
    static constexpr RecordKind Kind = RecordKind::Enum;
};

template <>
struct Engine::Nrbf::Record<TestRecords::Point> {
    using T = TestRecords::Point;
    static constexpr std::string_view Name = "Test.Point";
    static constexpr RecordKind Kind = RecordKind::Struct;
    static constexpr auto Members = std::tuple{Field("X", &T::X), Field("Y", &T::Y)};
};

template <>
struct Engine::Nrbf::Record<TestRecords::Node> {
    using T = TestRecords::Node;
    static constexpr std::string_view Name = "Test.Node";
    static constexpr RecordKind Kind = RecordKind::Class;
    // Each entry ties the name used in the stream to a C++ member, so the two can differ, as for
    // When, whose stored name is the backing field a C# auto-property gets. A field added to Node
    // needs an entry here too, since == compares it regardless.
    static constexpr auto Members = std::tuple{
        Field("Name", &T::Name), Field("Count", &T::Count), Field("Children", &T::Children), Field("Tint", &T::Tint),
        Field("Where", &T::Where), Field("Flag", &T::Flag), Field("Ratio", &T::Ratio), Field("Big", &T::Big),
        Field("Unsigned", &T::Unsigned), Field("Numbers", &T::Numbers), Field("Tags", &T::Tags),
        FieldAs<ArrayOf<std::optional<std::string>>>("Labels", &T::Labels), Field("Path", &T::Path),
        Field("<When>k__BackingField", &T::When)};
};

template <>
struct Engine::Nrbf::Record<TestRecords::Pair> {
    using T = TestRecords::Pair;
    static constexpr std::string_view Name = "Test.Pair";
    static constexpr RecordKind Kind = RecordKind::Class;
    static constexpr auto Members = std::tuple{Field("A", &T::A), Field("B", &T::B), Field("N", &T::N)};
};

namespace TestRecords {

// Root and leaf together give every member of Node a value other than its default: root leaves
// Tint and Where alone, and leaf sets them.
inline Node SampleNode() {
    Node leaf;
    leaf.Name = "same";
    leaf.Count = -3;
    leaf.Tint = Colour::Blue;
    leaf.Where = {1.5, -2.25};
    Node root;
    root.Name = "same";  // repeated string: written once, referenced after
    root.Count = 42;
    root.Children = {leaf, Node{}, leaf};
    root.Flag = true;
    root.Ratio = 0.1f;
    root.Big = -1234567890123LL;
    // Above 2147483647, so it would turn negative if it passed through a signed 32-bit integer.
    root.Unsigned = 4000000000u;
    root.Numbers = {1, -2, 3, 2147483647};
    root.Tags = {"é", "", "東京"};
    root.Labels = {"x", std::nullopt, std::nullopt, "x"};
    root.Path = {{0, 0}, {3, 4}, {-1, 1e300}};
    root.When = {638505760891234567, Engine::Nrbf::DateTimeKind::Utc};
    return root;
}

}  // namespace TestRecords
