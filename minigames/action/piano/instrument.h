// The virtual instrument of the piano game: named notes with their sounds, the keys that play
// them with a sustain that fades like a struck string, and the controller that hands each key
// its note's sound. The built-in sounds are plucked strings made in code, so the keyboard plays
// without any file; a scenario may replace any of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace Orvik::VirtualInstruments {

struct MusicNote {
    std::string name;  // the asset's own name
    std::string note;
    Engine::AudioClipPtr sound;
    static MusicNote CreateInstance(const MusicNote& other) { return {other.name, other.note, other.sound}; }
};

struct Instrument {
    std::string name;
    std::string instrumentName;
    std::vector<MusicNote> notes;
    // A second note of the same name is refused ("Error: Note already in instrument").
    void AddNoteToInstrument(const MusicNote& note);
    void RemoveNoteFromInstrument(std::string_view note);
    // The first note of that name, or none.
    const MusicNote* Find(std::string_view note) const;
    static Instrument CreateInstance(const Instrument& other) { return {other.name, other.instrumentName, {}}; }
};

// One key: pressed, it plays its note from the start and spends its sustain in steps, the
// volume falling at each step; lifted, the rest of the sustain is spent faster.
class InstrumentKey : public Engine::Cloneable<InstrumentKey>, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    std::string note;
    Engine::Ref<Engine::AudioSource> audioSource;
    Engine::EventList<> OnPlayNote;
    float sustain = 2.4f;
    float timeBetweenTwoSustainLoss = 0.2f;
    float sustainLostPerIteration = 0.08f;
    float sustainLossReleaseFactor = 1;
    bool isNotePlayed = false;
    double startTime = 0;
    float remainingSustain = 0;
    float baseVolumeValue = 1;
    // The release factor a lifted finger sets (a damper touching the string).
    float releaseFactorOnLift = 3;
    // The key's face, darkened while pressed.
    Engine::Ref<Engine::Graphic> face;
    Engine::Color upColor = Engine::Color::White(), downColor = Engine::Color::White();

    void Initialize(Engine::AudioClipPtr clip);
    void PlayNote();
    void ReleaseNote();
    void ModifySound(Engine::AudioClipPtr clip);
    void ModifySustainLossReleaseFactor(float value) { sustainLossReleaseFactor = value; }
    // The controller's share of the mix when several keys sound (1 alone).
    void SetHeadroom(float share);
    float Volume() const { return volume_; }
    bool IsHeld() const { return held_; }

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;

protected:
    void OnUpdate() override;

private:
    void ApplyVolume();
    float volume_ = 1;    // the key's own fading volume
    float headroom_ = 1;  // its share of the mix
    bool held_ = false;
};

// Hands the keys their notes' sounds and keeps the mix of the keys sounding together below full
// scale: each key's share falls as more sound at once, gliding so that no change clicks.
class InstrumentController : public Engine::Cloneable<InstrumentController> {
public:
    Instrument linkedInstrument;
    std::vector<Engine::Ref<InstrumentKey>> Keys;
    // How many keys may sound at full volume together before the shares shrink.
    float headroomVoices = 2.5f;

    void GiveSounds();
    int SoundingKeys() const;
    // Every key's share of the mix for the keys sounding now.
    void ShareHeadroom();

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

// The frequency of a note name such as "C4", "F#3" or "Bb5" (A4 = 440 Hz); 0 when not a note.
double NoteFrequency(std::string_view name);
// A plucked string of that frequency: a soft attack, harmonics that die faster the higher they
// are, and a fade to silence at the end; mono samples at `rate` Hz, peak about 0.4.
std::vector<float> PluckedString(double frequency, double seconds, int rate);
// An instrument with a plucked string for each of these note names (sounds need an open device).
Instrument BuiltInStrings(const std::vector<std::string>& notes);

}  // namespace Orvik::VirtualInstruments
