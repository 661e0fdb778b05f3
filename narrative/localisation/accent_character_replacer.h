// Typed answers are compared without accents: the player's "eleve" must match the author's
// "élève". Only the accented Latin letters of the table are folded; every other character,
// including letters outside it such as ü, Ð and Ÿ, is kept as written.
#pragma once

#include <string>
#include <string_view>

namespace Orvik::Utility {

class AccentCharacterReplacer {
public:
    // `text` is UTF-8; bytes that are not valid UTF-8 are kept as they are.
    static std::string ReplaceSpecialCharacters(std::string_view text);
};

}  // namespace Orvik::Utility
