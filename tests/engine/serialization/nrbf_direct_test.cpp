// Deserialize builds records straight from the bytes, and falls back on the generic graph for
// any stream it does not take: on every stream here, well-formed, unusual, shared or damaged,
// both ways must give the same records or the same error, and the direct pass must be the one
// taken on the shapes it is made for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/serialization/nrbf_record.h"
#include "nrbf_bytes.h"
#include "read_both_ways.h"
#include "test_records.h"

using namespace Engine::Nrbf;
using ReadBothWays::Agree;
using TestBytes::Bytes;
using TestRecords::Node;
using TestRecords::Pair;

namespace {

// Builds a table of small streams and runs each through Agree, which reads it both ways and is
// told whether the direct pass should be the one to take it. Two helpers write the parts that the
// list streams share, and the caller appends the values that follow. The later tests put the same
// question to damaged copies of a real stream, to chains and inline records near the depth limits,
// and to direct and generic reads in turn. The streams built by hand use id 1 for the root and id
// 2 for the library.
const std::string StringList = "System.Collections.Generic.List`1[[System.String, mscorlib]]";
const std::string NodeList = "System.Collections.Generic.List`1[[Test.Node, L]]";

// A Node (id 1) whose one member, `member`, is typed as a list of `listName`; the caller writes
// its value.
Bytes NodeWithList(std::string_view member, const std::string& listName) {
    Bytes b;
    b.Header().Library(2, "L");
    // The record stops where the member's value belongs, so the next thing appended is that value,
    // such as Ref(3) or a string. A system class is typed by its name alone; the last 2 is the
    // library of the node itself.
    b.Rec(RecordType::ClassWithMembersAndTypes).I32(1).Str("Test.Node").I32(1).Str(member).U8(uint8_t(BinaryType::SystemClass)).Str(listName).I32(2);
    return b;
}

// A list record with `_items` and `_size` in the given order (true: `_items` first).
Bytes& ListRecord(Bytes& b, int32_t id, const std::string& name, bool itemsFirst, BinaryType items) {
    // The type bytes stand in the same order as the names, and the details some types need follow
    // after both of them. The caller then writes the two values in that order too.
    b.Rec(RecordType::SystemClassWithMembersAndTypes).I32(id).Str(name).I32(2);
    if (itemsFirst) b.Str("_items").Str("_size").U8(uint8_t(items)).U8(uint8_t(BinaryType::Primitive));
    else b.Str("_size").Str("_items").U8(uint8_t(BinaryType::Primitive)).U8(uint8_t(items));
    // The array's class name and library go before the Int32 code, which fits only when `_items`
    // comes first. The stream that puts `_size` first uses StringArray, which needs no details of
    // its own.
    if (items == BinaryType::Class) b.Str("Test.Node[]").I32(2);
    return b.U8(uint8_t(PrimitiveType::Int32));
}

// asNode picks the record type the bytes are read as, Node or Pair. Each case owns a copy of its
// bytes, because the builders are locals of Streams().
struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool asNode;
    bool direct;  // the direct pass is expected to take it
};

