// What the keyboard sends to the speaker, read back from SDL's disk driver: several strings
// sounding together are really mixed and stay below full scale, and a note's start, fade and
// stop never jump (a click).
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

#include "engine/audio/audio_device.h"
#include "piano_fixture.h"

namespace PianoTesting {
namespace {
using Orvik::VirtualInstruments::InstrumentKey;
using Piano::PianoGame;
constexpr double kPi = 3.14159265358979323846;

struct DiskOutput {
    std::filesystem::path file = Dir() / ("speaker_" + std::to_string(std::rand()) + ".raw");
    DiskOutput() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "2", 1);
    }
    ~DiskOutput() {
        unsetenv("SDL_AUDIODRIVER");
        std::filesystem::remove(file);
    }
    // Stereo frames written so far.
    std::int64_t Frames() const {
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(file, ec);
        return ec ? 0 : static_cast<std::int64_t>(bytes / 4);
    }
    // Left channel, -1..1.
    std::vector<float> Left() const {
        std::ifstream f(file, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(f), {}};
        std::vector<float> left(bytes.size() / 4);
        for (size_t i = 0; i < left.size(); ++i) {
            std::int16_t v;
            std::memcpy(&v, bytes.data() + i * 4, 2);
            left[i] = static_cast<float>(v) / 32768.0f;
        }
        return left;
    }
};

// Energy of one frequency in a stretch of samples (Goertzel), normalised by its length.
double Power(const std::vector<float>& s, size_t from, size_t to, double hz, int rate) {
    const double w = 2 * kPi * hz / rate, coeff = 2 * std::cos(w);
    double a = 0, b = 0;
    for (size_t i = from; i < to && i < s.size(); ++i) {
        const double c = s[i] + coeff * a - b;
        b = a;
        a = c;
    }
    const double n = static_cast<double>(to - from);
    return (a * a + b * b - coeff * a * b) / (n * n);
}

