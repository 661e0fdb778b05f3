// The hardened reader against damaged and hostile streams: every case ends in an error naming
// the record's offset and kind, never in a crash or a read outside the input.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/serialization/nrbf_reader.h"
#include "engine/serialization/nrbf_record.h"
#include "nrbf_bytes.h"
#include "test_records.h"

using namespace Engine::Nrbf;
using TestBytes::Bytes;
using TestRecords::Node;

namespace {

// "offset N (RecordKind): what went wrong"
bool HasErrorShape(const std::string& error) {
    const std::string start = "offset ";
    if (!error.starts_with(start)) return false;
    size_t i = start.size();
    // Keeps the place where the number should begin, so that an offset with no digits can be told
    // apart below.
    size_t digits = i;
    while (i < error.size() && std::isdigit(static_cast<unsigned char>(error[i]))) ++i;
    // If the digits run to the end of the text, i equals its size; compare then sees nothing left
    // and the shape is refused.
    if (i == digits || error.compare(i, 2, " (") != 0) return false;
    size_t close = error.find("): ", i);
    // Both the kind between the brackets and the message after the colon must be non-empty:
    // "offset 5 (): x" fails the second test and "offset 5 (A): " the third.
    return close != std::string::npos && close > i + 2 && close + 3 < error.size();
}

TEST(NrbfReader, EveryTruncationIsAnError) {
    auto bytes = Serialize(TestRecords::SampleNode());
    // Starts at the empty input and ends one byte short of the whole. A stream is complete only
    // with its end record, so even that last cut must be refused.
    for (size_t size = 0; size < bytes.size(); ++size) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
        auto read = ReadDocument(cut);
        ASSERT_FALSE(read.document) << "prefix of " << size << " bytes";
        ASSERT_TRUE(HasErrorShape(read.error)) << read.error;
    }
}

// Every bit of a real stream flipped in turn: the reader and the record mapper may accept or
// refuse the result, but must stay inside the input (the sanitizers check that).
TEST(NrbfReader, SurvivesEveryBitFlip) {
    auto bytes = Serialize(TestRecords::SampleNode());
    int refused = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            // Each copy starts from the intact bytes, so exactly one bit differs from the sample
            // and damage does not pile up.
            std::vector<uint8_t> damaged = bytes;
            damaged[i] ^= static_cast<uint8_t>(1u << bit);
            auto node = Deserialize<Node>(damaged);
            if (!node.value) {
                ++refused;
                // A refusal must say why. The shape is not checked here, because the mapper's
                // errors begin with a member path instead of an offset.
                EXPECT_FALSE(node.error.empty());
            }
        }
    }
    // Guards against a loop that proves nothing, as it would if no flip were ever refused.
    EXPECT_GT(refused, 0);
}

TEST(NrbfReader, BytesAfterTheEndRecordAreIgnored) {
    auto bytes = Serialize(TestRecords::SampleNode());
    // These bytes would not read as a further record, so the test passes only if parsing stops at
    // the end record.
    bytes.insert(bytes.end(), {0xFF, 0x00, 0x13, 0x37});
    auto read = Deserialize<Node>(bytes);
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(*read.value, TestRecords::SampleNode());
}

Bytes Stream() {
    Bytes b;
    // The header names object 1 as the root, and library 2 is declared for the class records that
    // follow. SharingCannotExplodeTheMapping relies on the header standing first in the buffer.
    b.Header().Library(2, "L");
    return b;
}