std::vector<Case> Streams() {
    std::vector<Case> cases;
    cases.push_back({"every member kind, from our writer", Serialize(TestRecords::SampleNode()), true, true});
    cases.push_back({"nothing but defaults", Serialize(Node{}), true, true});

    Bytes anyOrder;
    // B and the backing-field name of A must land in their fields, Extra must be passed over
    // without losing the place in the stream, and N is absent.
    anyOrder.Header().Library(2, "Anything, Version=9.9.9.9").StringClass(1, "Test.Pair", {"B", "Extra", "<A>k__BackingField"}, 2);
    anyOrder.String(3, "bee").String(4, "ignored").String(5, "ay").End();
    cases.push_back({"members out of order, unknown and auto-property names", anyOrder, false, true});

    Bytes untyped;
    untyped.Header().Library(2, "L");
    // With no type list each value carries its own type: N is a MemberPrimitiveTyped record with
    // the Int32 code before its 77, and B is an ObjectNull record.
    untyped.Rec(RecordType::ClassWithMembers).I32(1).Str("Test.Pair").I32(3).Str("A").Str("N").Str("B").I32(2);
    untyped.String(3, "a").Rec(RecordType::MemberPrimitiveTyped).U8(uint8_t(PrimitiveType::Int32)).I32(77).Null().End();
    cases.push_back({"a record without member types", untyped, false, true});

    Bytes forward;
    // A is met while object 5 is still unknown. B then defines it, so A can only be filled in
    // afterwards.
    forward.Header().Library(2, "L").StringClass(1, "Test.Pair", {"A", "B"}, 2).Ref(5).String(5, "later").End();
    cases.push_back({"a reference to a string further on", forward, false, true});

    Bytes backward;
    backward.Header().Library(2, "L").StringClass(1, "Test.Pair", {"A", "B"}, 2).String(5, "once").Ref(5).End();
    cases.push_back({"a reference back to a string", backward, false, true});

    Bytes viaGraph;
    // Extra maps to no field, but its string still has to be remembered under id 3, because A
    // refers to it next.
    viaGraph.Header().Library(2, "L").StringClass(1, "Test.Pair", {"Extra", "A"}, 2).String(3, "kept").Ref(3).End();
    cases.push_back({"a string first met in an unknown member", viaGraph, false, true});

    Bytes nullRun = NodeWithList("Tags", StringList);
    nullRun.Ref(3);
    ListRecord(nullRun, 3, StringList, true, BinaryType::StringArray).Ref(4).I32(3);
    // The five slots are "a", three nulls from one run, and "past". The size of 3 takes in "a" and
    // two of the nulls, so the run itself crosses the end of the list.
    nullRun.Rec(RecordType::ArraySingleString).I32(4).I32(5).String(5, "a").Rec(RecordType::ObjectNullMultiple256).U8(3).String(6, "past").End();
    cases.push_back({"a run of nulls within the size, a slot past it", nullRun, true, true});

    Bytes inlineAfterSize = NodeWithList("Tags", StringList);
    inlineAfterSize.Ref(3);
    ListRecord(inlineAfterSize, 3, StringList, false, BinaryType::StringArray).I32(2);
    inlineAfterSize.Rec(RecordType::ArraySingleString).I32(4).I32(2).String(5, "a").String(6, "b").End();
    cases.push_back({"a list holding its array inline, after its size", inlineAfterSize, true, true});

    Bytes inlineBeforeSize = NodeWithList("Tags", StringList);
    inlineBeforeSize.Ref(3);
    ListRecord(inlineBeforeSize, 3, StringList, true, BinaryType::StringArray);
    // The closing I32(2) is `_size`, which arrives only after the elements have gone by.
    inlineBeforeSize.Rec(RecordType::ArraySingleString).I32(4).I32(2).String(5, "a").String(6, "b").I32(2).End();
    cases.push_back({"a list holding its array inline, before its size", inlineBeforeSize, true, false});

    Bytes shared = NodeWithList("Children", NodeList);
    shared.Ref(3);
    ListRecord(shared, 3, NodeList, true, BinaryType::Class).Ref(4).I32(2);
    // After the id come array kind 0 (single), rank 1 and length 2. Both slots refer to object 5,
    // so one object on the wire has to become two separate records.
    shared.Rec(RecordType::BinaryArray).I32(4).U8(0).I32(1).I32(2).U8(uint8_t(BinaryType::Class)).Str("Test.Node").I32(2).Ref(5).Ref(5);
    shared.StringClass(5, "Test.Node", {"Name"}, 2).String(6, "twice").End();
    cases.push_back({"one child listed twice", shared, true, false});

    Bytes cycle = NodeWithList("Children", NodeList);
    cycle.Ref(3);
    ListRecord(cycle, 3, NodeList, true, BinaryType::Class).Ref(4).I32(1);
    // The only slot refers to object 1, which closes the loop: root, list 3, array 4, root.
    cycle.Rec(RecordType::BinaryArray).I32(4).U8(0).I32(1).I32(1).U8(uint8_t(BinaryType::Class)).Str("Test.Node").I32(2).Ref(1).End();
    cases.push_back({"a node containing itself", cycle, true, false});

    Bytes graphToDirect;
    graphToDirect.Header().Library(2, "L").StringClass(1, "Test.Pair", {"A", "Extra"}, 2).String(3, "a");
    // Back points at the root while the root is still being read, from inside an object that Pair
    // has no field for.
    graphToDirect.Rec(RecordType::ClassWithMembersAndTypes).I32(4).Str("Other").I32(1).Str("Back").U8(uint8_t(BinaryType::Object)).I32(2).Ref(1).End();
    cases.push_back({"an unknown member whose object refers back to the root", graphToDirect, false, false});

    Bytes twoOnOne;
    // Both names stand for field A, so the two ways must agree on what becomes of "first" and
    // "second".
    twoOnOne.Header().Library(2, "L").StringClass(1, "Test.Pair", {"A", "<A>k__BackingField"}, 2).String(3, "first").String(4, "second").End();
    cases.push_back({"two wire members on one field", twoOnOne, false, false});

    Bytes missing;
    missing.Header().Library(2, "L").StringClass(1, "Test.Pair", {"A"}, 2).Ref(9).End();
    cases.push_back({"a reference to an object not in the stream", missing, false, false});

    Bytes wrongMember;
    wrongMember.Header().Library(2, "L").StringClass(1, "Test.Pair", {"N"}, 2).String(3, "5").End();
    cases.push_back({"a string for an int", wrongMember, false, false});

    Bytes wrongClass;
    wrongClass.Header().Library(2, "L").StringClass(1, "Test.Other", {"A"}, 2).String(3, "x").End();
    cases.push_back({"another class at the root", wrongClass, false, false});

    Bytes stringForList = NodeWithList("Tags", StringList);
    stringForList.String(3, "not a list").End();
    cases.push_back({"a string where a list belongs", stringForList, true, false});

    Bytes oversized = NodeWithList("Tags", StringList);
    oversized.Ref(3);
    ListRecord(oversized, 3, StringList, true, BinaryType::StringArray).Ref(4).I32(3);
    // The array has one slot while `_size` says 3, so two elements have nothing behind them.
    oversized.Rec(RecordType::ArraySingleString).I32(4).I32(1).String(5, "a").End();
    cases.push_back({"a list size beyond its slots", oversized, true, false});

    Bytes reused;
    // The class record already has id 1 when the string inside it claims the same id.
    reused.Header().Library(2, "L").StringClass(1, "Test.Pair", {"A"}, 2).String(1, "same id").End();
    cases.push_back({"an id used twice", reused, false, false});
    return cases;
}