struct MixFixture : DiskOutput, SceneFixture {
    PianoGame* game = nullptr;
    Engine::AudioDevice* device = nullptr;
    MixFixture() : SceneFixture("PianoGame_Landscape") {
        device = &Engine::AudioDevice::Install(h.world());
    }
    bool Start(std::vector<Asset> assets) {
        if (!device->IsOpen() || device->DriverName() != "disk") return false;
        if (!Load("PianoGame_Landscape", std::move(assets))) return false;
        game = h.world().FindObjectOfType<PianoGame>();
        return game != nullptr;
    }
    InstrumentKey* Key(const std::string& note) {
        for (auto& k : game->Instrument->Keys)
            if (k && k->note == note) return k.Get();
        return nullptr;
    }
    // Steps frames until the speaker has received `seconds` more sound (wall time passes: the
    // mixer runs on its own thread).
    void Listen(double seconds) {
        const int rate = device->SampleRate();
        const std::int64_t until = Frames() + static_cast<std::int64_t>(seconds * rate);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Game time follows the sound: a frame is stepped for each frame's worth of samples heard.
        std::int64_t stepped = Frames();
        const auto perFrame = static_cast<std::int64_t>(h.frameSeconds * static_cast<float>(rate));
        while (Frames() < until && std::chrono::steady_clock::now() < deadline) {
            while (stepped + perFrame <= Frames()) {
                h.Frames(1);
                stepped += perFrame;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // What the speaker has received so far.
    std::vector<float> Close() { return Left(); }
};

// The speaker's sound kept as a WAV file (16-bit stereo) that a person can listen to.
void WriteWav(const std::filesystem::path& file, const std::vector<char>& pcm, int rate) {
    std::ofstream f(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(pcm.size());
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(2);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 4);
    u16(4);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    f.write(pcm.data(), static_cast<std::streamsize>(pcm.size()));
}

// The notes struck in a recording, in the order they begin: the sound is cut into windows, each
// window's energy at every key's frequency is measured, and where the energy jumps, the note
// that gained the most is the one just struck.
std::vector<std::string> StruckNotes(const std::vector<float>& s, int rate, const std::vector<std::string>& keys) {
    // Neighbouring keys low on the keyboard are 16 Hz apart: the window must resolve that much
    // (8192 samples, 5.4 Hz at 44.1 kHz), or a stroke's spread lights its neighbour.
    const size_t window = 8192, hop = 1024, span = 4, refractory = 12;
    std::vector<std::vector<double>> power;  // [window][key]
    for (size_t from = 0; from + window <= s.size(); from += hop) {
        auto& row = power.emplace_back();
        for (const std::string& k : keys) row.push_back(Power(s, from, from + window, Orvik::VirtualInstruments::NoteFrequency(k), rate));
    }
    std::vector<std::string> struck;
    size_t quietUntil = 0;
    for (size_t w = span; w + span < power.size(); ++w) {
        if (w < quietUntil) continue;
        const std::vector<double>& before = power[w - span];
        const std::vector<double>& after = power[w + span];
        size_t best = 0;
        double gain = 0;
        for (size_t k = 0; k < keys.size(); ++k)
            if (after[k] - before[k] > gain) gain = after[k] - before[k], best = k;
        const double loudest = *std::max_element(after.begin(), after.end());
        // A stroke: the note's energy grows tenfold, is clearly heard and is among the loudest,
        // not the skirt of a neighbour's frequency.
        if (gain > 1e-4 && after[best] > 10 * before[best] && after[best] >= 0.5 * loudest) {
            struck.push_back(keys[best]);
            quietUntil = w + refractory;
        }
    }
    return struck;
}

// The solver plays a melody while the speaker's sound is recorded; the recording (a WAV kept
// beside the test for a listener) shows the melody's notes in order, and the strings still
// sounding together are mixed without reaching full scale.
TEST(PianoMix, TheSolversMelodyIsRecordedAndItsNotesAreHeardInOrderWithoutClipping) {
    MixFixture m;
    const std::vector<std::string> melody{"C4", "E4", "G4", "A4", "F4", "D4", "B4", "G4"};
    std::vector<Asset> assets;
    for (size_t i = 0; i < melody.size(); ++i) assets.push_back(A("answer-note-" + std::to_string(i), melody[i]));
    ASSERT_TRUE(m.Start(assets));
    const int rate = m.device->SampleRate();
    // Game time follows the sound: each frame waits until the speaker has had a frame's worth.
    const std::int64_t origin = m.Frames();
    std::int64_t frame = 0;
    const auto perFrame = static_cast<std::int64_t>(m.h.frameSeconds * static_cast<float>(rate));
    m.h.afterFrame = [&](Engine::World&) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        ++frame;
        while (m.Frames() < origin + frame * perFrame && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(300));
    };
    m.Play();
    // Where in the speaker's sound each touch fell, to read the touch-to-sound delay off the recording.
    std::vector<std::pair<std::string, std::int64_t>> touches;
    for (auto& k : m.game->Instrument->Keys)
        if (k) k->OnPlayNote.AddListener([&, note = k->note] { touches.emplace_back(note, m.Frames()); });
    ASSERT_TRUE(Piano::Solve(m.h));
    const int sounding = m.game->Instrument->SoundingKeys();
    EXPECT_EQ(m.game->State(), GameState::WIN);
    EXPECT_GE(sounding, 2) << "several strings were still sounding at the last note";
    m.Listen(0.4);
    m.h.afterFrame = nullptr;

    std::ifstream in(m.file, std::ios::binary);
    const std::vector<char> pcm{std::istreambuf_iterator<char>(in), {}};
    const auto wav = std::filesystem::temp_directory_path() / "rovanter_piano_melody.wav";
    WriteWav(wav, pcm, rate);
    std::cout << "the piano's recording: " << wav.string() << "\n";

    const std::vector<float> out = m.Close();
    int clipped = 0;
    float peak = 0;
    for (float v : out) {
        peak = std::max(peak, std::fabs(v));
        if (std::fabs(v) >= 0.9999f) ++clipped;
    }
    EXPECT_EQ(clipped, 0);
    EXPECT_LT(peak, 0.95f);
    EXPECT_GT(peak, 0.2f) << "the melody is heard";

    std::vector<std::string> keys;
    for (auto& k : m.game->Instrument->Keys)
        if (k) keys.push_back(k->note);
    EXPECT_EQ(StruckNotes(out, rate, keys), melody);

    // The delay from each touch to its note in the sound: where the note's energy first reaches
    // a quarter of the peak of its stroke (windows centred on each point), counted in recorded
    // samples, so the machine's speed plays no part. A stroke strikes: with other strings
    // sounding it must not swell in over a whole fade step.
    std::vector<double> delays;
    const size_t window = 1024, hop = 64;
    for (const auto& [note, at] : touches) {
        const double hz = Orvik::VirtualInstruments::NoteFrequency(note);
        const auto touch = static_cast<size_t>(at);
        if (touch < window || touch + static_cast<size_t>(rate / 4) + window > out.size()) continue;
        std::vector<std::pair<size_t, double>> energy;  // window centre, power
        for (size_t from = touch - window / 2; from + window <= touch + static_cast<size_t>(rate / 4); from += hop)
            energy.emplace_back(from + window / 2, Power(out, from, from + window, hz, rate));
        double strongest = 0;
        for (const auto& e : energy) strongest = std::max(strongest, e.second);
        const double before = energy.front().second;
        for (const auto& [centre, power] : energy)
            if (power >= strongest / 4 && power > 4 * before) {
                delays.push_back(1000.0 * (static_cast<double>(centre) - static_cast<double>(touch)) / rate);
                break;
            }
    }
    ASSERT_EQ(touches.size(), melody.size());
    ASSERT_EQ(delays.size(), melody.size()) << "every touch was heard";
    std::sort(delays.begin(), delays.end());
    const double buffers = 1000.0 * 4 * 512 / rate;  // four buffers of the mixer
    EXPECT_LT(delays.back(), buffers) << "a stroke swelled in late";
    std::cout << "touch to sound in the recording: median " << delays[delays.size() / 2] << " ms [" << delays.front() << ", " << delays.back()
              << "] over " << delays.size() << " touches\n";
}

TEST(PianoMix, AChordOfSixStringsIsMixedBelowFullScaleWithEveryNoteHeard) {
    MixFixture m;
    ASSERT_TRUE(m.Start({A("answer-note", "C4")}));
    m.Listen(0.1);
    const std::vector<std::string> chord{"C4", "E4", "G4", "A4", "C5", "E5"};
    const std::int64_t struck = m.Frames();
    for (const std::string& n : chord) m.Key(n)->PlayNote();
    m.h.Frames(1);
    EXPECT_EQ(m.game->Instrument->SoundingKeys(), 6);
    m.Listen(0.8);
    const int rate = m.device->SampleRate();
    const std::vector<float> out = m.Close();
    ASSERT_GT(out.size(), static_cast<size_t>(struck + rate / 2));

    // Sum and clipping: full-scale samples are what a saturated mix leaves.
    float peak = 0;
    int clipped = 0;
    for (float v : out) {
        peak = std::max(peak, std::fabs(v));
        if (std::fabs(v) >= 0.9999f) ++clipped;
    }
    EXPECT_EQ(clipped, 0);
    EXPECT_LT(peak, 0.95f);
    EXPECT_GT(peak, 0.2f) << "the chord is heard";

    // Every note of the chord is in the mix, well above a note nobody played (D4 = 293.7 Hz).
    const size_t from = static_cast<size_t>(struck) + static_cast<size_t>(rate / 10), to = from + static_cast<size_t>(rate / 4);
    const double silentNote = Power(out, from, to, 293.66, rate);
    for (const std::string& n : chord) {
        const double p = Power(out, from, to, Orvik::VirtualInstruments::NoteFrequency(n), rate);
        EXPECT_GT(p, 20 * silentNote) << n;
    }
}

TEST(PianoMix, StrokesFadesRestrikesAndStopsNeverJump) {
    MixFixture m;
    ASSERT_TRUE(m.Start({A("answer-note", "C4")}));
    const int rate = m.device->SampleRate();
    // A hard clip: a cosine that starts at 0.6 of full scale and never fades. Played raw it
    // would jump by 0.6 at the start and wherever it is cut.
    std::vector<float> hard(static_cast<size_t>(rate * 3));
    for (size_t i = 0; i < hard.size(); ++i) hard[i] = 0.6f * static_cast<float>(std::cos(2 * kPi * 440.0 * i / rate));
    InstrumentKey* key = m.Key("A4");
    key->ModifySound(Engine::AudioClip::FromSamples("hard", hard, rate));
    key->sustain = 1.2f;
    key->timeBetweenTwoSustainLoss = 0.1f;
    key->sustainLostPerIteration = 0.1f;

    m.Listen(0.05);
    key->PlayNote();    // a stroke from silence
    m.Listen(0.25);     // fading in steps
    key->PlayNote();    // struck again while it sounds
    m.Listen(0.2);
    key->ReleaseNote(); // cut in the middle of a wave
    m.Listen(0.2);
    key->PlayNote();
    m.Listen(1.5);      // the sustain runs out by itself
    const std::vector<float> out = m.Close();

    // The steepest a 440 Hz wave of 0.6 can move between samples is 0.6 * 2 pi 440 / rate.
    const float wave = static_cast<float>(0.6 * 2 * kPi * 440.0 / rate);
    float steepest = 0, loudest = 0;
    for (size_t i = 1; i < out.size(); ++i) {
        steepest = std::max(steepest, std::fabs(out[i] - out[i - 1]));
        loudest = std::max(loudest, std::fabs(out[i]));
    }
    EXPECT_GT(loudest, 0.3f) << "the note was heard";
    EXPECT_LT(steepest, wave * 1.25f) << "a step larger than the wave itself is a click";
    EXPECT_LT(std::fabs(out.back()), 0.01f) << "the sustain ran out to silence";
}

TEST(PianoMix, ReplacementSoundsReplaceTheirKeysOnlyAndOneThatFailsKeepsTheBuiltInOne) {
    MixFixture m;
    const auto wav = Dir() / "bell.wav", ogg = Dir() / "bell.ogg", broken = Dir() / "broken.ogg";
    const std::string tone = "sox -q -n -r 22050 '" + wav.string() + "' synth 0.4 pluck 330 2>/dev/null";
    ASSERT_EQ(std::system(tone.c_str()), 0) << "sox is needed";
    ASSERT_EQ(std::system(("sox -q '" + wav.string() + "' '" + ogg.string() + "'").c_str()), 0);
    std::ofstream(broken) << "OggS but nothing after";
    ASSERT_TRUE(m.Start({A("answer-note", "E4"), File("sound-note-e", ogg.string(), "Audio", "", "E4"),
                         File("sound-note-g", broken.string(), "Audio", "", "G4")}));
    const auto* builtIn = m.game->Instrument->linkedInstrument.Find("G4");
    ASSERT_NE(builtIn, nullptr);
    ASSERT_TRUE(builtIn->sound);
    EXPECT_EQ(m.Key("G4")->audioSource->clip, builtIn->sound) << "the undecodable sound leaves the key its own";
    EXPECT_TRUE(m.h.log().ContainsSubstring("asset \"sound-note-g\": the sound does not decode; the key \"G4\" keeps its own"));
    EXPECT_NE(m.Key("E4")->audioSource->clip, m.game->Instrument->linkedInstrument.Find("E4")->sound);
    EXPECT_EQ(m.Key("C4")->audioSource->clip, m.game->Instrument->linkedInstrument.Find("C4")->sound);
    m.Close();
}

TEST(PianoMix, TwoSoundsForOneNoteStopTheConfiguration) {
    MixFixture m;
    const auto wav = Dir() / "twice.wav";
    ASSERT_EQ(std::system(("sox -q -n -r 22050 '" + wav.string() + "' synth 0.2 pluck 440 2>/dev/null").c_str()), 0);
    ASSERT_TRUE(m.Start({A("answer-note", "A4"), File("sound-note-1", wav.string(), "Audio", "", "A4"),
                         File("sound-note-2", wav.string(), "Audio", "", "A4")}));
    EXPECT_TRUE(m.h.log().ContainsSubstring("asset \"sound-note-2\": a second sound for the note \"A4\"; the configuration stops"));
    EXPECT_TRUE(m.game->notesToPlay.empty()) << "SetContent was not called with the scene's melody";
    m.Close();
}

}  // namespace
}  // namespace PianoTesting
