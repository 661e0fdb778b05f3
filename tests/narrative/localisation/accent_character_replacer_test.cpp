#include <gtest/gtest.h>

#include <string>

#include "narrative/localisation/accent_character_replacer.h"

namespace {
using Orvik::Utility::AccentCharacterReplacer;

struct Case {
    std::string in, out;
};

TEST(AccentCharacterReplacer, FoldsTheTableAndKeepsEverythingElse) {
    const Case cases[] = {
        {"Élève Noël", "Eleve Noel"},
        {"Straße", "StraSse"},
        {"über", "über"},  // ü is not in the table
        {"ÐŸ", "ÐŸ"},
        {"ÀÁÂÃÄÅÆ àáâãäåæ", "AAAAAAA aaaaaaa"},
        {"Ç ç È É Ê Ë è é ê ë", "C c E E E E e e e e"},
        {"Ì Í Î Ï ì í î ï Ñ ñ", "I I I I i i i i N n"},
        {"Ò Ó Ô Õ Ö Ø ð ò ó ô õ ö ø", "O O O O O O o o o o o o o"},
        {"Ù Ú Û Ü ù ú û", "U U U U u u u"},
        {"Ý ý ÿ Þ þ", "Y y y B b"},
        {"Š š Ž ž", "S s Z z"},
        {"× ÷ € 東京 😀", "× ÷ € 東京 😀"},  // neighbours of the table and wider characters
        {"", ""},
        {"plain ASCII, 123!", "plain ASCII, 123!"},
    };
    for (const auto& c : cases) EXPECT_EQ(AccentCharacterReplacer::ReplaceSpecialCharacters(c.in), c.out) << c.in;
}

TEST(AccentCharacterReplacer, KeepsBytesThatAreNotUtf8) {
    // A lone lead byte at the end, a lead byte before ASCII, a stray continuation byte.
    const std::string broken = std::string("e\xC3") + "\xC3" "a" "\xA9" "\xC3";
    EXPECT_EQ(AccentCharacterReplacer::ReplaceSpecialCharacters(broken), broken);
    EXPECT_EQ(AccentCharacterReplacer::ReplaceSpecialCharacters("\xC3\xA9\xC3"), std::string("e\xC3"));
}

}  // namespace
