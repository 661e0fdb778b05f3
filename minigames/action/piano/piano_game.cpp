/*
 * Two melody games share one path here. A pressed key or tapped object brings its note name to
 * AddPlayedNote or AddNote, which ignores it outside the PLAY state, lets CheckNote judge the
 * attempt, then has the dots redrawn from the attempt's new length. CheckNote alone changes errors
 * and the win; MelodyDisplay just mirrors the outcome. SetContent stores the scenario's data and
 * rebuilds the board, and InitGameBase feeds the stored data through it again, so a reset takes
 * the same road as the first filling.
 */
#include "minigames/action/piano/piano_game.h"

#include <cmath>

#include "minigames/framework/clear_board.h"
#include "engine/core/world.h"
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"

namespace Rovanter::Piano {
namespace {
using Orvik::MiniGames::GameState;
constexpr Engine::Color kDotOff = Engine::Color::Rgba8(255, 255, 255, 90);
constexpr Engine::Color kDotOn = Engine::Color::Rgba8(255, 205, 86);
constexpr Engine::Color kDotWrong = Engine::Color::Rgba8(230, 70, 60);

}  // namespace

const std::vector<std::string>& KeyboardNotes() {
    static const std::vector<std::string> kNotes{"C4",  "C#4", "D4", "D#4", "E4",  "F4", "F#4", "G4", "G#4",
                                                 "A4",  "A#4", "B4", "C5",  "C#5", "D5", "D#5", "E5"};
    return kNotes;
}

std::string SolfegeName(std::string_view note) {
    static const std::map<char, std::string> kNames{{'C', "Do"}, {'D', "Ré"}, {'E', "Mi"}, {'F', "Fa"},
                                                    {'G', "Sol"}, {'A', "La"}, {'B', "Si"}};
    if (note.empty()) return {};
    const auto at = kNames.find(note[0]);
    // A letter outside the table, a lower-case one included, comes back as the whole name, octave
    // and all.
    if (at == kNames.end()) return std::string(note);
    std::string name = at->second;
    // An accidental counts in second place alone: "Bb3" gives "Sib". The octave is dropped, so
    // "C4" and "C5" read the same.
    if (note.size() > 1 && (note[1] == '#' || note[1] == 'b')) name += note[1] == '#' ? "#" : "b";
    return name;
}

void CheckNote(Orvik::MiniGames::MiniGame& game, std::vector<std::string>& played, const std::vector<std::string>& melody,
               const std::string& note) {
    // The attempt stops growing at the melody's length. It must not arrive longer than that, since
    // the loop indexes the melody by the attempt's positions. With an empty melody nothing is
    // appended and any note wins.
    if (played.size() < melody.size()) played.push_back(note);
    for (size_t i = 0; i < played.size(); ++i)
        if (played[i] != melody[i]) {
            game.AddError();
            // The wrong note is dropped with the rest and does not open the new attempt. For Do Mi
            // Sol, playing Do Do leaves zero notes, not one.
            played.clear();
            return;
        }
    if (played.size() == melody.size()) game.SetState(GameState::WIN);
}

void MelodyDisplay::Show(size_t melodyLength, size_t played) {
    Engine::RectTransform* r = row.Get();
    if (r == nullptr) return;
    // Dots are rebuilt only when their number changes; an ordinary note just recolours them.
    if (dots_.size() != melodyLength) {
        ClearBoard(*r);
        dots_.clear();
        // Dots stand 90 apart until the row gets too narrow. In a row 1400 wide, 20 notes give a
        // gap of 70, dots of 49 and a first centre at -665. The max keeps the division defined for
        // an empty melody.
        const float gap = std::min(90.0f, r->sizeDelta.x / static_cast<float>(std::max<size_t>(melodyLength, 1)));
        const float size = std::min(56.0f, gap * 0.7f);
        const float first = -gap * static_cast<float>(melodyLength - 1) / 2;
        for (size_t i = 0; i < melodyLength; ++i) {
            Engine::RectTransform& dot = Engine::UI::CreateRect(r->GetGameObject(), "Dot" + std::to_string(i), {0.5f, 0.5f},
                                                                {first + gap * static_cast<float>(i), 0}, {size, size});
            Engine::Image& image = Engine::UI::AddImage(dot, kDotOff, Engine::Shapes::Disc(static_cast<int>(size)));
            image.raycastTarget = false;
            dots_.emplace_back(&image);
        }
    }
    // Kept even during a red flash, when the colours below are left alone, so OnUpdate can paint
    // the right count afterwards.
    played_ = played;
    if (wrongLeft_ <= 0)
        for (size_t i = 0; i < dots_.size(); ++i)
            if (auto* d = dots_[i].Get()) d->color = i < played ? kDotOn : kDotOff;
}

void MelodyDisplay::Wrong() {
    wrongLeft_ = 0.45f;
    for (auto& d : dots_)
        if (d) d->color = kDotWrong;
}

void MelodyDisplay::OnUpdate() {
    if (wrongLeft_ <= 0) return;
    wrongLeft_ -= GetWorld().time.deltaTime;
    // The row swings within 4 degrees either way and is set to exactly 0 when the time runs out,
    // so no tilt remains.
    if (auto* r = row.Get()) r->localRotationZ = wrongLeft_ > 0 ? 4.0f * std::sin(wrongLeft_ * 50.0f) : 0.0f;
    if (wrongLeft_ <= 0) Show(dots_.size(), played_);
}

// ---- decorative elements

void MakeElements(Engine::RectTransform& board, const std::vector<ElementData>& elements) {
    for (size_t i = 0; i < elements.size(); ++i) {
        const ElementData& e = elements[i];
        Engine::RectTransform& rect =
            Engine::UI::CreateRect(board.GetGameObject(), "Element" + std::to_string(i), {0.5f, 0.5f}, e.Position, e.Size);
        Engine::Image& image = Engine::UI::AddImage(rect, Engine::Color::White(), e.ElementSprite);
        // These pictures may lie over note buttons, so they must not catch the touches meant for
        // them.
        image.raycastTarget = false;
        image.preserveAspect = true;
    }
}

// ---- piano

void PianoGame::SetContent(std::vector<ElementData> elements, std::map<std::string, Engine::AudioClipPtr> sounds,
                           std::vector<std::string> notes) {
    // The parameters are copies, which is why InitGameBase can pass these very members and have
    // them moved back in.
    Data = std::move(elements);
    Sounds = std::move(sounds);
    notesToPlay = std::move(notes);
    if (auto* board = GameImage.Get()) {
        ClearBoard(*board);
        MakeElements(*board, Data);
    }
    // The instrument's own sounds go in first and the scenario's replace them key by key; the
    // other order would lose the replacements. An entry with a null clip replaces nothing.
    if (auto* instrument = Instrument.Get()) {
        // Keys the scenario does not name keep (or get back) the instrument's own sound.
        instrument->GiveSounds();
        for (auto& k : instrument->Keys)
            if (auto* key = k.Get())
                if (auto at = Sounds.find(key->note); at != Sounds.end() && at->second) key->ModifySound(at->second);
    }
    if (auto* d = display.Get()) d->Show(notesToPlay.size(), 0);
}

void PianoGame::AddPlayedNote(const std::string& note) {
    if (State() != GameState::PLAY) return;
    // CheckNote returns nothing, so a wrong note is recognised by the error count changing across
    // the call.
    const int errors = Errors();
    CheckNote(*this, playedNotes, notesToPlay, note);
    if (auto* d = display.Get()) {
        d->Show(notesToPlay.size(), playedNotes.size());
        if (Errors() != errors) d->Wrong();
    }
}

void PianoGame::InitGameBase() {
    SetContent(Data, Sounds, notesToPlay);
    playedNotes.clear();
    MiniGame::InitGameBase();
}

void PianoGame::ResetGame() {
    InitGameBase();
    MiniGame::ResetGame();
}

// ---- music game

void NoteButton::Initialize(const NoteData& data, Engine::RectTransform& parent, MusicGame& game) {
    linkedGame = &game;
    Note = data.NoteName;
    if (auto* r = RectTransform.Get()) {
        r->GetGameObject().SetParent(&parent.GetGameObject());
        // With both anchors at the centre, the position is an offset from the parent's middle and
        // sizeDelta is the full size.
        r->anchorMin = r->anchorMax = {0.5f, 0.5f};
        r->anchoredPosition = data.Position;
        r->sizeDelta = data.Size;
    }
    if (auto* i = Image.Get()) {
        i->sprite = data.NoteSprite;
        i->preserveAspect = true;
    }
    if (auto* a = AudioSource.Get()) a->clip = data.NoteSound;
}

void NoteButton::ClickOnNote() {
    // The sound and the wobble come whatever the game's state; whether the note counts is left to
    // AddNote.
    if (auto* a = AudioSource.Get()) a->Play();
    bounce_ = 0.35f;
    if (auto* g = linkedGame.Get()) g->AddNote(Note);
}

void NoteButton::OnUpdate() {
    if (bounce_ <= 0) return;
    bounce_ = std::max(0.0f, bounce_ - GetWorld().time.deltaTime);
    // A struck bell swings a little and settles.
    if (auto* r = RectTransform.Get()) {
        // Swing and swelling fade with the time left. Halfway, at 0.175, the swing reaches at most
        // 3.5 degrees and the scale is 1.04; at 0 both are back at rest.
        const float t = 0.35f - bounce_;
        r->localRotationZ = 7.0f * std::sin(t * 38.0f) * (bounce_ / 0.35f);
        const float s = 1.0f + 0.08f * (bounce_ / 0.35f);
        r->localScale = {s, s, 1};
    }
}

void MusicGame::OnCreate() {
    MiniGame::OnCreate();
    OnStateChanged.AddListener([this] {
        if (State() != GameState::WIN) return;
        if (auto* source = FinalSoundAudioSource.Get(); source && source->clip) source->Play();
    });
}

void MusicGame::SetContent(std::vector<ElementData> elements, std::vector<NoteData> notes, Engine::AudioClipPtr finalSound) {
    ElementsData = std::move(elements);
    NotesData = std::move(notes);
    // One empty slot per note, so that index i means the same note in both lists, even if there is
    // no board to build on.
    NotesButtons.assign(NotesData.size(), {});
    Engine::RectTransform* board = GameImage.Get();
    if (board == nullptr) return;
    ClearBoard(*board);
    for (size_t i = 0; i < NotesData.size(); ++i) {
        Engine::Button& button = Engine::UI::CreateButton(board->GetGameObject(), "Note" + std::to_string(i), "", {0.5f, 0.5f},
                                                          {0, 0}, {100, 100}, Engine::Color::White());
        if (auto* label = button.GetGameObject().Find("Text")) label->SetActive(false);
        button.colors.pressedColor = Engine::Color::Rgba8(255, 230, 170);
        NoteButton& note = button.GetGameObject().AddComponent<NoteButton>();
        note.RectTransform = button.GetGameObject().GetComponent<Engine::RectTransform>();
        note.Image = button.GetGameObject().GetComponent<Engine::Image>();
        note.AudioSource = &button.GetGameObject().AddComponent<Engine::AudioSource>();
        note.AudioSource->smoothGain = true;
        // Initialize works through the references set just above, so it has to follow them.
        note.Initialize(NotesData[i], *board, *this);
        // The listener holds a checked reference, so a click after the note is gone does nothing.
        button.onClick.AddListener([n = Engine::Ref<NoteButton>(note)] {
            if (n) n->ClickOnNote();
        });
        NotesButtons[i] = &note;
    }
    MakeElements(*board, ElementsData);
    FinalSound = std::move(finalSound);
    if (auto* source = FinalSoundAudioSource.Get()) source->clip = FinalSound;
    if (auto* d = display.Get()) d->Show(NotesToPlay.size(), 0);
}

void MusicGame::AddNote(const std::string& note) {
    if (State() != GameState::PLAY) return;
    const int errors = Errors();
    CheckNote(*this, playedNotes, NotesToPlay, note);
    if (auto* d = display.Get()) {
        d->Show(NotesToPlay.size(), playedNotes.size());
        if (Errors() != errors) d->Wrong();
    }
}

void MusicGame::InitGameBase() {
    playedNotes.clear();
    SetContent(ElementsData, NotesData, FinalSound);
    MiniGame::InitGameBase();
}

void MusicGame::ResetGame() {
    InitGameBase();
    MiniGame::ResetGame();
}

}  // namespace Rovanter::Piano
