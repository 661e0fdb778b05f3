// The document mapping's entry points: a text copied into the thread's reused parser, or parsed
// where it lies when it carries the padding; a leading byte-order mark; documents of very
// different sizes one after another on the same reused buffers.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <string>

#include "engine/serialization/json_record.h"
#include "test_records.h"

using TestRecords::Pair;

namespace {

struct Doc {
    std::optional<std::string> Name;
    int32_t Count = 0;
    std::vector<std::string> Tags;
    bool operator==(const Doc&) const = default;
};

}  // namespace

template <>
struct Engine::Nrbf::Record<Doc> {
    static constexpr std::string_view Name = "Test.Doc";
    static constexpr RecordKind Kind = RecordKind::Class;
    static constexpr auto Members = std::tuple{Field("Name", &Doc::Name), Field("Count", &Doc::Count), Field("Tags", &Doc::Tags)};
};

namespace {

// Every entry point on the same text; they must agree: a copied view, a padded buffer, and a
// std::string with and without room for the padding after its text.
Engine::Json::Mapped<Doc> MapBoth(const std::string& json) {
    auto copied = Engine::Json::MapDocument<Doc>(std::string_view(json));
    simdjson::padded_string padded(json);
    auto inPlace = Engine::Json::MapDocument<Doc>(simdjson::padded_string_view(padded.data(), padded.size(), padded.size() + simdjson::SIMDJSON_PADDING));
    EXPECT_EQ(copied.value, inPlace.value) << json;
    EXPECT_EQ(copied.error, inPlace.error) << json;
    std::string roomy = json;
    roomy.reserve(json.size() + simdjson::SIMDJSON_PADDING);
    std::string tight = json;
    tight.shrink_to_fit();
    for (const std::string* text : {&roomy, &tight}) {
        auto mapped = Engine::Json::MapDocument<Doc>(*text);
        EXPECT_EQ(copied.value, mapped.value) << json;
        EXPECT_EQ(copied.error, mapped.error) << json;
    }
    return copied;
}

// A string cut short keeps its old bytes after its text, within its capacity: parsed where it
// lies, the document ends at the text all the same.
TEST(JsonRecord, BytesAfterAStringsTextAreNotTheDocument) {
    struct Case {
        std::string full;
        size_t keep;
        bool maps;
        int32_t count;
    };
    const Case cases[] = {
        {R"({"Name": "a"}, "Count": 9})", 13, true, 0},
        {R"({"Count": 12}345})", 13, true, 12},
        {R"({"Name": "abc"})", 10, false, 0},
        {R"({"Count": 1} trailing)", 12, true, 1},
    };
    for (const Case& c : cases) {
        std::string text = c.full + std::string(simdjson::SIMDJSON_PADDING, '}');
        text.resize(c.keep);
        ASSERT_GE(text.capacity() - text.size(), simdjson::SIMDJSON_PADDING);
        auto mapped = Engine::Json::MapDocument<Doc>(text);
        EXPECT_EQ(mapped.value.has_value(), c.maps) << text << ": " << mapped.error;
        if (mapped.value) {
            EXPECT_EQ(mapped.value->Count, c.count) << text;
        }
    }
}

TEST(JsonRecord, ByteOrderMarkAtTheStartIsSkipped) {
    struct Case {
        std::string json;
        bool maps;
    };
    const std::string bom = "\xEF\xBB\xBF";
    const Case cases[] = {
        {bom + R"({"Name": "Quai", "Count": 3})", true},
        {bom + "\n  " + R"({"Name": "Quai", "Count": 3})", true},
        {R"({"Name": "Quai", "Count": 3})", true},
        {bom, false},                                         // nothing after the mark
        {bom + bom + R"({"Name": "Quai"})", false},           // one mark, not two
        {" " + bom + R"({"Name": "Quai"})", false},           // only at the very start
        {"\xEF\xBB" R"({"Name": "Quai"})", false},            // a mark cut short is not one
    };
    for (const Case& c : cases) {
        auto mapped = MapBoth(c.json);
        if (c.maps) {
            ASSERT_TRUE(mapped.value) << c.json << ": " << mapped.error;
            EXPECT_EQ(mapped.value->Name, "Quai");
        } else {
            EXPECT_FALSE(mapped.value) << c.json;
            EXPECT_NE(mapped.error.find("malformed JSON"), std::string::npos) << mapped.error;
        }
    }
}

// Members are found by name in any order; the mapping tries the declaration's order first, so
// orders that break it, repeats and names close to a declared one must still land right.
TEST(JsonRecord, MembersAreFoundByNameInAnyOrder) {
    struct Case {
        const char* json;
        Doc expected;
    };
    const Case cases[] = {
        {R"({"Name": "a", "Count": 1, "Tags": ["x"]})", {"a", 1, {"x"}}},
        {R"({"Tags": ["x"], "Count": 1, "Name": "a"})", {"a", 1, {"x"}}},
        {R"({"Count": 1, "Name": "a"})", {"a", 1, {}}},
        {R"({"Extra": 1, "Name": "a", "More": {"Count": 9}, "Count": 2})", {"a", 2, {}}},
        {R"({"Name": "a", "Name": "b"})", {"b", 0, {}}},             // a repeat: the last one holds
        {R"({"Count": 1, "Count": 3, "Tags": []})", {std::nullopt, 3, {}}},
        {R"({"Nam": "a", "Names": "b", "name": "c", "Cou": 4})", {std::nullopt, 0, {}}},  // near names are others
        {R"({"Tags": ["y"], "Name": "a", "Tags": ["z"]})", {"a", 0, {"z"}}},
    };
    for (const Case& c : cases) {
        auto mapped = MapBoth(c.json);
        ASSERT_TRUE(mapped.value) << c.json << ": " << mapped.error;
        EXPECT_EQ(*mapped.value, c.expected) << c.json;
    }
}

// The reused parser must not leak a previous document into the next: a large document, a
// small one, a broken one and the large one again, each mapped exactly.
TEST(JsonRecord, ReusedParserMapsEachDocumentOnItsOwn) {
    std::string big = R"({"Name": "big", "Tags": [)";
    for (int i = 0; i < 50000; ++i) big += (i ? ",\"" : "\"") + std::to_string(i) + "\"";
    big += "]}";
    const std::string small = R"({"Name": "small", "Count": 2})";
    for (int round = 0; round < 2; ++round) {
        auto first = MapBoth(big);
        ASSERT_TRUE(first.value) << first.error;
        EXPECT_EQ(first.value->Tags.size(), 50000u);
        EXPECT_EQ(first.value->Tags.back(), "49999");
        auto second = MapBoth(small);
        ASSERT_TRUE(second.value) << second.error;
        EXPECT_EQ(second.value->Name, "small");
        EXPECT_TRUE(second.value->Tags.empty());
        EXPECT_FALSE(MapBoth(R"({"Name": "trunc)").value);
        auto pair = Engine::Json::MapDocument<Pair>(R"({"A": "a"})");
        ASSERT_TRUE(pair.value);
        EXPECT_EQ(pair.value->N, 5) << "a missing member keeps its default";
    }
}

}  // namespace