TEST(NrbfReader, HostileStreamsAreRefused) {
    struct Case {
        const char* name;
        Bytes bytes;
        // A fragment that must occur somewhere in the message, so the cases need not repeat
        // offsets that depend on the layout.
        const char* error;
    };
    Bytes deep = Stream();
    const int levels = 1000;
    // Each record is the value of the member before it, so the stream nests a thousand deep. The
    // ids run from -1 to -1000, all different, which keeps the duplicate-id check from answering
    // first.
    for (int i = 0; i < levels; ++i)
        deep.Rec(RecordType::ClassWithMembersAndTypes).I32(-(i + 1)).Str("S").I32(1).Str("m").U8(uint8_t(BinaryType::Object)).I32(2);
    deep.Null();

    // Most cases stop at the bad record and need no end record; a missing object or root shows
    // only once the stream is complete, so those close with End(). The huge string's length bytes
    // FF FF FF FF 07 decode to 2147483647. In "rank overflow" the three lengths multiply to 2^48,
    // and the first two alone already reach 2^32, which would wrap to 0 in 32 bits.
    const Case cases[] = {
        {"no header", Bytes{}.U8(5).I32(1), "offset 0 (ClassWithMembersAndTypes): the stream must start"},
        {"other version", Bytes{}.Rec(RecordType::SerializedStreamHeader).I32(1).I32(-1).I32(2).I32(0), "unsupported version 2.0"},
        {"huge member count", Stream().Rec(RecordType::ClassWithMembersAndTypes).I32(1).Str("C").I32(0x7FFFFFFF), "member count 2147483647 exceeds"},
        {"negative member count", Stream().Rec(RecordType::ClassWithMembersAndTypes).I32(1).Str("C").I32(-1), "negative member count"},
        {"huge string", Stream().Rec(RecordType::BinaryObjectString).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07), "input ends inside the string value"},
        {"six-byte length", Stream().Rec(RecordType::BinaryObjectString).I32(1).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x81).U8(0), "length prefix"},
        {"huge primitive array", Stream().Rec(RecordType::ArraySinglePrimitive).I32(1).I32(0x7FFFFFFF).U8(uint8_t(PrimitiveType::Int32)), "elements exceed the input"},
        {"billions of nulls", Stream().Rec(RecordType::ArraySingleObject).I32(1).I32(0x7FFFFFFF).Rec(RecordType::ObjectNullMultiple).I32(0x7FFFFFFF), "array slots exceed"},
        {"rank overflow", Stream().Rec(RecordType::BinaryArray).I32(1).U8(2).I32(3).I32(65536).I32(65536).I32(65536), "more elements than a stream can hold"},
        {"null run past the end", Stream().Rec(RecordType::ArraySingleObject).I32(1).I32(2).Rec(RecordType::ObjectNullMultiple256).U8(3), "a run of 3 nulls overflows"},
        {"null run in a class", Stream().StringClass(1, "C", {"a"}, 2).Rec(RecordType::ObjectNullMultiple256).U8(2), "only fill array slots"},
        {"dangling reference", Stream().StringClass(1, "C", {"a"}, 2).Ref(9).End(), "(MemberReference): reference to object 9"},
        {"id used twice", Stream().StringClass(1, "C", {"a"}, 2).String(1, "x").End(), "object id 1 is used twice"},
        {"unknown record type", Stream().U8(0x20), "(record type 32): unknown record type 32"},
        {"unknown metadata", Stream().Rec(RecordType::ClassWithId).I32(1).I32(42), "metadata id 42"},
        {"undeclared library", Bytes{}.Header().StringClass(1, "C", {}, 5), "library id 5 was not declared"},
        {"library declared twice", Stream().Library(2, "M"), "library id 2 is declared twice"},
        {"remote call", Stream().U8(21), "remote method records are not supported"},
        {"bad boolean", Stream().Rec(RecordType::MemberPrimitiveTyped).U8(1).U8(2), "this record cannot stand at the top level"},
        {"bad boolean in array", Stream().Rec(RecordType::ArraySinglePrimitive).I32(1).I32(1).U8(1).U8(2), "Boolean byte 2"},
        {"bad primitive code", Stream().Rec(RecordType::ArraySinglePrimitive).I32(1).I32(1).U8(4), "unknown primitive type 4"},
        {"missing root", Bytes{}.Header(7).String(1, "x").End(), "the root object 7 is not in the stream"},
        {"deep nesting", deep, "records nest deeper than 64"},
    };
    for (const Case& c : cases) {
        auto read = ReadDocument(c.bytes.data);
        EXPECT_FALSE(read.document) << c.name;
        // The text is looked for as well as the failure, since a stream refused for some other
        // reason would not exercise the check it was built for.
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.name << ": " << read.error;
        EXPECT_TRUE(HasErrorShape(read.error)) << c.name << ": " << read.error;
    }
}