TEST(NrbfDirect, AgreesWithTheGraphOnStreamsOfEveryShape) {
    for (const Case& c : Streams()) {
        if (c.asNode) EXPECT_TRUE(Agree<Node>(c.bytes, c.direct)) << c.name;
        else EXPECT_TRUE(Agree<Pair>(c.bytes, c.direct)) << c.name;
    }
}

// Every prefix and many one-bit and one-byte changes of a stream with every member kind: the
// direct pass must never read what the graph refuses, nor read it differently.
TEST(NrbfDirect, AgreesWithTheGraphOnDamagedCopies) {
    auto bytes = Serialize(TestRecords::SampleNode());
    size_t direct = 0;
    auto check = [&](const std::vector<uint8_t>& damaged, const std::string& what) {
        ReadBothWays::Outcome outcome = ReadBothWays::Compare<Node>(damaged);
        direct += outcome.direct;
        // ASSERT_TRUE leaves only the lambda, so after a failure the loops still go on to the next
        // damaged copy.
        ASSERT_TRUE(outcome.same) << what << ": " << outcome.why;
    };
    // Runs from the empty input up to all but the last byte; the whole stream is left out because
    // it is not damaged.
    for (size_t size = 0; size < bytes.size(); ++size) check({bytes.begin(), bytes.begin() + static_cast<long>(size)}, "prefix of " + std::to_string(size));
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The single bit moves with the offset, bit 0 at byte 0 and bit 1 at byte 9, while 0xFF
        // inverts the whole byte. Neither value is zero, so each copy really differs from the
        // sample.
        for (uint8_t flip : {uint8_t(1u << (i % 8)), uint8_t(0xFF)}) {
            std::vector<uint8_t> damaged = bytes;
            damaged[i] ^= flip;
            check(damaged, "byte " + std::to_string(i) + " ^ " + std::to_string(flip));
        }
    }
    // Without this the test would also pass if the direct pass turned down every copy.
    EXPECT_GT(direct, 0u) << "some changes (inside texts and numbers) still read, and directly";
}

