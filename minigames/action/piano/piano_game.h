// Two games of playing a melody note by note. The piano (PianoGame) is a fixed keyboard whose
// keys ring and fade like strings; the scenario may replace the keys' sounds and draws symbols
// on the board (a score to read). The music game (MusicGame) lets the scenario place its own
// sounding objects (bells, glasses) on a picture, each with its note name. A wrong note counts
// an error and the melody starts again from its first note; the whole melody played wins.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "minigames/action/piano/instrument.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Rovanter::Piano {

inline constexpr std::string_view kPianoType = "PianoGame_Landscape";
inline constexpr std::string_view kMusicType = "MusicGame";
inline constexpr std::string_view kMusicLandscapeType = "MusicGame_Landscape";
inline constexpr std::string_view kTutorialText =
    "Jouez la mélodie note après note en touchant les touches ou les objets qui sonnent. Une fausse note "
    "compte une erreur et la mélodie reprend depuis le début.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-music";

// The keyboard, lowest note first: the names the scenario's melody and sounds use.
const std::vector<std::string>& KeyboardNotes();
// French name of a note as written on the keys ("C4" -> "Do", "F#4" -> "Fa#").
std::string SolfegeName(std::string_view note);

struct ElementData {
    Engine::SpritePtr ElementSprite;
    Engine::Vector2 Position;  // pixels from the board's centre
    Engine::Vector2 Size;
};

struct NoteData {
    std::string NoteName;
    Engine::AudioClipPtr NoteSound;
    Engine::SpritePtr NoteSprite;
    Engine::Vector2 Position;
    Engine::Vector2 Size;
};

// The shared note check: appends the note to the attempt while the melody is not complete,
// counts an error and empties the attempt at the first difference, and wins once the attempt
// is the whole melody.
void CheckNote(Orvik::MiniGames::MiniGame& game, std::vector<std::string>& played, const std::vector<std::string>& melody,
               const std::string& note);

// What both games show beside the notes: how far the attempt has come.
class MelodyDisplay : public Engine::Cloneable<MelodyDisplay> {
public:
    Engine::Ref<Engine::RectTransform> row;  // one dot per note of the melody
    void Show(size_t melodyLength, size_t played);
    // A wrong note: the dots flash red and shake a moment.
    void Wrong();

protected:
    void OnUpdate() override;

private:
    std::vector<Engine::Ref<Engine::Image>> dots_;
    size_t played_ = 0;
    float wrongLeft_ = 0;
};

class PianoGame : public Engine::Cloneable<PianoGame, Orvik::MiniGames::MiniGame> {
public:
    std::map<std::string, Engine::AudioClipPtr> Sounds;
    Engine::Ref<Engine::RectTransform> GameImage;
    std::vector<ElementData> Data;
    Engine::Ref<Orvik::VirtualInstruments::InstrumentController> Instrument;
    std::vector<std::string> notesToPlay;
    std::vector<std::string> playedNotes;
    Engine::Ref<MelodyDisplay> display;

    void SetContent(std::vector<ElementData> elements, std::map<std::string, Engine::AudioClipPtr> sounds,
                    std::vector<std::string> notes);
    void AddPlayedNote(const std::string& note);
    void ResetGame() override;

protected:
    void InitGameBase() override;
};

class MusicGame;

class NoteButton : public Engine::Cloneable<NoteButton> {
public:
    Engine::Ref<Engine::RectTransform> RectTransform;
    Engine::Ref<Engine::Image> Image;
    Engine::Ref<Engine::AudioSource> AudioSource;
    std::string Note;
    Engine::Ref<MusicGame> linkedGame;

    void Initialize(const NoteData& data, Engine::RectTransform& parent, MusicGame& game);
    void ClickOnNote();

protected:
    void OnUpdate() override;

private:
    float bounce_ = 0;  // seconds left of the ring's wobble
};

class MusicGame : public Engine::Cloneable<MusicGame, Orvik::MiniGames::MiniGame> {
public:
    Engine::Ref<Engine::RectTransform> GameImage;
    std::vector<ElementData> ElementsData;
    std::vector<NoteData> NotesData;
    std::vector<Engine::Ref<NoteButton>> NotesButtons;
    Engine::Ref<Engine::AudioSource> FinalSoundAudioSource;
    Engine::AudioClipPtr FinalSound;
    std::vector<std::string> NotesToPlay;
    std::vector<std::string> playedNotes;
    Engine::Ref<MelodyDisplay> display;

    void SetContent(std::vector<ElementData> elements, std::vector<NoteData> notes, Engine::AudioClipPtr finalSound);
    void AddNote(const std::string& note);
    void ResetGame() override;

protected:
    void InitGameBase() override;
    void OnCreate() override;
};

// Decorative pictures on a board, made after whatever the board already shows.
void MakeElements(Engine::RectTransform& board, const std::vector<ElementData>& elements);

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::Piano
