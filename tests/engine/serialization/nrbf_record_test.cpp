// Declaration-driven writing and reading: every member kind, the writer's .NET shapes, and the
// reader's tolerance of other libraries, member orders, unknown and missing members.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/serialization/nrbf_record.h"
#include "nrbf_bytes.h"
#include "test_records.h"

using namespace Engine::Nrbf;
using TestBytes::Bytes;
using TestRecords::Node;
using TestRecords::Pair;

namespace {

bool Contains(const std::vector<uint8_t>& bytes, std::string_view text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

TEST(NrbfRecord, RoundTripsEveryMemberKind) {
    Node sample = TestRecords::SampleNode();
    auto bytes = Serialize(sample);
    auto read = Deserialize<Node>(bytes);
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(*read.value, sample);
}

TEST(NrbfRecord, WritesTheFormattersShapes) {
    auto bytes = Serialize(TestRecords::SampleNode());
    auto read = ReadDocument(bytes);
    ASSERT_TRUE(read.document) << read.error;
    const Document& doc = *read.document;
    int nodeMetadata = 0, lists = 0;
    for (const ClassInfo& info : doc.classes) {
        if (info.name == "Test.Node") ++nodeMetadata;
        if (info.name.starts_with("System.Collections.Generic.List`1[[Test.Node, Assembly-CSharp, Version=0.0.0.0")) ++lists;
    }
    size_t sameStrings = 0;
    for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), std::begin("same"), std::end("same") - 1)) != bytes.end(); ++at) ++sameStrings;
    EXPECT_EQ(nodeMetadata, 1) << "metadata is written once, then ClassWithId";
    EXPECT_EQ(sameStrings, 1u) << "a repeated string is a reference to its first copy";
    EXPECT_EQ(lists, 1);

    const Object& root = doc.objects[doc.root.object];
    EXPECT_EQ(root.id, 1);
    auto member = [&](const Object& o, std::string_view name) -> const Value& {
        auto& names = o.classInfo->memberNames;
        return o.values[std::find(names.begin(), names.end(), name) - names.begin()];
    };
    const Object* tint = doc.Get(member(root, "Tint"));
    ASSERT_TRUE(tint);
    EXPECT_EQ(tint->classInfo->memberNames, std::vector<std::string>{"value__"}) << "an enum is an inline record";
    EXPECT_LT(tint->id, 0) << "value types carry negative ids";
    const Object* children = doc.Get(member(root, "Children"));
    const Object* items = doc.Get(member(*children, "_items"));
    ASSERT_TRUE(items);
    EXPECT_EQ(items->values.size(), 4u) << "_items has the list's capacity";
    EXPECT_TRUE(items->values[3].IsNull());
    EXPECT_EQ(member(*children, "_size").integer, 3);
}

TEST(NrbfRecord, LibraryNameIsASetting) {
    WriterSettings settings;
    settings.libraryName = "Game, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null";
    auto bytes = Serialize(TestRecords::SampleNode(), settings);
    EXPECT_FALSE(Contains(bytes, "Assembly-CSharp"));
    EXPECT_TRUE(Contains(bytes, "List`1[[Test.Node, Game, Version=2.0.0.0"));
    auto read = Deserialize<Node>(bytes);
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(*read.value, TestRecords::SampleNode());
}

// Pair members on the wire: B, an unknown one, then A as an auto-property; N is missing.
TEST(NrbfRecord, ReaderAcceptsAnyOrderUnknownAndMissingMembers) {
    Bytes b;
    b.Header().Library(2, "Anything, Version=9.9.9.9").StringClass(1, "Test.Pair", {"B", "Extra", "<A>k__BackingField"}, 2);
    b.String(3, "bee").String(4, "ignored").String(5, "ay").End();
    auto read = Deserialize<Pair>(b.data);
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(*read.value, (Pair{"ay", "bee", 5}));
}

// Records without member types: every value is itself a record (boxed primitives, strings).
TEST(NrbfRecord, ReadsUntypedClassRecords) {
    Bytes b;
    b.Header().Library(2, "L");
    b.Rec(RecordType::ClassWithMembers).I32(1).Str("Test.Pair").I32(3).Str("A").Str("N").Str("B").I32(2);
    b.String(3, "a").Rec(RecordType::MemberPrimitiveTyped).U8(uint8_t(PrimitiveType::Int32)).I32(77).Null().End();
    auto read = Deserialize<Pair>(b.data);
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(*read.value, (Pair{"a", std::nullopt, 77}));
}