// Node 1 -> its Children list -> the list's array -> node 1 again.
Bytes SelfContainingNode() {
    const std::string list = "System.Collections.Generic.List`1[[Test.Node, L]]";
    Bytes b = Stream();
    // Ref(3) is the value of Children; the list record follows at the top level and not inside the
    // node.
    b.Rec(RecordType::ClassWithMembersAndTypes).I32(1).Str("Test.Node").I32(1).Str("Children").U8(uint8_t(BinaryType::SystemClass)).Str(list).I32(2).Ref(3);
    b.Rec(RecordType::SystemClassWithMembersAndTypes).I32(3).Str(list).I32(2).Str("_items").Str("_size");
    // Both type bytes come first, then their details in the same order: class name and library for
    // `_items`, the Int32 code for `_size`.
    b.U8(uint8_t(BinaryType::Class)).U8(uint8_t(BinaryType::Primitive)).Str("Test.Node[]").I32(2).U8(uint8_t(PrimitiveType::Int32));
    b.Ref(4).I32(1);
    b.Rec(RecordType::BinaryArray).I32(4).U8(0).I32(1).I32(1).U8(uint8_t(BinaryType::Class)).Str("Test.Node").I32(2).Ref(1).End();
    return b;
}

TEST(NrbfReader, CyclesAreLegalOnTheWireButNotInRecords) {
    Bytes b = SelfContainingNode();
    // The document keeps references as links between objects, so a loop is no trouble there.
    // Records hold their children by value, and following the same loop would never end.
    ASSERT_TRUE(ReadDocument(b.data).document);
    auto node = Deserialize<Node>(b.data);
    EXPECT_FALSE(node.value);
    // The path names the slot where the loop closes: element 0 of the root's Children, which
    // refers to object 1 again.
    EXPECT_NE(node.error.find("Children[0]: object 1 (record at offset"), std::string::npos) << node.error;
    EXPECT_NE(node.error.find("contains itself"), std::string::npos) << node.error;
}

// Twenty levels whose lists hold the next level twice: a small file that would map onto a
// million records. The mapping's budget refuses it.
TEST(NrbfReader, SharingCannotExplodeTheMapping) {
    const std::string list = "System.Collections.Generic.List`1[[Test.Node, L]]";
    Bytes b = Stream();
    const int levels = 20;
    for (int level = 0; level < levels; ++level) {
        // Each level takes three ids in a row: 10, 11 and 12 for level 0, 13, 14 and 15 for level
        // 1, up to 69 at level 19. `next` is therefore the node id of the level below.
        int32_t node = 10 + level * 3, listId = node + 1, array = node + 2, next = node + 3;
        if (level == 0) {
            b.Rec(RecordType::ClassWithMembersAndTypes).I32(node).Str("Test.Node").I32(1).Str("Children").U8(uint8_t(BinaryType::SystemClass)).Str(list).I32(2);
        } else {
            // Later nodes borrow the member names and types of object 10, and later lists those of
            // object 11, so level 0 has to be written first.
            b.Rec(RecordType::ClassWithId).I32(node).I32(10);
        }
        b.Ref(listId);
        if (level == 0) {
            b.Rec(RecordType::SystemClassWithMembersAndTypes).I32(listId).Str(list).I32(2).Str("_items").Str("_size");
            b.U8(uint8_t(BinaryType::Class)).U8(uint8_t(BinaryType::Primitive)).Str("Test.Node[]").I32(2).U8(uint8_t(PrimitiveType::Int32));
        } else {
            b.Rec(RecordType::ClassWithId).I32(listId).I32(11);
        }
        // These are the list's two values, `_items` and then `_size`, in the order object 11
        // declared them.
        b.Ref(array).I32(2);
        b.Rec(RecordType::BinaryArray).I32(array).U8(0).I32(1).I32(2).U8(uint8_t(BinaryType::Class)).Str("Test.Node").I32(2);
        // Both slots name the same node, so level k stands for 2^k records and the twenty levels
        // together for 1048575. The last level holds nulls, because no node follows it.
        if (level + 1 < levels) b.Ref(next).Ref(next);
        else b.Null().Null();
    }
    b.End();
    Bytes header;
    header.Header(10);
    // Stream() wrote a header with root 1, but the root here is object 10. Headers have a fixed
    // length, so the new one covers the old one exactly and the library record after it stays
    // intact.
    std::copy(header.data.begin(), header.data.end(), b.data.begin());
    // The stream holds just 60 objects, 20 each of nodes, lists and arrays, so reading it as a
    // document must succeed; only the mapping multiplies them.
    ASSERT_TRUE(ReadDocument(b.data).document) << ReadDocument(b.data).error;
    auto node = Deserialize<Node>(b.data);
    EXPECT_FALSE(node.value);
    EXPECT_NE(node.error.find("expands far beyond"), std::string::npos) << node.error;
}

}  // namespace

