/*
 * Turns a scenario scene's assets into the content of the piano or the music game. Configure picks
 * the game by scene type; its updater then walks the assets once, sorting them by key into melody,
 * sounds, symbols and buttons, while smaller assets that refer to an owner by key supply its
 * place, size, name or sound. The melody is checked against the notes that can be played before
 * the content is handed over. Places and sizes are read relative to the game's picture.
 */
#include <algorithm>
#include <set>

#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "engine/render/shapes.h"
#include "minigames/action/piano/piano_game.h"

namespace Rovanter::Piano {
namespace {
// This is a substring match, so a key may carry extra text around the word, and in the if-chains
// below the first word that matches wins. An asset without a key matches nothing.
bool Contains(const Asset& a, std::string_view text) { return a.key && a.key->find(text) != std::string::npos; }

// The scene's board and the assets that complete one piece on it.
struct BoardReader {
    ScenarioUpdater& updater;
    Engine::Vector2 board;
    // Built from updater, so it must stay declared after it: members are initialised in
    // declaration order.
    Configuration::SceneValues values{updater, "[ScenarioUpdater]"};
    std::string Where(const Asset& a) const {
        return "scene \"" + updater.SceneData().key.value_or("") + "\", asset \"" + a.key.value_or("") + "\"";
    }
    // Without a usable value, out keeps what the caller had, so the defaults of ElementData and
    // NoteData survive. Size works the same way.
    void Position(const Asset& a, Engine::Vector2& out) const {
        if (auto v = values.OnBoard(a, board, Configuration::BoardValue::Position)) out = *v;
    }
    void Size(const Asset& a, Engine::Vector2& out) const {
        if (auto v = values.OnBoard(a, board, Configuration::BoardValue::Size)) out = *v;
    }
    // Every asset completing `owner`, in asset order.
    template <class F>
    void ForParts(const Asset& owner, F&& f) const {
        // An owner without a key has no parts, and a part may stand before or after its owner in
        // the list.
        for (Asset& part : updater.SceneData().assets)
            if (part.refKey && owner.key && *part.refKey == *owner.key) f(part);
    }
    ElementData Symbol(Asset& asset) const {
        ElementData e;
        e.ElementSprite = Configuration::ParseSprite(asset);
        ForParts(asset, [&](const Asset& part) {
            if (Contains(part, "anchor-symbol")) Position(part, e.Position);
            else if (Contains(part, "size-symbol")) Size(part, e.Size);
        });
        return e;
    }
};

// A melody note that nothing on the screen plays makes the scene unwinnable: it is refused.
void RefuseUnplayable(ScenarioUpdater& updater, const std::vector<std::string>& melody,
                      const std::set<std::string, std::less<>>& playable) {
    // The first unplayable note is enough to refuse the scene; an empty melody passes. The refusal
    // goes to the updater, and the callers still go on to SetContent.
    for (const std::string& n : melody)
        if (!playable.contains(n))
            return updater.RefuseScene("asset \"answer-note\": the melody's note \"" + n + "\" is played by nothing in the scene");
}

void UpdatePianoGame(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<PianoGame>("pianoGame");
    if (game == nullptr) return;
    const Engine::RectTransform* board = game->GameImage.Get();
    // Without a picture the board size is empty, and the places and sizes are read against that.
    const BoardReader reader{updater, board ? board->sizeDelta : Engine::Vector2{}};
    std::vector<std::string> melody;
    std::map<std::string, Engine::AudioClipPtr> sounds;
    std::vector<ElementData> elements;
    for (Asset& asset : updater.SceneData().assets) {
        if (Contains(asset, "answer-note")) {
            // The melody's order is the order of the assets. A missing value becomes an empty note
            // name, which the check below then has to find among the keys.
            melody.push_back(asset.value.value_or(""));
        } else if (Contains(asset, "sound-note")) {
            // The note comes from the asset's tag, not from its key.
            const std::string note = asset.tag.value_or("");
            // A repeated note returns before SetContent, so none of this scene's content reaches
            // the game. Sounds that failed to decode were not stored, so a later one for the same
            // note is accepted.
            if (sounds.contains(note)) {
                Engine::Log::Error("[ScenarioUpdater] " + reader.Where(asset) + ": a second sound for the note \"" + note +
                                   "\"; the configuration stops");
                return;
            }
            auto clip = updater.Clip(asset, Engine::AudioClip::LoadMode::Loaded);
            if (!clip) {
                Engine::Log::Warning("[ScenarioUpdater] " + reader.Where(asset) + ": the sound does not decode; the key \"" +
                                     note + "\" keeps its own");
                // A bad sound costs just that one replacement; the rest of the scene is still
                // configured.
                continue;
            }
            sounds.emplace(note, std::move(clip));
        } else if (Contains(asset, "image-symbol")) {
            elements.push_back(reader.Symbol(asset));
        }
    }
    // The playable notes come from the keys on screen and not from the sounds read above, since a
    // key can play without a replacement.
    std::set<std::string, std::less<>> keys;
    if (auto* instrument = game->Instrument.Get())
        for (auto& k : instrument->Keys)
            if (k) keys.insert(k->note);
    RefuseUnplayable(updater, melody, keys);
    // The melody is moved away here, so the check has to come first.
    game->SetContent(std::move(elements), std::move(sounds), std::move(melody));
}

void UpdateMusicGame(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<MusicGame>("musicGame");
    if (game == nullptr) return;
    const Engine::RectTransform* board = game->GameImage.Get();
    const BoardReader reader{updater, board ? board->sizeDelta : Engine::Vector2{}};
    std::vector<std::string> melody;
    std::vector<NoteData> notes;
    std::vector<ElementData> elements;
    Engine::AudioClipPtr finalSound;
    for (Asset& asset : updater.SceneData().assets) {
        // Buttons are the owners here, and their parts are gathered through ForParts. A part's key
        // must not contain "button-note" itself, or the part would become a button of its own.
        if (Contains(asset, "button-note")) {
            NoteData n;
            n.NoteSprite = Configuration::ParseSprite(asset);
            if (!n.NoteSprite) {
                Engine::Log::Warning("[ScenarioUpdater] " + reader.Where(asset) + ": the picture does not decode; a plain disc stands in");
                n.NoteSprite = Engine::Shapes::Disc(256);
            }
            reader.ForParts(asset, [&](const Asset& part) {
                if (Contains(part, "anchor-note")) reader.Position(part, n.Position);
                else if (Contains(part, "size-note")) reader.Size(part, n.Size);
                else if (Contains(part, "name-note")) n.NoteName = part.value.value_or("");
                else if (Contains(part, "sound-note")) {
                    n.NoteSound = updater.Clip(part, Engine::AudioClip::LoadMode::Loaded);
                    if (!n.NoteSound) Engine::Log::Warning("[ScenarioUpdater] " + reader.Where(part) + ": the sound does not decode");
                }
            });
            // A missing or non-positive side replaces both, and both use the board's width, so the
            // button is square: a board 1000 wide gives 125 by 125.
            if (n.Size.x <= 0 || n.Size.y <= 0) {
                Engine::Log::Warning("[ScenarioUpdater] " + reader.Where(asset) + ": no size; the button gets an eighth of the picture");
                n.Size = {reader.board.x * 0.125f, reader.board.x * 0.125f};
            }
            notes.push_back(std::move(n));
        } else if (Contains(asset, "image-symbol")) {
            elements.push_back(reader.Symbol(asset));
        } else if (Contains(asset, "answer-note")) {
            melody.push_back(asset.value.value_or(""));
        } else if (asset.key == "sound-final") {
            // This key and the background's are compared whole, unlike the substring matches
            // above.
            finalSound = updater.Clip(asset);
        } else if (asset.key == "image-background") {
            // A background that does not decode leaves the board's present picture in place.
            if (auto sprite = Configuration::ParseSprite(asset); sprite && board)
                if (auto* image = board->GetComponent<Engine::Image>()) {
                    image->sprite = sprite;
                    // White removes the placeholder's tint, so the picture shows in its own
                    // colours.
                    image->color = Engine::Color::White();
                }
        }
    }
    // Copied and not moved, because the check below still reads the melody. SetContent does not
    // take it here, so it has to be set separately.
    game->NotesToPlay = melody;
    std::set<std::string, std::less<>> names;
    for (const NoteData& n : notes)
        if (!n.NoteName.empty()) names.insert(n.NoteName);
    RefuseUnplayable(updater, melody, names);
    game->SetContent(std::move(elements), std::move(notes), std::move(finalSound));
}
}  // namespace

// Any type other than the piano's goes to the music game, which covers its portrait and landscape
// scenes alike. A new scene type would also land there unless it gets its own branch.
void Configure(ScenarioUpdater& updater) {
    if (updater.SceneData().type == kPianoType) UpdatePianoGame(updater);
    else UpdateMusicGame(updater);
}

}  // namespace Rovanter::Piano
