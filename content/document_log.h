// Documents in the log. A scenario document can be many megabytes and every start logs it, so
// by default a line shows its size and first characters; at debug verbosity it shows the whole
// body. Documents that hold personal data (the sessions' participants) are never shown.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace Rovanter {

inline constexpr std::size_t kDocumentExcerptBytes = 160;

// "N bytes: " and the first characters (never a cut UTF-8 sequence), " ..." when cut short.
inline std::string DocumentExcerpt(std::string_view body) {
    std::string out = std::to_string(body.size()) + " bytes: ";
    if (body.size() <= kDocumentExcerptBytes) return out.append(body);
    std::size_t end = kDocumentExcerptBytes;
    while (end > 0 && (static_cast<unsigned char>(body[end]) & 0xC0) == 0x80) --end;
    return out.append(body.substr(0, end)).append(" ...");
}

inline std::string DocumentForLog(std::string_view body) {
    return Engine::Log::Enabled(Engine::LogLevel::Debug) ? std::string(body) : DocumentExcerpt(body);
}

// A value of a record (a text asset can be a whole page): as it is when short, else as above.
inline std::string ValueForLog(std::string_view value) {
    return value.size() <= kDocumentExcerptBytes ? std::string(value) : DocumentForLog(value);
}

// `prefix` + the document, as an info line.
inline void LogDocument(std::string_view prefix, std::string_view body) {
    if (!Engine::Log::Enabled(Engine::LogLevel::Info)) return;
    Engine::Log::Info(std::string(prefix) + DocumentForLog(body));
}

}  // namespace Rovanter
