/*
 * Plays named notes on keys and makes the default sounds. The controller gives each key the clip
 * of its matching note; a press then starts the clip, and the key's updates spend its sustain and
 * lower its volume step by step until it releases itself. What is heard is the key's fading volume
 * times a share that the controller works out from the number of sounding keys. The built-in
 * waveforms are computed once per note name and kept for later scenes.
 */
#include "minigames/action/piano/instrument.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace Orvik::VirtualInstruments {

void Instrument::AddNoteToInstrument(const MusicNote& n) {
    // Names are compared as text, so "A#4" and "Bb4" can both be added although they have the same
    // pitch.
    if (Find(n.note) != nullptr) {
        Engine::Log::Error("Error: Note already in instrument");
        return;
    }
    MusicNote copy = MusicNote::CreateInstance(n);
    copy.name = instrumentName + "_" + n.note;
    notes.push_back(std::move(copy));
}

void Instrument::RemoveNoteFromInstrument(std::string_view n) {
    std::erase_if(notes, [&](const MusicNote& m) { return m.note == n; });
}

// The pointer leads into the notes vector, so adding or removing notes can leave it dangling.
const MusicNote* Instrument::Find(std::string_view n) const {
    for (const MusicNote& m : notes)
        if (m.note == n) return &m;
    return nullptr;
}

// The source's current volume becomes the base that later strokes return to, so call this while
// the source is at full volume and not in mid-fade.
void InstrumentKey::Initialize(Engine::AudioClipPtr clip) {
    if (auto* source = audioSource.Get()) {
        source->clip = std::move(clip);
        baseVolumeValue = source->volume;
    }
    volume_ = baseVolumeValue;
    sustainLossReleaseFactor = 1;
}

void InstrumentKey::ModifySound(Engine::AudioClipPtr clip) {
    if (auto* source = audioSource.Get()) source->clip = std::move(clip);
}

void InstrumentKey::PlayNote() {
    // Set before ShareHeadroom runs below, since that counts keys by this flag: a third key
    // joining two others must already get 2.5 / 3, about 0.83.
    isNotePlayed = true;
    remainingSustain = sustain;
    startTime = GetWorld().time.time;
    sustainLossReleaseFactor = 1;
    volume_ = baseVolumeValue;
    // The stroke starts at the share of the mix it will keep: struck at the old share, the strings
    // sounding together would be too loud for a whole fade step while their shares glide down.
    if (auto* controller = GetGameObject().GetComponentInParent<InstrumentController>()) controller->ShareHeadroom();
    if (auto* source = audioSource.Get()) {
        // Each fade step glides over the whole step, so the sound dies away continuously.
        source->glideSeconds = std::max(0.015f, timeBetweenTwoSustainLoss);
        ApplyVolume();
        source->Play();
    }
    // Listeners are told even when the key has no audio source, so the game can follow a melody on
    // silent keys.
    OnPlayNote.Invoke();
}

// The sound is stopped before the volume goes back to its base, so the faded note does not swell
// again.
void InstrumentKey::ReleaseNote() {
    sustainLossReleaseFactor = 1;
    isNotePlayed = false;
    if (auto* source = audioSource.Get()) source->Stop();
    volume_ = baseVolumeValue;
    ApplyVolume();
}

void InstrumentKey::SetHeadroom(float share) {
    headroom_ = std::clamp(share, 0.0f, 1.0f);
    ApplyVolume();
}

void InstrumentKey::ApplyVolume() {
    if (auto* source = audioSource.Get()) source->volume = std::max(0.0f, volume_) * headroom_;
}

void InstrumentKey::OnUpdate() {
    if (!isNotePlayed) return;
    if (remainingSustain <= 0) {
        ReleaseNote();
        return;
    }
    const double now = GetWorld().time.time;
    // At most one step is spent per update, and the clock restarts at now, so a long frame is not
    // caught up. With the defaults 2.4 of sustain lasts about 12 steps. After a lift the factor 3
    // spends 0.6 a step, about 4 steps, but the volume still falls by 0.08 each time.
    if (now - startTime > timeBetweenTwoSustainLoss) {
        remainingSustain -= timeBetweenTwoSustainLoss * sustainLossReleaseFactor;
        startTime = now;
        volume_ -= sustainLostPerIteration;
        ApplyVolume();
    }
}

// held_ follows the finger and isNotePlayed the sound: a key held past its sustain is silent but
// still held.
void InstrumentKey::OnPointerDown(Engine::PointerEventData&) {
    held_ = true;
    if (auto* g = face.Get()) g->color = downColor;
    PlayNote();
}

void InstrumentKey::OnPointerUp(Engine::PointerEventData&) {
    held_ = false;
    if (auto* g = face.Get()) g->color = upColor;
    if (isNotePlayed) ModifySustainLossReleaseFactor(releaseFactorOnLift);
}

void InstrumentController::OnCreate() { GiveSounds(); }