// Records nest by reference: each level of children is a node, a list and its array, three
// levels of mapping. Around the mapping's limit both ways must stop at the same chain length.
TEST(NrbfDirect, StopsAtTheMappingDepthOfTheGraph) {
    bool sawDirect = false, sawRefusal = false;
    for (int length = 28; length <= 38; ++length) {
        Node chain;
        chain.Name = "leaf";
        // The leaf is the first node, so a length of 28 means 27 parents, each wrapped around the
        // chain built so far: 81 levels of mapping below the root.
        for (int i = 1; i < length; ++i) {
            Node parent;
            parent.Count = i;
            parent.Children.push_back(std::move(chain));
            chain = std::move(parent);
        }
        auto bytes = Serialize(chain);
        // The expectation comes from the read itself, so the limit is not repeated here. A chain
        // that reads must have gone the direct way, and one that does not must be refused alike
        // both ways.
        bool reads = Deserialize<Node>(bytes).value.has_value();
        EXPECT_TRUE(Agree<Node>(bytes, reads)) << "a chain of " << length;
        sawDirect |= reads;
        sawRefusal |= !reads;
    }
    EXPECT_TRUE(sawDirect && sawRefusal) << "the chains must straddle the limit";
}

// Inline records (structs) nest in the stream itself, under the parser's limit.
TEST(NrbfDirect, StopsAtTheStreamDepthOfTheParser) {
    auto bytes = Serialize(TestRecords::SampleNode());
    ReadLimits flat;
    flat.maxDepth = 0;
    ReadLimits one;
    one.maxDepth = 1;
    // With no nesting allowed the direct pass must not take the sample; one level is enough for
    // the inline records it holds.
    EXPECT_TRUE(Agree<Node>(bytes, false, flat));
    EXPECT_TRUE(Agree<Node>(bytes, true, one));
}

// Direct reads and generic ones share the thread's tables: neither may leave anything behind
// for the other.
TEST(NrbfDirect, ReadsInTurnWithTheGraphOnOneThread) {
    auto sample = Serialize(TestRecords::SampleNode());
    Bytes shared = NodeWithList("Children", NodeList);
    shared.Ref(3);
    ListRecord(shared, 3, NodeList, true, BinaryType::Class).Ref(4).I32(2);
    shared.Rec(RecordType::BinaryArray).I32(4).U8(0).I32(1).I32(2).U8(uint8_t(BinaryType::Class)).Str("Test.Node").I32(2).Ref(5).Ref(5);
    shared.StringClass(5, "Test.Node", {"Name"}, 2).String(6, "twice").End();
    // Several rounds put a direct read after a generic one as well as before it, so leftovers from
    // either would show in the next.
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(Agree<Node>(sample, true)) << round;
        EXPECT_TRUE(Agree<Node>(shared.data, false)) << round;
        // Agreement alone would hold if both ways were wrong alike, so the text of the second
        // record made from object 5 is checked too.
        EXPECT_EQ(Deserialize<Node>(shared.data).value->Children.at(1).Name, "twice");
    }
}

}  // namespace
