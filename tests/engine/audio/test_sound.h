// Sounds made for the audio tests: PCM written in code, and OGG / MP3 encoded from it by sox.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Engine::Testing {

inline std::filesystem::path TestDir() {
    auto dir = std::filesystem::temp_directory_path() / ("rovanter_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Mono 16-bit samples of a 440 Hz tone at `amplitude` (0..1), then `silence` seconds of zeros.
inline std::vector<std::int16_t> Tone(int rate, double seconds, double amplitude, double silence = 0) {
    std::vector<std::int16_t> s(static_cast<size_t>(rate * (seconds + silence)), 0);
    for (size_t i = 0; i < static_cast<size_t>(rate * seconds); ++i)
        s[i] = static_cast<std::int16_t>(std::lround(32767 * amplitude * std::sin(2 * 3.14159265358979 * 440 * static_cast<double>(i) / rate)));
    return s;
}

inline void WriteRaw(const std::filesystem::path& path, const std::vector<std::int16_t>& samples) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
}

inline void WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int rate) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    f.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// Encodes a WAV with sox; false when sox (scripts/bootstrap installs it) is missing.
inline bool Encode(const std::filesystem::path& wav, const std::filesystem::path& out) {
    const std::string command = "sox -q '" + wav.string() + "' '" + out.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(out);
}

inline std::vector<std::int16_t> ReadRaw(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(f), {}};
    std::vector<std::int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
}

}  // namespace Engine::Testing