// A key whose note the instrument lacks is skipped and keeps the clip it has.
void InstrumentController::GiveSounds() {
    for (auto& k : Keys)
        if (InstrumentKey* key = k.Get())
            if (const MusicNote* n = linkedInstrument.Find(key->note)) key->Initialize(n->sound);
}

int InstrumentController::SoundingKeys() const {
    int n = 0;
    for (const auto& k : Keys)
        if (const InstrumentKey* key = k.Get(); key && key->isNotePlayed) ++n;
    return n;
}

// Releasing a key does not recompute the shares, so this update is what lets the remaining keys
// grow louder again.
void InstrumentController::OnUpdate() { ShareHeadroom(); }

void InstrumentController::ShareHeadroom() {
    const float sounding = static_cast<float>(SoundingKeys());
    // With the default 2.5, two keys keep a share of 1 and five get 0.5. Zero sounding keys take
    // the first branch, which avoids a division by zero.
    const float share = sounding <= headroomVoices ? 1.0f : headroomVoices / sounding;
    for (auto& k : Keys)
        if (InstrumentKey* key = k.Get()) key->SetHeadroom(share);
}

// Counts semitones from A4, with octaves changing at C. "F#3" is -4 + 1 - 12 = -15, about 185 Hz.
double NoteFrequency(std::string_view name) {
    static const std::map<char, int> kSteps{{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4}, {'G', -2}, {'A', 0}, {'B', 2}};
    if (name.size() < 2) return 0;
    const auto step = kSteps.find(name[0]);
    if (step == kSteps.end()) return 0;
    int semitone = step->second;
    size_t at = 1;
    if (name[at] == '#') ++semitone, ++at;
    else if (name[at] == 'b') --semitone, ++at;
    // Exactly one octave digit must remain. The length is tested first, so "C#" returns 0 without
    // reading past its end.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return 0;
    semitone += (name[at] - '4') * 12;
    return 440.0 * std::pow(2.0, semitone / 12.0);
}

std::vector<float> PluckedString(double frequency, double seconds, int rate) {
    const auto count = static_cast<size_t>(std::max(0.0, seconds) * rate);
    std::vector<float> s(count, 0.0f);
    // An unknown note arrives as frequency 0 and yields silence of the asked length.
    if (frequency <= 0 || rate <= 0) return s;
    constexpr double kPi = 3.14159265358979323846;
    const double attack = 0.006, fadeOut = 0.08;
    for (int h = 1; h <= 6; ++h) {
        // A slightly stiff string: the upper partials sit a little sharp, as on a real one.
        const double f = frequency * h * std::sqrt(1.0 + 0.0004 * h * h);
        // Partials rise with h, so once one comes too near half the sample rate the later ones
        // would too.
        if (f > rate * 0.45) break;
        const double amplitude = 1.0 / std::pow(h, 1.6);
        const double decay = 1.3 + 0.9 * h;
        const double dPhase = 2 * kPi * f / rate;
        // Rotating phasor: one multiplication per sample instead of a sine.
        double c = 1, sn = 0;
        const double cr = std::cos(dPhase), sr = std::sin(dPhase);
        double env = amplitude;
        const double envStep = std::exp(-decay / rate);
        for (size_t i = 0; i < count; ++i) {
            s[i] += static_cast<float>(env * sn);
            // Both new values need the old c, so it is overwritten last.
            const double nc = c * cr - sn * sr;
            sn = sn * cr + c * sr;
            c = nc;
            env *= envStep;
        }
    }
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // The peak is measured before the attack and fade are applied, and those can only lower it. A
    // silent buffer gets gain 0 instead of a division by zero.
    const float gain = peak > 0 ? 0.4f / peak : 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double shape = std::min(1.0, t / attack);
        shape *= std::min(1.0, (seconds - t) / fadeOut);
        s[i] *= gain * static_cast<float>(std::max(0.0, shape));
    }
    return s;
}

Instrument BuiltInStrings(const std::vector<std::string>& notes) {
    Instrument instrument;
    instrument.name = instrument.instrumentName = "Strings";
    constexpr int kRate = 22050;
    // The waveforms are the same for every scene: made once, then turned into clips per scene.
    static std::mutex mutex;
    static std::map<std::string, std::vector<float>, std::less<>> made;
    for (const std::string& n : notes) {
        std::vector<float> const* samples = nullptr;
        {
            std::lock_guard lock(mutex);
            auto at = made.find(n);
            if (at == made.end()) at = made.emplace(n, PluckedString(NoteFrequency(n), 2.6, kRate)).first;
            // Still valid after the lock is released: map entries do not move when others are
            // added, and nothing here erases or changes them.
            samples = &at->second;
        }
        MusicNote note{instrument.instrumentName + "_" + n, n, Engine::AudioClip::FromSamples(n, *samples, kRate)};
        // Added directly, without the duplicate check: a name listed twice gives two entries, and
        // Find returns the first.
        instrument.notes.push_back(std::move(note));
    }
    return instrument;
}

}  // namespace Orvik::VirtualInstruments