namespace {

// A record's text must be UTF-8: each malformed form is refused with the member's path and the
// string's place in the file; well-formed text of every sequence length reads back unchanged.
TEST(NrbfReader, TextThatIsNotUtf8IsRefused) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    // The refused forms sit right beside accepted ones: F4 8F BF BF is U+10FFFF, while F4 90 80 80
    // would be U+110000. C0 AF would decode to a plain slash, and ED A0 80 to U+D800. The long
    // ASCII texts put the deciding byte behind a stretch that a quick scan may skip over.
    const Case cases[] = {
        {"ASCII", "plain text", true},
        {"two to four bytes", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x97\xBA", true},
        {"last code point", "\xF4\x8F\xBF\xBF", true},
        {"long ASCII then accent", std::string(40, 'a') + "\xC3\xA9", true},
        {"lone continuation byte", "a\x80z", false},
        {"byte never in UTF-8", "a\xFFz", false},
        {"sequence cut short", "caf\xC3", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"bad byte after long ASCII", std::string(23, 'b') + "\xFE", false},
    };
    for (const Case& c : cases) {
        Node node;
        node.Name = c.text;
        // The malformed text passes through the writer, so the refusal expected below has to come
        // from reading it back.
        auto read = Deserialize<Node>(Serialize(node));
        if (c.valid) {
            ASSERT_TRUE(read.value) << c.name << ": " << read.error;
            EXPECT_EQ(read.value->Name, c.text) << c.name;
        } else {
            EXPECT_FALSE(read.value) << c.name;
            // The message must carry both the member's path and the string's offset, since the
            // path alone does not lead to the bytes in the file.
            EXPECT_NE(read.error.find("Name: the string at offset "), std::string::npos) << c.name << ": " << read.error;
            EXPECT_NE(read.error.find("is not valid UTF-8"), std::string::npos) << c.name << ": " << read.error;
        }
    }
    // A stray byte is found wherever it sits, whatever the length: the quick ASCII scan reads
    // pairs of words, pairs that overlap at the end, and two half words under eight bytes.
    for (size_t length = 1; length <= 40; ++length)
        for (size_t at = 0; at < length; ++at) {
            std::string text(length, 'a');
            // 0x80 can only continue a sequence, and with nothing but ASCII around it there is
            // none to continue, so the text is malformed at whichever position it lands.
            text[at] = '\x80';
            Node stray;
            stray.Name = text;
            EXPECT_FALSE(Deserialize<Node>(Serialize(stray)).value) << "length " << length << ", byte " << at;
        }
    // Inside lists and arrays too, with the element's place in the path.
    Node node;
    // C3 opens a two-byte sequence that the end of the string cuts off. The good first element
    // makes the expected index 1, so a path that always said 0 would be caught.
    node.Tags = {"ok", "bad\xC3"};
    auto read = Deserialize<Node>(Serialize(node));
    EXPECT_FALSE(read.value);
    EXPECT_NE(read.error.find("Tags[1]: the string at offset "), std::string::npos) << read.error;
}

}  // namespace
