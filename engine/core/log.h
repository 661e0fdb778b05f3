// Engine log: four levels, one line per message. The default sink writes "[debug] text",
// "[info] text", "[warning] text" or "[error] text" to stderr; tests push a capture sink to check
// exact texts. Lines below the verbosity (Info unless set) are dropped before any sink.
// Logging is safe from any thread (scenario events may be raised off the main thread).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);
// "debug", "info", "warning" or "error"; none for any other text.
std::optional<LogLevel> ParseLogLevel(std::string_view name);

namespace Log {
void SetVerbosity(LogLevel lowest);
LogLevel Verbosity();
// Whether a line of `level` is written: callers skip building costly texts that would be dropped.
bool Enabled(LogLevel level);
void Debug(std::string_view text);
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);
}  // namespace Log

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

// Captures every line written while it lives (the innermost capture first); a forwarding
// capture also passes lines on to the capture below it, or to stderr, so nothing is lost.
class LogCapture {
public:
    explicit LogCapture(bool forwardToStderr = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view text) const;
    bool ContainsSubstring(std::string_view part) const;
    int Count(LogLevel level, std::string_view text) const;
    void Clear();

private:
    friend void Log::Write(LogLevel, std::string_view);
    void Push(LogLevel level, std::string_view text);

    bool forward_;
    LogCapture* previous_;
    std::vector<LogLine> lines_;
};

}  // namespace Engine
