// The writer's table of written strings and its comparison of texts: a text is a repeat only
// when every byte agrees, whatever its length (the comparison takes words, overlapping ones at
// the ends, below 17 bytes) and however many strings came before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/serialization/string_table.h"

using Engine::Nrbf::SameBytes;
using Engine::Nrbf::StringTable;

namespace {

// Every length around the word sizes, and each one's variants with one byte changed.
std::vector<std::string> NearTexts() {
    std::vector<std::string> texts;
    for (size_t length = 0; length <= 40; ++length) {
        std::string base;
        for (size_t i = 0; i < length; ++i) base += static_cast<char>('a' + i % 26);
        texts.push_back(base);
        for (size_t at = 0; at < length; ++at) {
            std::string changed = base;
            changed[at] = '#';
            texts.push_back(changed);
        }
    }
    return texts;
}

TEST(StringTable, TextsAreTheSameOnlyWhenEveryByteIs) {
    const std::vector<std::string> texts = NearTexts();
    for (const std::string& a : texts) {
        const std::string copy = a;  // another buffer with the same bytes
        EXPECT_TRUE(SameBytes(a.data(), copy.data(), a.size())) << a;
        for (const std::string& b : texts) {
            if (b.size() != a.size() || b == a) continue;
            EXPECT_FALSE(SameBytes(a.data(), b.data(), a.size())) << a << " / " << b;
        }
    }
}

TEST(StringTable, EachTextKeepsItsOwnIdAmongNearTwins) {
    std::vector<std::string> texts = NearTexts();
    // Enough further strings that the near ones are settled into the big table before they
    // are looked up again.
    for (int i = 0; i < 5000; ++i) texts.push_back("filler-" + std::to_string(i));
    StringTable table;
    for (size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(table.FindOrAdd(texts[i], static_cast<int32_t>(i + 1)), 0) << "new: \"" << texts[i] << '"';
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string again = texts[i];  // found by its bytes, not its address
        EXPECT_EQ(table.FindOrAdd(again, 999999), static_cast<int32_t>(i + 1)) << '"' << texts[i] << '"';
    }
    EXPECT_EQ(table.Size(), texts.size());
}

}  // namespace
