/*
 * Checks that text is title-cased by the rules of a language, given as an argument or taken from
 * the device setting. Bytes that are not valid UTF-8 must come through unchanged.
 */
#include "inventory/format_string.h"

#include <gtest/gtest.h>

namespace {
using Orvik::Utility::FormatString;

TEST(FormatString, TitleCaseByLanguage) {
    struct Case {
        const char* text;
        const char* language;
        const char* expected;
    };
    for (const Case& c : {
             Case{"the BLUE key", "en", "The Blue Key"},
             Case{"hELLO wORLD", "en", "Hello World"},
             Case{"clé BLEUE de l'église", "fr", "Clé Bleue De L'église"},
             Case{"ÉTAT-major", "fr", "État-Major"},
             Case{"  two  spaces ", "en", "  Two  Spaces "},
             Case{"3rd door", "en", "3rd Door"},
             Case{"straße", "de", "Straße"},
             Case{"ΟΔΟΣ αθηνας", "el", "Οδοσ Αθηνας"},
             Case{"istanbul IŞIK", "tr", "İstanbul Işık"},
             Case{"istanbul IŞIK", "en", "Istanbul Işik"},
             Case{"", "en", ""},
         }) {
        EXPECT_EQ(FormatString(c.text, c.language), c.expected) << c.text << " (" << c.language << ")";
    }
}

TEST(FormatString, MalformedUtf8IsKeptByteForByte) {
    // C3 lacks its second byte and FF is never valid; the z after FF still counts as a word start.
    std::string bad = "ab\xC3 \xFFz";
    EXPECT_EQ(FormatString(bad, "en"), "Ab\xC3 \xFFZ");
}

TEST(FormatString, UsesTheDeviceLanguage) {
    // The setting outlives the call, so each expectation needs its own language set first.
    Orvik::Utility::SetDeviceLanguage("tr");
    EXPECT_EQ(FormatString("inci"), "İnci");
    Orvik::Utility::SetDeviceLanguage("fr");
    EXPECT_EQ(FormatString("inci"), "Inci");
}

}  // namespace
