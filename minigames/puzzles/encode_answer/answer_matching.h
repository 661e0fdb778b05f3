// Whether a typed text holds one of the accepted answers. An answer with a space is a phrase the
// text must contain; any other answer must equal one of the text's words. Both sides are put in
// the same form first, so an answer written with accents is matched by the same word typed
// without them, and the other way round.
//
// The forgiving form (the default) also lets go of what a phone keyboard outdoors gets wrong
// and the answer does not depend on: punctuation around words ("Paris !", "paris."), repeated,
// leading and non-breaking spaces, typographic apostrophes and quotes (’ for '), ligatures
// (œ for oe, æ for ae). An apostrophe separates words there, as in French elision ("l'horloge"
// holds the word "horloge"). The strict form compares the texts as typed, save for letter case
// and accents.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Rovanter::EncodeAnswer {

struct AnswerRules {
    bool caseSensitive = false;
    bool accentSensitive = false;
    bool forgiving = true;
};

// The text as it is compared: words separated by single spaces in the forgiving form.
std::string ComparableForm(std::string_view text, const AnswerRules& rules);
// Whether `typed` holds one of `answers` (empty answers never match).
bool HoldsAnswer(std::string_view typed, const std::vector<std::string>& answers, const AnswerRules& rules);
// Letter case of the Latin letters (ASCII, Latin-1, Latin Extended-A) folded to lower case.
std::string ToLowerLatin(std::string_view text);

}  // namespace Rovanter::EncodeAnswer
