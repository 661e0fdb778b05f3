// The device's language as a two-letter code, the start of the interface language.
#pragma once

#include <string>

#include "engine/platform/device_language.h"

namespace Orvik::Utility {

class LanguageHelper {
public:
    // Upper case ("FR", "DE"); "EN" for a language without a code of its own here.
    static std::string Get2LetterISOCodeFromSystemLanguage();
    static std::string CodeOf(Engine::SystemLanguage language);
};

}  // namespace Orvik::Utility
