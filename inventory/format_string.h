// Title case for names shown and compared in the inventory (and anywhere else a name is
// normalised): the text in lower case, then the first letter of every word in upper case, by
// the case rules of a language. The one language whose rules change the result for Latin
// letters is Turkish (and Azeri): dotted and dotless i are distinct letters there.
#pragma once

#include <string>
#include <string_view>

namespace Orvik::Utility {

std::string FormatString(std::string_view text, std::string_view language);
// With the device's current language.
std::string FormatString(std::string_view text);

// Two-letter code of the device's language: set by the platform, else taken from the
// environment's locale (LC_ALL, LC_MESSAGES, LANG), else "en".
std::string DeviceLanguage();
void SetDeviceLanguage(std::string language);

}  // namespace Orvik::Utility
