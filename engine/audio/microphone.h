// The microphone: which capture devices exist, opening one (the default unless named), and how
// loud it is now. Sound is captured by SDL on its own thread and queued; Update, called once a
// frame, drains the queue and measures the latest window of samples, so the level follows the
// voice with a delay of about one window (1024 samples, 23 ms at 44.1 kHz).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Microphone {
public:
    Microphone();
    ~Microphone();
    Microphone(const Microphone&) = delete;
    Microphone& operator=(const Microphone&) = delete;

    static std::vector<std::string> Devices();

    // The default capture device when `device` is empty. False when none can be opened.
    bool Open(const std::string& device = {});
    void Close();
    bool IsOpen() const { return device_ != 0; }
    const std::string& LastError() const { return error_; }

    void Update();
    // Root mean square and peak of the latest window, 0 (silence) to 1 (full scale).
    float Level() const { return level_; }
    float Peak() const { return peak_; }
    // Samples captured since Open; places a level in the captured sound.
    std::int64_t SamplesCaptured() const { return captured_; }
    int SampleRate() const { return rate_; }

    int windowSamples = 1024;

private:
    void Measure();
    std::uint32_t device_ = 0;
    bool sdlStarted_ = false;
    int rate_ = 0;
    std::vector<std::int16_t> buffer_;
    std::vector<float> window_;  // ring of the latest samples
    size_t windowPos_ = 0;
    std::int64_t captured_ = 0;
    float level_ = 0, peak_ = 0;
    std::string error_;
    std::string loadError_;  // why SDL's sound could not be loaded
};

}  // namespace Engine
