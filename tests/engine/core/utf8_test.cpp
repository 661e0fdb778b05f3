// Text from records, the keyboard and files: every width of sequence both ways, and bytes that are
// not UTF-8 passed on one by one instead of swallowing what follows them.
#include "engine/core/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, EveryWidthRoundTrips) {
    const std::u32string points = {U'a', U'é', U'€', U'\U0001F600', U'\u07FF', U'\uFFFF', U'\U0010FFFF'};
    const std::string text = Engine::Utf8::Encode(points);
    EXPECT_EQ(text.size(), 1u + 2 + 3 + 4 + 2 + 3 + 4);
    EXPECT_EQ(Engine::Utf8::Decode(text), points);
    EXPECT_EQ(Engine::Utf8::Encode(Engine::Utf8::Decode("l'église à 3€")), "l'église à 3€");
}

TEST(Utf8, MalformedBytesComeThroughAsThemselves) {
    struct Case {
        const char* name;
        std::string text;
        std::u32string decoded;
        std::vector<bool> valid;  // per DecodeOne call
    };
    const Case cases[] = {
        {"a lone continuation byte", "a\x80z", {U'a', 0x80, U'z'}, {true, false, true}},
        {"a sequence cut by the end", "a\xE2\x82", {U'a', 0xE2, 0x82}, {true, false, false}},
        {"a lead followed by a plain letter", "\xC3" "Az", {0xC3, U'A', U'z'}, {false, true, true}},
        {"a byte that leads nothing", "\xFF\xFE", {0xFF, 0xFE}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Engine::Utf8::Decode(c.text), c.decoded);
        std::vector<bool> valid;
        for (std::size_t i = 0; i < c.text.size();) {
            bool ok = true;
            Engine::Utf8::DecodeOne(c.text, i, ok);
            valid.push_back(ok);
        }
        EXPECT_EQ(valid, c.valid);
    }
}

}  // namespace
