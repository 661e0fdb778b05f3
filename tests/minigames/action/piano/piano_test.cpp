/*
 * Drives the piano and music scenes through simulated touches and checks how a melody is judged,
 * how bad scenario data is reported and how a struck key fades. A test builds a list of assets,
 * and `Start` hands it to the shared fixture, which loads and configures the scene, then looks up
 * the game object that the other helpers read. `Play` must follow before strokes count, because
 * the tutorial covers the keys until then. Two tests need no scene and exercise the instrument's
 * note list and the frequency lookup directly.
 */
#include <map>

#include "piano_fixture.h"

namespace PianoTesting {
namespace {
using Piano::MusicGame;
using Piano::PianoGame;
using Orvik::VirtualInstruments::InstrumentKey;

// The notes are numbered in playing order, so {"C4", "E4"} becomes `answer-note-0` and
// `answer-note-1`. An empty list yields no asset at all, which is how a scene without a melody is
// made.
std::vector<Asset> Melody(const std::vector<std::string>& notes) {
    std::vector<Asset> assets;
    for (size_t i = 0; i < notes.size(); ++i) assets.push_back(A("answer-note-" + std::to_string(i), notes[i]));
    return assets;
}

struct PianoScene : SceneFixture {
    PianoGame* game = nullptr;
    PianoScene() : SceneFixture("PianoGame_Landscape") {}
    // `game` stays null until this succeeds, and `Key` and `Strike` dereference it, so the result
    // has to be asserted first.
    bool Start(std::vector<Asset> assets) {
        if (!Load("PianoGame_Landscape", std::move(assets))) return false;
        game = h.world().FindObjectOfType<PianoGame>();
        return game != nullptr;
    }
    // Compares the whole name exactly and returns null when no key bears it. The pointer is
    // borrowed from the scene and must not outlive the fixture.
    InstrumentKey* Key(const std::string& note) {
        for (auto& k : game->Instrument->Keys)
            if (k && k->note == note) return k.Get();
        return nullptr;
    }
    // Goes through a tap on the key's object rather than calling the key, so whatever covers the
    // keyboard can take the touch. A failed assertion here ends this stroke only; the test goes
    // on.
    void Strike(const std::string& note) {
        InstrumentKey* key = Key(note);
        ASSERT_NE(key, nullptr) << note;
        ASSERT_TRUE(h.Tap(key->GetGameObject())) << note;
    }
};

struct MelodyCase {
    const char* name;
    std::vector<std::string> melody, played;
    int errors;
    // Compared with the size of `playedNotes`. A wrong note empties that list, while a win leaves
    // the winning notes in it.
    size_t attempt;  // notes of the current attempt after the strokes
    GameState state;
};

TEST(PianoGame, TheMelodyIsCheckedNoteByNote) {
    // Third case traced: D4 is wrong, so errors become 1 and the attempt is emptied; C4 then opens
    // a new attempt, leaving one note. Had D4 been kept, the attempt would hold two. In the last
    // case the first stroke wins although nothing is recorded as played.
    const MelodyCase cases[] = {
        {"right melody wins", {"C4", "E4", "G4"}, {"C4", "E4", "G4"}, 0, 3, GameState::WIN},
        {"a wrong third note restarts", {"C4", "E4", "G4"}, {"C4", "E4", "E4"}, 1, 0, GameState::PLAY},
        {"the wrong note is not the next attempt's first", {"C4", "E4", "G4"}, {"D4", "C4"}, 1, 1, GameState::PLAY},
        {"after a wrong note the melody still wins", {"C4", "E4", "G4"}, {"C4", "D4", "C4", "E4", "G4"}, 1, 3, GameState::WIN},
        {"black keys count by their own name", {"F#4", "G4"}, {"F#4", "G4"}, 0, 2, GameState::WIN},
        {"an empty melody: the first note wins", {}, {"A4"}, 0, 0, GameState::WIN},
    };
    for (const MelodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps errors and played notes from leaking into the next one.
        PianoScene s;
        ASSERT_TRUE(s.Start(Melody(c.melody)));
        s.Play();
        for (const std::string& n : c.played) s.Strike(n);
        EXPECT_EQ(s.game->Errors(), c.errors);
        EXPECT_EQ(s.game->playedNotes.size(), c.attempt);
        EXPECT_EQ(s.game->State(), c.state);
    }
}

TEST(PianoGame, AWonMelodyShowsTheWinPopupAndTheSolverWinsByTouches) {
    PianoScene s;
    ASSERT_TRUE(s.Start(Melody({"E4", "D4", "C4", "D4", "E4", "E4", "E4"})));
    s.Play();
    s.Strike("C4");  // a wrong start first
    EXPECT_EQ(s.game->Errors(), 1);
    // The solver starts after a counted error, so it has to win from a game already in progress,
    // not just from a new one.
    ASSERT_TRUE(Piano::Solve(s.h));
    EXPECT_EQ(s.game->State(), GameState::WIN);
    // The popup may appear some time after the state changes, so the test waits for it for up to
    // three seconds.
    EXPECT_TRUE(s.h.Until([&] { return IsShown(s.refs.winPopup); }, 3));
}

TEST(PianoGame, TheOpenTutorialTakesTheKeysAndTheFifthWrongNoteLoses) {
    PianoScene s;
    // Must be set before `Start`, because `Load` copies it into the scene record. With an
    // allowance of two, the second counted wrong note loses; the stroke made before `Play` is not
    // one of them.
    s.attempts = 2;
    ASSERT_TRUE(s.Start(Melody({"C4", "E4"})));
    s.Strike("D4");
    EXPECT_EQ(s.game->Errors(), 0) << "the open tutorial takes the touches";
    s.Play();
    s.Strike("D4");
    s.Strike("D4");
    EXPECT_EQ(s.game->State(), GameState::LOSE);
}

TEST(PianoGame, AMelodyNoKeyPlaysIsRefusedAndBadSymbolsAreNamed) {
    PianoScene s;
    // C4 has a key and C9 has none, so a single unplayable note is enough to refuse the whole
    // scene.
    std::vector<Asset> assets = Melody({"C4", "C9"});
    assets.push_back(File("image-symbol-1", Picture("score"), "Image"));
    // Only the second coordinate is unreadable, yet the whole position is reported. The symbol
    // itself survives both faulty assets, as the single entry in `Data` shows further down.
    assets.push_back(A("anchor-symbol-1", "[0.5,zero]", "Anchor", "image-symbol-1"));
    assets.push_back(A("size-symbol-1", "[1.8,0.5]", "Size", "image-symbol-1"));
    ASSERT_TRUE(s.Start(assets));
    EXPECT_TRUE(s.h.log().ContainsSubstring(
        "the Piano step refuses scene \"scene-test\": asset \"answer-note\": the melody's note \"C9\" is played by nothing in the scene"));
    EXPECT_TRUE(s.h.log().ContainsSubstring("asset \"anchor-symbol-1\": the position \"[0.5,zero]\" is not two numbers"));
    EXPECT_TRUE(s.h.log().ContainsSubstring("asset \"size-symbol-1\": the size \"[1.8,0.5]\" lies outside the picture"));
    EXPECT_TRUE(s.game->IsRefused());
    // The tap itself must land, so that the state check proves the refusal and not a missed
    // button.
    ASSERT_TRUE(s.h.Tap(s.refs.play->GetGameObject()));
    EXPECT_NE(s.game->State(), GameState::PLAY) << "a refused scene never starts";
    s.Strike("C4");
    EXPECT_EQ(s.game->playedNotes.size(), 0u) << "a refused melody counts nothing";
    ASSERT_EQ(s.game->Data.size(), 1u);
    EXPECT_EQ(s.game->Data[0].Size.x, 1800.0f) << "the size is brought back onto the board";
}

TEST(PianoGame, EachKindOfSceneWarnsWhenItsGameIsOfTheOtherKind) {
    const std::pair<const char*, const char*> cases[] = {{"MusicGame", "PianoGame_Landscape"}, {"PianoGame_Landscape", "MusicGame"}};
    // Runs parallel to `cases` and names the kind the record asks for, not the one loaded: a music
    // scene given a piano record logs "pianoGame".
    const char* words[] = {"pianoGame", "musicGame"};
    for (size_t i = 0; i < 2; ++i) {
        SceneFixture s(cases[i].first);
        ASSERT_TRUE(s.Load(cases[i].first, Melody({"C4"}), cases[i].second));
        EXPECT_TRUE(s.h.log().ContainsSubstring(std::string("[ScenarioUpdater] assigned game is not of type \"") + words[i] +
                                                "\". Can not update game from JSon data."));
    }
}

TEST(PianoKey, TheSustainFadesInStepsAndALiftedFingerShortensIt) {
    PianoScene s;
    ASSERT_TRUE(s.Start(Melody({"C4"})));
    s.Play();
    InstrumentKey* key = s.Key("A4");
    ASSERT_NE(key, nullptr);
    // A sustain of 2 s in steps of 0.5 s gives four steps, each taking 0.1 off the volume. After
    // 1.1 s the steps at 0.5 s and 1.0 s have passed, hence `base - 0.2f`.
    key->sustain = 2;
    key->timeBetweenTwoSustainLoss = 0.5f;
    key->sustainLostPerIteration = 0.1f;
    key->releaseFactorOnLift = 2;
    const float base = key->Volume();

    // Held: four steps of 0.5 s, then silent about 2 seconds after the stroke.
    key->PlayNote();
    // Game time, not wall time, so the speed of the machine does not affect the measured
    // durations.
    const double struck = s.h.world().time.time;
    s.h.Seconds(1.1f);
    EXPECT_TRUE(key->isNotePlayed);
    EXPECT_NEAR(key->Volume(), base - 0.2f, 1e-4f) << "two steps taken";
    EXPECT_TRUE(s.h.Until([&] { return !key->isNotePlayed; }, 4));
    EXPECT_NEAR(s.h.world().time.time - struck, 2.0, 0.1);
    EXPECT_FLOAT_EQ(key->Volume(), base) << "the volume comes back for the next stroke";

    // Lifted after one second: the remaining second is spent twice as fast.
    key->PlayNote();
    const double again = s.h.world().time.time;
    // Stops just past the second step, with two steps of 0.5 s left. At factor 2 they take 0.25 s
    // each, so the note ends near 1.0 + 0.5 = 1.5 s instead of 2 s.
    s.h.Seconds(1.02f);
    key->ModifySustainLossReleaseFactor(2);
    EXPECT_TRUE(s.h.Until([&] { return !key->isNotePlayed; }, 4));
    EXPECT_NEAR(s.h.world().time.time - again, 1.5, 0.1);

    // A press and a release through touches: the finger's lift sets the release factor.
    s.h.Press(*s.h.ScreenPoint(key->GetGameObject()));
    EXPECT_TRUE(key->isNotePlayed);
    EXPECT_TRUE(key->IsHeld());
    s.h.Release();
    EXPECT_FLOAT_EQ(key->sustainLossReleaseFactor, 2);
    EXPECT_FALSE(key->IsHeld());
}

TEST(Instrument, NotesAreNamedOnceAndFoundByName) {
    Orvik::VirtualInstruments::Instrument piano;
    piano.instrumentName = "Piano";
    // Stands before the notes are added so that the message about the duplicate is captured.
    Engine::LogCapture log(true);
    piano.AddNoteToInstrument({"n", "C4", nullptr});
    piano.AddNoteToInstrument({"n", "C4", nullptr});
    ASSERT_EQ(piano.notes.size(), 1u);
    // The given name "n" is replaced by one built from the instrument's name and the note.
    EXPECT_EQ(piano.notes[0].name, "Piano_C4");
    EXPECT_TRUE(log.ContainsSubstring("Error: Note already in instrument"));
    EXPECT_NE(piano.Find("C4"), nullptr);
    EXPECT_EQ(piano.Find("c4"), nullptr) << "names are compared exactly";
    piano.RemoveNoteFromInstrument("C4");
    EXPECT_TRUE(piano.notes.empty());
}

TEST(Instrument, NoteNamesGiveTheirFrequencies) {
    // Semitones are counted from A4 = 440 Hz: C4 lies nine below, 440 / 2^(9/12) = 261.63. Names
    // that cannot be read give 0: a letter outside A to G, a missing octave, a two-digit octave or
    // an empty name.
    const std::pair<const char*, double> cases[] = {{"A4", 440.0}, {"C4", 261.63}, {"F#4", 369.99}, {"Bb3", 233.08},
                                                    {"E5", 659.26}, {"H4", 0}, {"C", 0}, {"C44", 0}, {"", 0}};
    for (auto [name, hz] : cases) EXPECT_NEAR(Orvik::VirtualInstruments::NoteFrequency(name), hz, 0.01) << name;
}

// ---- music game

struct MusicScene : SceneFixture {
    MusicGame* game = nullptr;
    // The type given here sets the screen's orientation, while the one given to `Start` chooses
    // the scene, so both should be the same.
    explicit MusicScene(const std::string& type = "MusicGame") : SceneFixture(type) {}
    bool Start(const std::string& type, std::vector<Asset> assets) {
        if (!Load(type, std::move(assets))) return false;
        game = h.world().FindObjectOfType<MusicGame>();
        return game != nullptr;
    }
};

// Three bells: their picture, place, size and name; the third has no name.
std::vector<Asset> Bells(const std::vector<std::string>& melody) {
    std::vector<Asset> assets;
    const char* names[] = {"Do", "c", nullptr};
    const char* anchors[] = {"[0.2,0.5]", "[0.5,0.75]", "[0.8,0.25]"};
    for (int i = 0; i < 3; ++i) {
        const std::string key = "button-note-" + std::to_string(i);
        assets.push_back(File(key, Picture("bell"), "Image"));
        // The button's key is passed as `refKey`, which ties place, size and name to their
        // picture.
        assets.push_back(A("anchor-note-" + std::to_string(i), anchors[i], "Anchor", key));
        assets.push_back(A("size-note-" + std::to_string(i), "[0.1,0.2]", "Size", key));
        if (names[i]) assets.push_back(A("name-note-" + std::to_string(i), names[i], "Text", key));
    }
    for (Asset& a : Melody(melody)) assets.push_back(std::move(a));
    return assets;
}

TEST(MusicGame, ButtonsArePlacedAsTheScenarioSaysInBothOrientations) {
    for (const char* type : {"MusicGame", "MusicGame_Landscape"}) {
        SCOPED_TRACE(type);
        MusicScene s(type);
        ASSERT_TRUE(s.Start(type, Bells({"Do"})));
        ASSERT_EQ(s.game->NotesButtons.size(), 3u);
        const Engine::Vector2 board = s.game->GameImage->sizeDelta;
        // Anchors are fractions of the board, but positions are measured from its centre, so 0.5
        // is subtracted first. On a board 1000 wide, 0.2 becomes 200 - 500 = -300; a height
        // fraction of 0.75 becomes +0.25 of the height.
        const Engine::Vector2 expected[] = {{0.2f * board.x - board.x / 2, 0}, {0, 0.25f * board.y}, {0.3f * board.x, -0.25f * board.y}};
        for (size_t i = 0; i < 3; ++i) {
            auto* rect = s.game->NotesButtons[i]->RectTransform.Get();
            ASSERT_NE(rect, nullptr);
            EXPECT_NEAR(rect->anchoredPosition.x, expected[i].x, 0.5f) << i;
            EXPECT_NEAR(rect->anchoredPosition.y, expected[i].y, 0.5f) << i;
            EXPECT_NEAR(rect->sizeDelta.x, 0.1f * board.x, 0.5f);
            EXPECT_NEAR(rect->sizeDelta.y, 0.2f * board.y, 0.5f);
            EXPECT_TRUE(s.game->NotesButtons[i]->Image->sprite) << "the button shows its picture";
        }
        EXPECT_EQ(s.game->NotesButtons[0]->Note, "Do");
        EXPECT_EQ(s.game->NotesButtons[2]->Note, "") << "no name asset: an empty name";
    }
}

TEST(MusicGame, NamesAreComparedExactlyAndANamelessButtonNeverMatches) {
    MusicScene s;
    ASSERT_TRUE(s.Start("MusicGame", Bells({"Do", "c"})));
    s.Play();
    auto tap = [&](size_t i) { ASSERT_TRUE(s.h.Tap(s.game->NotesButtons[i]->GetGameObject())); };
    // The wrong note comes first, so the win below also shows that the melody can be started
    // afresh after it.
    tap(2);
    EXPECT_EQ(s.game->Errors(), 1) << "the nameless bell is a wrong note";
    tap(0);
    tap(1);
    EXPECT_EQ(s.game->State(), GameState::WIN);
}

TEST(MusicGame, AMelodyNoteNoButtonNamesIsRefused) {
    MusicScene s;
    // The bell is called "c" and the melody asks for "C": a difference in case alone leaves the
    // note without a button.
    ASSERT_TRUE(s.Start("MusicGame", Bells({"Do", "C"})));
    EXPECT_TRUE(s.game->IsRefused());
    EXPECT_TRUE(s.h.log().ContainsSubstring("the Piano step refuses scene \"scene-test\": asset \"answer-note\": the melody's note \"C\" is played by nothing in the scene"));
}

TEST(MusicGame, MissingSizesAndUndecodablePicturesGetDefaultsAndLogLines) {
    MusicScene s;
    const auto broken = Dir() / "broken.png";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // scene reads it.
    std::ofstream(broken) << "not a picture";
    std::vector<Asset> assets{File("button-note-0", broken.string(), "Image"), A("name-note-0", "Do", "Text", "button-note-0"),
                              A("answer-note", "Do")};
    ASSERT_TRUE(s.Start("MusicGame", assets));
    ASSERT_EQ(s.game->NotesButtons.size(), 1u);
    EXPECT_TRUE(s.h.log().ContainsSubstring("asset \"button-note-0\": the picture does not decode"));
    EXPECT_TRUE(s.h.log().ContainsSubstring("asset \"button-note-0\": no size"));
    // With no size asset the button still gets a usable width, and the solver's win below shows
    // that it can be touched even without its picture.
    EXPECT_GT(s.game->NotesButtons[0]->RectTransform->sizeDelta.x, 50.0f);
    s.Play();
    ASSERT_TRUE(Piano::Solve(s.h));
    EXPECT_EQ(s.game->State(), GameState::WIN);
}

}  // namespace
}  // namespace PianoTesting
