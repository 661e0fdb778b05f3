/*
 * Reads the answers of a multiple-choice scene and hands them to its game. An answer is spread
 * over four assets, a flag, a picture, a text and a reaction, tied together by the digit that ends
 * their keys. Configure gathers each kind in its own Indexed list, has the lists ordered, joins
 * them by position and cuts them to the shortest. A result without a right answer is replaced by a
 * single one before Init is called.
 */
#include <algorithm>

#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "engine/core/log.h"
#include "minigames/puzzles/multiple_choice_text/multiple_choice_text_game.h"

namespace Rovanter::MultipleChoice {
namespace {
bool Contains(const std::string& key, std::string_view part) { return key.find(part) != std::string::npos; }

std::string Where(ScenarioUpdater& updater, std::string_view key) {
    return "[ScenarioUpdater] scene \"" + updater.SceneData().key.value_or("") + "\", asset \"" + std::string(key) + "\": ";
}

// One kind of value, each with the index its key ends in; ordered by that index once read, so
// an author who lists them out of order still gets each answer's own values.
template <class T>
struct Indexed {
    // The key without its digit, used to name this kind of value in the gap warning.
    const char* name;
    std::vector<std::pair<int, T>> entries;
    std::vector<T> Ordered(ScenarioUpdater& updater) {
        // Stable, so entries that share an index keep the order in which the scene lists them.
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        bool gap = false;
        for (size_t i = 0; i < entries.size(); ++i) {
            // Once set it stays set. Indices 0, 2, 3 raise it at the second entry, 1, 2, 3 at the
            // first, and a repeated index such as 0, 1, 1 at the third; the values are still
            // returned, closed up to positions 0, 1, 2.
            gap = gap || entries[i].first != static_cast<int>(i);
            out.push_back(entries[i].second);
        }
        if (gap) Engine::Log::Warning(Where(updater, name) + "the indices do not run 0, 1, 2... without a gap; the values are taken in their order");
        return out;
    }
};
}  // namespace

void Configure(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<MultipleChoiceTextController>("multipleChoiceTextController");
    if (game == nullptr) return;
    game->TestWithoutJson = false;
    Indexed<bool> flags{"bool-correctinteraction-", {}};
    Indexed<Engine::SpritePtr> pictures{"image-reaction-", {}};
    Indexed<std::string> answers{"text-interaction-", {}}, reactions{"text-reaction-", {}};
    for (Asset& asset : updater.SceneData().assets) {
        if (!asset.key) continue;
        const std::string& key = *asset.key;
        // Stands before the group test, so the narration is taken from whichever group it is
        // listed in.
        if (key == kNarrationKey && asset.value) game->NarrationText = *asset.value;
        if (asset.group != "Dynamic") continue;
        if (key == "image-buttoninteraction") {
            // The assets listed after the button picture are read as well: stopping here would
            // leave a page without its answers.
            if (auto sprite = Configuration::ParseSprite(asset)) game->InteractionButtonImage = sprite;
            else Engine::Log::Warning(Where(updater, key) + "the button picture cannot be shown; the authored one is kept");
            continue;
        }
        const bool known = Contains(key, "image-reaction-") || Contains(key, "bool-correctinteraction-") ||
                           Contains(key, "text-interaction-") || Contains(key, "text-reaction-");
        // Keys of no known kind are passed over without a log line; a known kind with a bad ending
        // gets one below.
        if (!known) continue;
        // The key contains one of the fragments above, so it is not empty and has a last
        // character. That one character is the whole index, which gives 0 to 9.
        const char last = key.back();
        if (last < '0' || last > '9') {
            Engine::Log::Warning(Where(updater, key) + "the key does not end in the answer's digit; the asset is left out");
            continue;
        }
        const int n = last - '0';
        if (Contains(key, "image-reaction-")) {
            auto sprite = Configuration::ParseSprite(asset);
            if (!sprite) Engine::Log::Warning(Where(updater, key) + "the picture cannot be shown; the reaction has none");
            // A picture that cannot be read is still entered, as an empty one: leaving it out
            // would shorten the list and move the later pictures to other answers.
            pictures.entries.emplace_back(n, sprite);
        } else if (Contains(key, "bool-correctinteraction-")) {
            const auto right = Configuration::ParseBool(asset.value.value_or(""));
            if (!right) Engine::Log::Warning(Where(updater, key) + "\"" + asset.value.value_or("") + "\" is neither true nor false; the answer is a wrong one");
            // Entered even when unreadable, for the same reason as the pictures, and counted as
            // wrong so that a typing error cannot create a right answer.
            flags.entries.emplace_back(n, right.value_or(false));
        } else if (Contains(key, "text-interaction-")) {
            answers.entries.emplace_back(n, asset.value.value_or(""));
        } else {
            reactions.entries.emplace_back(n, asset.value.value_or(""));
        }
    }
    const auto f = flags.Ordered(updater);
    const auto p = pictures.Ordered(updater);
    const auto a = answers.Ordered(updater);
    const auto r = reactions.Ordered(updater);
    // An answer needs all four parts: with 4 flags, 3 pictures, 4 texts and 4 reactions, 3 answers
    // are shown. If one kind is absent altogether, none is left.
    const size_t count = std::min({f.size(), p.size(), a.size(), r.size()});
    if (std::max({f.size(), p.size(), a.size(), r.size()}) != count)
        Engine::Log::Warning(Where(updater, "text-interaction-") + std::to_string(a.size()) + " answers, " + std::to_string(f.size()) +
                             " flags, " + std::to_string(p.size()) + " pictures and " + std::to_string(r.size()) +
                             " reactions; the first " + std::to_string(count) + " answers are shown");
    std::vector<MCT_Interaction> list;
    for (size_t i = 0; i < count; ++i) list.emplace_back(f[i], p[i], a[i], r[i]);
    // This test also holds for an empty list, so a scene without any answers takes the same way
    // out.
    if (std::none_of(list.begin(), list.end(), [](const MCT_Interaction& m) { return m.CorrectInteraction; })) {
        // Nothing could ever be won: the choice is dropped and the player simply goes on.
        Engine::Log::Error(Where(updater, "text-interaction-") + (list.empty() ? "the scene has no answer" : "no answer is right") +
                           "; the choice is refused and a single answer goes on");
        list = {MCT_Interaction(true, nullptr, "Continuer", "")};
    }
    game->ListOfInterraction = std::move(list);
    // Called once the list, the narration and the button picture have been handed over.
    game->Init();
}

}  // namespace Rovanter::MultipleChoice
