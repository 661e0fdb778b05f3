/*
 * Builds the objects of either melody game and wires them together. BuildScene makes the canvas,
 * then lets BuildPiano or BuildMusic add the game component to the root, where it fetches it again
 * for the shared scene template. Both builders use MakeDisplay for the row of dots. The piano gets
 * its keys here, each with a listener that reports to the game, while the music game receives just
 * its note data, from which its SetContent makes the buttons.
 */
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/action/piano/piano_game.h"
#include "minigames/framework/scene_template.h"

namespace Rovanter::Piano {
namespace {
using namespace Engine;
using Orvik::VirtualInstruments::InstrumentController;
using Orvik::VirtualInstruments::InstrumentKey;

constexpr Color kWood = Color::Rgba8(58, 36, 28);
constexpr Color kFelt = Color::Rgba8(120, 24, 36);
constexpr Color kIvory = Color::Rgba8(250, 246, 234);
constexpr Color kIvoryDown = Color::Rgba8(255, 214, 130);
constexpr Color kEbony = Color::Rgba8(30, 28, 34);
constexpr Color kEbonyDown = Color::Rgba8(120, 90, 40);

MelodyDisplay& MakeDisplay(GameObject& root, Vector2 position, float width) {
    RectTransform& rowRect = UI::CreateRect(root, "Melody", {0.5f, 0.5f}, position, {width, 80});
    auto& display = rowRect.GetGameObject().AddComponent<MelodyDisplay>();
    display.row = rowRect;
    return display;
}

InstrumentKey& MakeKey(GameObject& parent, const std::string& note, Vector2 position, Vector2 size, bool black) {
    RectTransform& rect = UI::CreateRect(parent, "Key " + note, {0.5f, 1}, position, size);
    // The key hangs from its top edge. Black and white keys given the same y therefore line up at
    // the top, and the shorter black ones end higher.
    rect.pivot = {0.5f, 1};
    Image& face = UI::AddImage(rect, black ? kEbony : kIvory);
    UI::Rounded(face, black ? 14 : 22);
    auto& key = rect.GetGameObject().AddComponent<InstrumentKey>();
    // This exact name reaches AddPlayedNote, so it must be spelled as in the melody.
    key.note = note;
    key.face = face;
    key.upColor = black ? kEbony : kIvory;
    key.downColor = black ? kEbonyDown : kIvoryDown;
    auto& source = rect.GetGameObject().AddComponent<AudioSource>();
    source.smoothGain = true;
    source.volume = 0.9f;
    key.audioSource = source;
    if (!black) {
        RectTransform& label = UI::CreateRect(rect.GetGameObject(), "Name", {0.5f, 0}, {0, 60}, {size.x, 70});
        UI::AddText(label, SolfegeName(note), 46, TextAnchor::MiddleCenter, Color::Rgba8(90, 70, 60));
    }
    return key;
}

void BuildPiano(GameObject& root, const GameSceneOptions& options) {
    auto& game = root.AddComponent<PianoGame>();
    // The music stand: the scenario's symbols (a score) are drawn on it.
    RectTransform& stand = UI::CreateRect(root, "Board", {0.5f, 1}, {0, -475}, {1800, 520});
    UI::Rounded(UI::AddImage(stand, Color::Rgba8(244, 236, 214)), 28);
    game.GameImage = stand;
    game.display = MakeDisplay(root, {0, -40}, 1400);

    RectTransform& case_ = UI::CreateRect(root, "Keyboard", {0.5f, 0}, {0, 330}, {1900, 640});
    UI::Rounded(UI::AddImage(case_, kWood), 30);
    RectTransform& felt = UI::CreateRect(case_.GetGameObject(), "Felt", {0.5f, 1}, {0, -20}, {1840, 24});
    UI::AddImage(felt, kFelt);
    auto& instrument = case_.GetGameObject().AddComponent<InstrumentController>();
    std::vector<std::string> whites, blacks;
    // Notes with a '#' go to the black keys, the rest to the white: 7 and 10 of the 17, each list
    // still lowest first.
    for (const std::string& n : KeyboardNotes()) (n.find('#') == std::string::npos ? whites : blacks).push_back(n);
    const float whiteWidth = 176, gap = 6;
    // Centres the row: ten white keys 182 apart run from -819 to 819, and their outer edges at 907
    // stay inside the case's half width of 950.
    const float left = -(whiteWidth + gap) * static_cast<float>(whites.size() - 1) / 2;
    std::vector<InstrumentKey*> keys;
    for (size_t i = 0; i < whites.size(); ++i)
        keys.push_back(&MakeKey(case_.GetGameObject(), whites[i], {left + (whiteWidth + gap) * static_cast<float>(i), -44},
                                {whiteWidth, 570}, false));
    // Black keys sit between the white key of their letter and the next one; drawn last, on top.
    for (const std::string& n : blacks) {
        // Taking out the '#' names the white key to the left: "C#4" becomes "C4", index 0, so x is
        // -819 + 91 = -728, halfway to D4.
        const std::string white = n.substr(0, 1) + n.substr(2);
        size_t at = 0;
        while (at < whites.size() && whites[at] != white) ++at;
        const float x = left + (whiteWidth + gap) * (static_cast<float>(at) + 0.5f);
        keys.push_back(&MakeKey(case_.GetGameObject(), n, {x, -44}, {112, 350}, true));
    }
    for (InstrumentKey* key : keys) {
        instrument.Keys.emplace_back(key);
        // The key's note is read at the moment of playing, and both references are checked in case
        // either object is gone.
        key->OnPlayNote.AddConfiguredListener([g = Ref<PianoGame>(game), k = Ref<InstrumentKey>(*key)] {
            if (g && k) g->AddPlayedNote(k->note);
        });
    }
    // Made from the same list as the keys, so the instrument has a string for each note name on
    // the keyboard.
    instrument.linkedInstrument = Orvik::VirtualInstruments::BuiltInStrings(KeyboardNotes());
    game.Instrument = instrument;
    (void)options;
}

void BuildMusic(GameObject& root, const GameSceneOptions& options) {
    auto& game = root.AddComponent<MusicGame>();
    // The picture the scenario's sounding objects stand on.
    const Vector2 size = options.landscape ? Vector2{1840, 1080} : Vector2{1420, 1420};
    const Vector2 at = options.landscape ? Vector2{0, -110} : Vector2{0, 40};
    RectTransform& board = UI::CreateRect(root, "Board", {0.5f, 0.5f}, at, size);
    Image& picture = UI::AddImage(board, Color::Rgba8(226, 214, 190));
    UI::Rounded(picture, 30);
    game.GameImage = board;
    // The row's centre lies 90 under the board's lower edge: -740 in landscape, -760 in portrait.
    // As the row is 80 high, 50 stay free between them.
    const float below = at.y - size.y / 2 - 90;
    game.display = MakeDisplay(root, {0, below}, 1300);
    auto& finalSource = root.AddComponent<AudioSource>();
    game.FinalSoundAudioSource = finalSource;
    // Until a scenario fills it (a preview of the scene type): three bells to ring in order.
    const std::vector<std::string> names{"Do", "Mi", "Sol"}, notes{"C5", "E5", "G5"};
    const Orvik::VirtualInstruments::Instrument bells = Orvik::VirtualInstruments::BuiltInStrings(notes);
    for (size_t i = 0; i < names.size(); ++i) {
        NoteData n;
        n.NoteName = names[i];
        n.NoteSound = bells.notes[i].sound;
        n.NoteSprite = Shapes::Disc(256, 40);
        // Subtracting 1 puts the middle bell at 0. On the 1840 wide board the others stand at -552
        // and 552, each 368 wide.
        n.Position = {(static_cast<float>(i) - 1) * size.x * 0.3f, 0};
        n.Size = {size.x * 0.2f, size.x * 0.2f};
        game.NotesData.push_back(n);
    }
    // The melody uses the NoteName values, not "C5" and the like, because CheckNote compares plain
    // strings.
    game.NotesToPlay = names;
}
}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    // Every type other than the piano's, portrait or landscape, gets the music game.
    const bool piano = options.type == kPianoType;
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", options.landscape ? Canvas::kLandscape : Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Background"), piano ? Color::Rgba8(38, 30, 44) : Color::Rgba8(40, 52, 66));
    Orvik::MiniGames::MiniGame* game = nullptr;
    if (piano) {
        BuildPiano(root, options);
        game = root.GetComponent<PianoGame>();
    } else {
        BuildMusic(root, options);
        game = root.GetComponent<MusicGame>();
    }
    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, *game,
                                                      {std::string(kTutorialText), std::string(kTutorialTextKey), options.landscape});
    // The popups and timer exist only once the template has been built, so their settings are
    // changed here.
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
    parts.timer->delay = 0;
    game->canHaveError = false;
}

}  // namespace Rovanter::Piano
