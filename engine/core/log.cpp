/*
 * Filters log lines by level and hands them to a chain of captures that ends at stderr. The level
 * helpers funnel into Write, which walks from the innermost capture outwards until one does not
 * forward. One mutex guards both the chain and the captured lines, while the verbosity is atomic
 * and is read without it.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace Engine {
namespace {
std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}
// Head of the capture chain, linked through previous_; read and changed only with LogMutex held.
LogCapture* activeCapture = nullptr;
std::atomic<LogLevel> verbosity{LogLevel::Info};

void WriteToStderr(LogLevel level, std::string_view text) {
    std::string line;
    // The longest tag, "[warning] ", takes 10 characters and the newline one more, so 12 spare
    // bytes cover any level.
    line.reserve(text.size() + 12);
    line += '[';
    line += LogLevelName(level);
    line += "] ";
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}
}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value cast from outside the enum.
    return "info";
}

std::optional<LogLevel> ParseLogLevel(std::string_view name) {
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
        if (name == LogLevelName(level)) return level;
    return std::nullopt;
}

namespace Log {
void SetVerbosity(LogLevel lowest) { verbosity.store(lowest); }
LogLevel Verbosity() { return verbosity.load(); }
// Relies on the enumerators being declared from least to most severe: with Warning set, Info (1)
// is below Warning (2) and is dropped.
bool Enabled(LogLevel level) { return level >= verbosity.load(); }
void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

void Write(LogLevel level, std::string_view text) {
    // Dropped lines return before the mutex is taken, so they cost one atomic read.
    if (!Enabled(level)) return;
    // Held for the whole walk, so a capture on another thread cannot unlink itself halfway
    // through; the destructor waits for this lock.
    std::lock_guard lock(LogMutex());
    // A forwarding capture passes each line on to the sink below it: an outer capture or stderr.
    for (LogCapture* c = activeCapture; c != nullptr; c = c->previous_) {
        c->Push(level, text);
        if (!c->forward_) return;
    }
    WriteToStderr(level, text);
}
}  // namespace Log

LogCapture::LogCapture(bool forwardToStderr) : forward_(forwardToStderr) {
    std::lock_guard lock(LogMutex());
    previous_ = activeCapture;
    activeCapture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    // Captures nest like scopes; restoring the previous one keeps an outer capture working.
    if (activeCapture == this) activeCapture = previous_;
}

// Called from Write with LogMutex already held; locking again here would deadlock.
void LogCapture::Push(LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); }

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(LogMutex());
    // The copy is made before the lock is released, so the caller can read it while other threads
    // log.
    return lines_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(LogMutex());
    std::vector<std::string> out;
    for (const auto& line : lines_)
        if (line.level == level) out.push_back(line.text);
    return out;
}

// Takes no lock of its own because Count does, and the mutex is not recursive.
bool LogCapture::Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }

bool LogCapture::ContainsSubstring(std::string_view part) const {
    std::lock_guard lock(LogMutex());
    for (const auto& line : lines_)
        if (line.text.find(part) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    std::lock_guard lock(LogMutex());
    int n = 0;
    for (const auto& line : lines_)
        if (line.level == level && line.text == text) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(LogMutex());
    lines_.clear();
}

}  // namespace Engine
