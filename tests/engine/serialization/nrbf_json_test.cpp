// `rovanter inspect` output: always valid JSON, finite for shared and cyclic graphs.
#include <gtest/gtest.h>
#include <simdjson.h>

#include "engine/serialization/nrbf_json.h"
#include "engine/serialization/nrbf_reader.h"
#include "engine/serialization/nrbf_record.h"
#include "nrbf_bytes.h"
#include "test_records.h"

using namespace Engine::Nrbf;
using TestBytes::Bytes;

namespace {

// Turns a stream into a document, prints it with ToJson and parses the result with simdjson, which
// refuses malformed JSON and bad UTF-8, so a successful parse is a check in itself. The element
// returned here points into the caller's parser, so each test keeps its parser alive and parses
// nothing else with it while it looks at the values.
simdjson::dom::element Parse(simdjson::dom::parser& parser, const std::string& json) {
    simdjson::dom::element root;
    auto status = parser.parse(json).get(root);
    EXPECT_EQ(status, simdjson::SUCCESS) << json;
    return root;
}

std::string Inspect(const std::vector<uint8_t>& bytes) {
    auto read = ReadDocument(bytes);
    EXPECT_TRUE(read.document) << read.error;
    return read.document ? ToJson(*read.document) : std::string();
}

TEST(NrbfJson, PrintsClassesMembersAndResolvedReferences) {
    std::string json = Inspect(Serialize(TestRecords::SampleNode()));
    simdjson::dom::parser parser;
    auto root = Parse(parser, json)["root"];
    EXPECT_EQ(std::string_view(root["$class"]), "Test.Node");
    EXPECT_EQ(std::string_view(root["$library"]), "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(int64_t(root["Count"]), 42);
    // The name is a reference to the leaf's string on the wire; printed as the text itself.
    EXPECT_EQ(std::string_view(root["Children"]["_items"]["values"].at(0)["Name"]), "same");
    EXPECT_EQ(int64_t(root["Tint"]["value__"]), 0);
    EXPECT_EQ(std::string_view(root["<When>k__BackingField"]["kind"]), "Utc");
}

TEST(NrbfJson, CyclesPrintAsReferencesAndBadTextIsReplaced) {
    Bytes b;
    // Ref(1) is the record's own id, so `self` makes a cycle of one object.
    b.Header().Library(2, "L").StringClass(1, "C", {"self", "text"}, 2).Ref(1).String(3, std::string("a\xff\"\n\xC0\x80\xED\xA0\x80\xC3\xA9", 11)).End();
    std::string json = Inspect(b.data);
    simdjson::dom::parser parser;
    auto root = Parse(parser, json)["root"];
    EXPECT_EQ(int64_t(root["self"]["$ref"]), 1);
    // Six bytes turn into one U+FFFD each: FF before the quote, then C0 80 and ED A0 80 after the
    // newline. C3 A9 is well-formed and stays.
    EXPECT_EQ(std::string_view(root["text"]), "a\xEF\xBF\xBD\"\n\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "é")
        << "overlong forms and surrogates are replaced byte by byte";
}

TEST(NrbfJson, DeepChainsMoveToDeferred) {
    Bytes b;
    b.Header().Library(2, "L");
    const int length = 200;
    b.StringClass(1, "C", {"next"}, 2);
    // Each reference fills the record still open, and the record it names follows at the top
    // level: 1 leads to 12, 12 to 13, and so on to 210. The stream itself does not nest; the depth
    // appears only when references are followed.
    for (int i = 2; i <= length; ++i) b.Ref(i + 10).Rec(RecordType::ClassWithId).I32(i + 10).I32(1);
    b.Null().End();
    std::string json = Inspect(b.data);
    simdjson::dom::parser parser;
    auto doc = Parse(parser, json);
    simdjson::dom::array deferred;
    ASSERT_EQ(doc["deferred"].get_array().get(deferred), simdjson::SUCCESS);
    EXPECT_GT(deferred.size(), 0u);
}

}  // namespace
