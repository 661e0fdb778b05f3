/*
 * Checks how a typed text is matched against the accepted answers, without a scene or a game. A
 * table runs each text under both the forgiving and the strict form, so a change to one form that
 * leaks into the other shows up. A second test then turns on letter case and accents one at a
 * time, with the forgiving form kept.
 */
#include <gtest/gtest.h>

#include "minigames/puzzles/encode_answer/answer_matching.h"

namespace {
using Rovanter::EncodeAnswer::AnswerRules;
using Rovanter::EncodeAnswer::HoldsAnswer;

// The text a player types, the answers the scene accepts and whether one of them is found. When
// the two outcomes differ, the row shows something that the forgiving form alone lets go of.
struct Case {
    const char* typed;
    std::vector<std::string> answers;
    bool forgiving, strict;  // the outcome under each form
    const char* why;
};

TEST(AnswerMatching, TypedTextsAgainstAcceptedAnswers) {
    // Some literals are cut in two after a byte escape. A hexadecimal escape takes in every
    // hexadecimal digit that follows, so the first letter of \"aiguille\" or the c of \"cho\"
    // would otherwise become part of it.
    const std::vector<Case> cases = {
        // The whole-word and phrase rules, in both forms.
        {"HORLOGE", {"horloge"}, true, true, "another letter case"},
        {"je crois que c'est horloge bien sûr", {"horloge"}, true, true, "a word of a sentence"},
        {"horloger", {"horloge"}, false, false, "a longer word that begins with the answer"},
        {"la Grande Aiguille sans doute", {"grande aiguille"}, true, true, "a two-word phrase among other words"},
        {"aiguille grande", {"grande aiguille"}, false, false, "the phrase's words in another order"},
        {"rien", {"écho", "horloge"}, false, false, "none of the answers"},
        {"", {"écho"}, false, false, "an empty field"},
        {"écho", {""}, false, false, "an empty accepted answer matches nothing"},
        // Accents on either side.
        {"écho", {"echo"}, true, true, "accents typed, none accepted"},
        {"echo", {"écho"}, true, true, "none typed, accents accepted"},
        {"ÉCHO", {"écho"}, true, true, "an accented capital"},
        // What the forgiving form lets go of, and the strict form does not.
        {"Paris !", {"paris"}, true, true, "punctuation standing apart is a word of its own"},
        {"Paris!", {"paris"}, true, false, "punctuation after a word"},
        {"paris.", {"paris"}, true, false, "a full stop"},
        {"« paris »", {"paris"}, true, true, "quotes standing apart are words of their own"},
        {"«paris»", {"paris"}, true, false, "quotes stuck to the word"},
        {"  la grande   aiguille ", {"grande aiguille"}, true, false, "repeated and leading spaces"},
        {"grande\xC2\xA0" "aiguille", {"grande aiguille"}, true, false, "a non-breaking space"},
        {"aujourd\xE2\x80\x99hui", {"aujourd'hui"}, true, false, "a typographic apostrophe"},
        {"c'est l'\xC3\xA9" "cho", {"echo"}, true, false, "an elided article"},
        {"c\xC5\x93ur", {"coeur"}, true, false, "the oe ligature typed"},
        {"coeur", {"c\xC5\x93ur"}, true, false, "the oe ligature accepted"},
        {"\xC3\xA6on", {"aeon"}, true, false, "the ae ligature"},
        {"porte-clé", {"porte-clé"}, true, true, "a hyphen inside a word stays"},
        {"-écho-", {"écho"}, true, false, "hyphens around a word"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HoldsAnswer(c.typed, c.answers, AnswerRules{}), c.forgiving) << "forgiving: " << c.why;
        // The three switches are case-sensitive, accent-sensitive and forgiving, in that order.
        // The strict form turns off the last one, so case and accents are still ignored here:
        // HORLOGE finds horloge under both forms.
        EXPECT_EQ(HoldsAnswer(c.typed, c.answers, AnswerRules{false, false, false}), c.strict) << "strict: " << c.why;
    }
}

TEST(AnswerMatching, CaseAndAccentSensitiveScenesCompareAsWritten) {
    // Case counts and accents do not: the capital E differs from the small one, while below É
    // loses its accent and equals E.
    EXPECT_FALSE(HoldsAnswer("Echo", {"echo"}, AnswerRules{true, false, true}));
    EXPECT_TRUE(HoldsAnswer("Echo", {"Écho"}, AnswerRules{true, false, true})) << "accents still go";
    // The other way round: a missing accent is a difference, while É becomes é and matches without
    // losing its accent.
    EXPECT_FALSE(HoldsAnswer("echo", {"écho"}, AnswerRules{false, true, true}));
    EXPECT_TRUE(HoldsAnswer("ÉCHO", {"écho"}, AnswerRules{false, true, true})) << "accented capitals fold to their own small letter";
}

}  // namespace
