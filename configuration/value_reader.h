// Reading a scene's numbers and words as a configuration step needs them: a value that does not
// read, or one no player could play with, gets a warning that names the scene and the key, and
// the step goes on with a value that plays (the scene's own, or the nearest sensible one).
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "configuration/parsing.h"
#include "engine/core/log.h"

namespace Rovanter::Configuration {

// A whole decimal number, surrounding spaces allowed; none otherwise.
inline std::optional<int> ParseInt(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

class ValueReader {
public:
    explicit ValueReader(std::string sceneKey) : scene_(std::move(sceneKey)) {}

    void Warn(std::string_view key, const std::string& what) const {
        Engine::Log::Warning("[ScenarioUpdater] scene " + scene_ + ": \"" + std::string(key) + "\" " + what);
    }
    int Int(std::string_view key, std::string_view value, int min, int max, int fallback) const {
        const std::optional<int> v = ParseInt(value);
        if (!v) return Unreadable(key, value, std::to_string(fallback)), fallback;
        return Clamped(key, value, *v, min, max);
    }
    float Float(std::string_view key, std::string_view value, float min, float max, float fallback) const {
        const std::optional<float> v = ParseFloat(value);
        if (!v || !std::isfinite(*v)) return Unreadable(key, value, Text(fallback)), fallback;
        return Clamped(key, value, *v, min, max);
    }
    bool Bool(std::string_view key, std::string_view value, bool fallback) const {
        const std::optional<bool> v = ParseBool(value);
        if (!v) return Unreadable(key, value, fallback ? "true" : "false"), fallback;
        return *v;
    }

private:
    static std::string Text(float v) {
        std::string s = std::to_string(v);
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    static std::string Text(int v) { return std::to_string(v); }
    void Unreadable(std::string_view key, std::string_view value, const std::string& used) const {
        Warn(key, "has the value \"" + std::string(value) + "\", which does not read; " + used + " is used");
    }
    template <class T>
    T Clamped(std::string_view key, std::string_view value, T v, T min, T max) const {
        const T c = std::clamp(v, min, max);
        if (c != v) Warn(key, "= " + std::string(value) + " is out of " + Text(min) + ".." + Text(max) + "; " + Text(c) + " is used");
        return c;
    }
    std::string scene_;
};

}  // namespace Rovanter::Configuration
