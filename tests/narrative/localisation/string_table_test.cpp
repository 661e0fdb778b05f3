/*
 * Checks how an XML string table is turned into a map from key to text, and how a bad one is
 * refused. The first two tests parse short literals; the last reads the French and English tables
 * from disk through the same function and compares their keys.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "narrative/localisation/string_table.h"

namespace {
using Orvik::Utility::ReadStringTable;

// The three elements have different names and all count, the comment does not. An empty text is a
// valid value, and entities are decoded, so "1 &lt; 2" reads as "1 < 2".
TEST(StringTable, EveryChildOfTheRootIsAnEntryWhateverItsName) {
    const auto table = ReadStringTable(R"(<?xml version="1.0"?>
        <root><!-- a comment --><string id="a" text="Été" /><entry id="b" text="" /><x id="c" text="1 &lt; 2"/></root>)");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->size(), 3u);
    EXPECT_EQ(table->at("a"), "Été");
    EXPECT_EQ(table->at("b"), "");
    EXPECT_EQ(table->at("c"), "1 < 2");
}

TEST(StringTable, ABadTableIsRefusedWithItsReason) {
    struct Case {
        const char* xml;
        const char* reason;
    };
    // Entries are counted from 1 in the messages. A missing id and a missing text give the same
    // reason, and input without a root element counts as malformed, even when it is empty.
    const Case cases[] = {
        {"<root><s id=\"a\" text=\"1\"/><s id=\"a\" text=\"2\"/></root>", "the key \"a\" is given twice"},
        {"<root><s id=\"a\"/></root>", "entry 1 lacks"},
        {"<root><s text=\"x\"/></root>", "entry 1 lacks"},
        {"<root><s id=\"a\" text=\"1\">", "not a well-formed XML document"},
        {"", "not a well-formed XML document"},
        {"just words", "not a well-formed XML document"},
        {"<!-- only a comment -->", "not a well-formed XML document"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadStringTable(c.xml, &error)) << c.xml;
        // Looks for the reason inside the message, so the wording around it may change freely.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.xml << " -> " << error;
    }
}

// The shipped tables: both read, and both name the same keys, so neither language falls back.
TEST(StringTable, TheInterfaceShipsInFrenchAndEnglishWithTheSameKeys) {
    // ROVANTER_SOURCE_DIR must be set to the source tree. A file that cannot be opened gives empty
    // text, which the reader refuses, so the failure shows up with the language's name.
    auto read = [](const char* language) {
        std::ifstream in(std::string(std::getenv("ROVANTER_SOURCE_DIR")) + "/data/L10n/" + language + "/QLOR_DEMO.xml");
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        auto table = ReadStringTable(text.str(), &error);
        EXPECT_TRUE(table) << language << ": " << error;
        return table.value_or(Orvik::Utility::StringTable{});
    };
    const auto fr = read("fr"), en = read("en");
    // Two empty tables would agree on their keys, so emptiness has to fail first.
    ASSERT_FALSE(fr.empty());
    std::vector<std::string> frKeys, enKeys;
    for (const auto& [k, v] : fr) frKeys.push_back(k);
    for (const auto& [k, v] : en) enKeys.push_back(k);
    // Compared as sequences, so the order of iteration counts as well as the keys.
    EXPECT_EQ(frKeys, enKeys);
    for (const auto& [k, v] : en) EXPECT_FALSE(v.empty()) << k;
}

}  // namespace
