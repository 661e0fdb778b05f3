// The language the device is set to. On the desktop it comes from the locale environment
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, the first one set); a phone port asks its system.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English, Estonian,
    Faroese, Finnish, French, German, Greek, Hebrew, Icelandic, Indonesian, Italian, Japanese, Korean, Latvian,
    Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, Slovak, Slovenian, Spanish, Swedish, Thai,
    Turkish, Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Hungarian, SerboCroatian, Unknown
};

// A locale name ("de_CH.UTF-8", "pt", "zh_CN", "C") as a language; Unknown for what it cannot name.
SystemLanguage LanguageFromLocale(std::string_view locale);
// The device's language from the environment as `lookup` reports it (getenv by default).
SystemLanguage DeviceLanguage(const std::function<const char*(const char*)>& lookup = {});

}  // namespace Engine
