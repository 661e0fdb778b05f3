#include "configuration/scenario_updater.h"
#include "engine/app/harness.h"
#include "minigames/action/piano/piano_game.h"

namespace Rovanter::Piano {
namespace {
// The melody as the author wrote it: the scene record's "answer-note" values, in order; a scene
// played without a record (a preview of its type) carries its own.
std::vector<std::string> Melody(Engine::Harness& h, const std::vector<std::string>& builtIn) {
    auto* updater = h.world().FindObjectOfType<ScenarioUpdater>();
    if (updater == nullptr || !updater->SceneData().type) return builtIn;
    std::vector<std::string> melody;
    for (const Asset& a : updater->SceneData().assets)
        if (a.key && a.key->find("answer-note") != std::string::npos) melody.push_back(a.value.value_or(""));
    return melody;
}

// Plays each note on whatever on screen carries that note's name, pausing as a player would.
template <class Find>
bool PlayMelody(Engine::Harness& h, const std::vector<std::string>& melody, Find&& find) {
    // An empty melody is won by the first note played, whichever it is.
    if (melody.empty()) {
        Engine::GameObject* any = find("");
        return any != nullptr && h.Tap(*any);
    }
    for (size_t i = 0; i < melody.size(); ++i) {
        Engine::GameObject* target = find(melody[i]);
        if (target == nullptr || !h.Tap(*target)) return false;
        if (i + 1 == (melody.size() + 1) / 2) h.Snapshot("playing");
        h.Seconds(0.3f);
    }
    return true;
}
}  // namespace

bool Solve(Engine::Harness& h) {
    if (auto* piano = h.world().FindObjectOfType<PianoGame>()) {
        auto* instrument = piano->Instrument.Get();
        if (instrument == nullptr) return false;
        return PlayMelody(h, Melody(h, piano->notesToPlay), [&](const std::string& note) -> Engine::GameObject* {
            for (auto& k : instrument->Keys)
                if (k && (note.empty() || k->note == note)) return &k->GetGameObject();
            return nullptr;
        });
    }
    auto* music = h.world().FindObjectOfType<MusicGame>();
    if (music == nullptr) return false;
    return PlayMelody(h, Melody(h, music->NotesToPlay), [&](const std::string& note) -> Engine::GameObject* {
        for (auto& b : music->NotesButtons)
            if (b && (note.empty() || b->Note == note)) return &b->GetGameObject();
        return nullptr;
    });
}

}  // namespace Rovanter::Piano
