// Names shown in title case ("Loupe De Naturaliste"), as the inventory lists them.
#pragma once

#include <string>
#include <string_view>

namespace Orvik::Utility {

class StringHelper {
public:
    // Lower case with the first letter of each word in upper case. Letters are ASCII and
    // Latin-1 (é, à, ç...); other characters are kept as they are.
    static std::string FormatString(std::string_view text);
    static std::string FormatStringE(std::string_view text) { return FormatString(text); }
    // ASCII letters in lower case: language codes are compared and stored this way.
    static std::string LowerAscii(std::string text);
};

}  // namespace Orvik::Utility
