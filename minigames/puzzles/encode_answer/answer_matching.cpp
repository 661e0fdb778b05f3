/*
 * Decides whether a typed text holds an accepted answer by reducing both to one comparable form.
 * ComparableForm applies up to three steps in turn: the forgiving clean-up, the replacement of
 * accented characters and the folding of case. HoldsAnswer then looks for a single-word answer
 * among the text's words and for an answer with a space inside the whole text. The work is done on
 * decoded code points, since accented letters take several bytes in UTF-8.
 */
#include "minigames/puzzles/encode_answer/answer_matching.h"

#include <algorithm>

#include "engine/core/utf8.h"
#include "narrative/localisation/accent_character_replacer.h"

namespace Rovanter::EncodeAnswer {
namespace {

using Engine::Utf8::Append;

char32_t LowerLatin(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    // Latin-1 capitals lie 0x20 below their small letters: É (0xC9) gives é (0xE9). 0xD7 is the
    // multiplication sign and has no case.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if (c == 0x178) return 0xFF;  // Ÿ
    // Latin Extended-A pairs capitals with the next code point, except for a few runs that start
    // on an odd one (Ĺ..Ň and Ź..Ž).
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        const bool oddRun = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // In the odd runs an odd code is the capital, so 0x139 gives 0x13A; elsewhere an even one
        // is, so 0x100 gives 0x101. Small letters come back unchanged.
        return oddRun ? (c % 2 == 1 ? c + 1 : c) : (c % 2 == 0 ? c + 1 : c);
    }
    return c;
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0 || c == 0x202F || c == 0x2007 || c == 0x2009 || c == 0x200A ||
           c == 0x3000 || (c >= 0x2000 && c <= 0x2006);
}

// Characters that sit around words and say nothing of the answer.
bool IsPunctuation(char32_t c) {
    static constexpr std::u32string_view marks = U".,;:!?¡¿\"()[]{}<>«»“”„‟‹›…*/\\|~_=+#@&%$€£^`´";
    return marks.find(c) != std::u32string_view::npos;
}

bool IsApostrophe(char32_t c) { return c == '\'' || c == 0x2019 || c == 0x2018 || c == 0x02BC || c == 0x2032 || c == 0x00B4; }

// The forgiving form: ligatures spelt out, apostrophes and spaces of every kind made one space,
// punctuation around words dropped; words are joined by single spaces.
std::string Forgive(std::string_view text) {
    // Starts with one empty word, and a separator opens another only if the last has content, so
    // repeated spaces add nothing.
    std::vector<std::u32string> words(1);
    for (char32_t c : Engine::Utf8::Decode(text)) {
        if (IsSpace(c) || IsApostrophe(c)) {
            if (!words.back().empty()) words.emplace_back();
            continue;
        }
        switch (c) {
            case 0x153: words.back() += U"oe"; break;
            case 0x152: words.back() += U"OE"; break;
            case 0xE6: words.back() += U"ae"; break;
            case 0xC6: words.back() += U"AE"; break;
            case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: words.back() += U'-'; break;
            default: words.back() += c;
        }
    }
    std::string out;
    for (std::u32string& w : words) {
        // A hyphen is dropped at a word's edges but kept inside, as in "porte-clef".
        auto isEdge = [](char32_t c) { return IsPunctuation(c) || c == '-'; };
        const auto first = std::find_if_not(w.begin(), w.end(), isEdge);
        const auto last = std::find_if_not(w.rbegin(), w.rend(), isEdge).base();
        // A word made of marks alone, or an empty one, leaves no range and is skipped: "l'horloge
        // !" becomes "l horloge".
        if (first >= last) continue;
        if (!out.empty()) out += ' ';
        for (auto it = first; it != last; ++it) Append(out, *it);
    }
    return out;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    // The test is <= so that an empty text still gives one empty word. For "a b" the starts are 0
    // and 2, then 4 ends the loop.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}
}  // namespace

std::string ToLowerLatin(std::string_view text) {
    std::string out;
    for (char32_t c : Engine::Utf8::Decode(text)) Append(out, LowerLatin(c));
    return out;
}

std::string ComparableForm(std::string_view text, const AnswerRules& rules) {
    std::string out = rules.forgiving ? Forgive(text) : std::string(text);
    if (!rules.accentSensitive) out = Orvik::Utility::AccentCharacterReplacer::ReplaceSpecialCharacters(out);
    if (!rules.caseSensitive) out = ToLowerLatin(out);
    return out;
}

bool HoldsAnswer(std::string_view typed, const std::vector<std::string>& answers, const AnswerRules& rules) {
    const std::string text = ComparableForm(typed, rules);
    const std::vector<std::string> words = Words(text);
    for (const std::string& accepted : answers) {
        const std::string answer = ComparableForm(accepted, rules);
        // An empty answer would otherwise equal the empty word that an empty text yields.
        if (answer.empty()) continue;
        // The space is sought after conversion: in the forgiving form "l'horloge" becomes "l
        // horloge" and is matched as a phrase.
        const bool matches = answer.find(' ') != std::string::npos
                                 ? text.find(answer) != std::string::npos
                                 : std::find(words.begin(), words.end(), answer) != words.end();
        if (matches) return true;
    }
    return false;
}

}  // namespace Rovanter::EncodeAnswer