TEST(NrbfRecord, WrongShapesAreErrorsWithTheMemberPath) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
        bool asNode = false;
    };
    Bytes wrongMember;  // N holds a string
    wrongMember.Header().Library(2, "L").StringClass(1, "Test.Pair", {"N"}, 2).String(3, "5").End();
    Bytes wrongClass;
    wrongClass.Header().Library(2, "L").StringClass(1, "Test.Other", {"A"}, 2).String(3, "x").End();
    Bytes nodeWithBadChild;  // Children is a Pair instead of a list
    nodeWithBadChild.Header().Library(2, "L");
    nodeWithBadChild.Rec(RecordType::ClassWithMembersAndTypes).I32(1).Str("Test.Node").I32(1).Str("Children").U8(uint8_t(BinaryType::Class)).Str("Test.Pair").I32(2).I32(2);
    nodeWithBadChild.StringClass(3, "Test.Pair", {}, 2).End();
    const Case cases[] = {
        {"string for an int", wrongMember, "N: expected an integer, found a string"},
        {"other class at the root", wrongClass, "expected Test.Pair, found Test.Other"},
        {"record where a list belongs", nodeWithBadChild, "Children: expected a list of Test.Node, found Test.Pair", true},
    };
    for (const Case& c : cases) {
        std::string error = c.asNode ? Deserialize<Node>(c.bytes).error : Deserialize<Pair>(c.bytes).error;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(NrbfRecord, BoxedValuesAndDatesAtTheRoot) {
    auto money = Deserialize<int32_t>(Serialize(int32_t{-5}));
    ASSERT_TRUE(money.value) << money.error;
    EXPECT_EQ(*money.value, -5);
    DateTime local{638505760891234567, DateTimeKind::Local};
    auto date = Deserialize<DateTime>(Serialize(local));
    ASSERT_TRUE(date.value) << date.error;
    EXPECT_EQ(*date.value, local);
    auto notMoney = Deserialize<int32_t>(Serialize(true));
    EXPECT_FALSE(notMoney.value);
    EXPECT_NE(notMoney.error.find("expected System.Int32"), std::string::npos) << notMoney.error;
}

}  // namespace

namespace {

// Every text is written once however far apart its repeats are: within one record's member
// from record to record, across members, and long after it was first met (past the batches in
// which the writer settles new strings into its table, and past its filter's first size).
TEST(NrbfRecord, EachTextIsWrittenOnceHoweverFarApartItsRepeats) {
    Node root;
    const int distinct = 20000;
    for (int i = 0; i < distinct; ++i) root.Tags.push_back("tag-" + std::to_string(i));
    for (int i = 0; i < distinct; i += 7) root.Tags.push_back("tag-" + std::to_string(i));  // far repeats
    for (int i = 0; i < 50; ++i) {
        Node child;
        child.Name = i % 3 ? "same" : "tag-" + std::to_string(i);  // a member repeating, broken by others
        child.Tags = {"same", child.Name.value_or("")};
        root.Children.push_back(child);
    }
    auto bytes = Serialize(root);
    auto read = Deserialize<Node>(bytes);
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(*read.value, root);

    auto doc = ReadDocument(bytes);
    ASSERT_TRUE(doc.document) << doc.error;
    // A string record defines a new id; a reference reads back as a copy with the same id. So
    // one id per distinct text means no text was written twice.
    std::set<std::string_view> texts;
    std::set<uint32_t> ids;
    size_t uses = 0;
    for (const Value& value : doc.document->values) {
        if (!value.IsString()) continue;
        texts.insert(doc.document->Text(value));
        ids.insert(value.object);
        ++uses;
    }
    EXPECT_EQ(texts.size(), static_cast<size_t>(distinct) + 1) << "the tags and \"same\"";
    EXPECT_EQ(ids.size(), texts.size()) << "a text written more than once";
    EXPECT_GT(uses, ids.size()) << "the repeats are there, as references";
}

}  // namespace
