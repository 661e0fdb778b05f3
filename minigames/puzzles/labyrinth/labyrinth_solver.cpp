/*
 * Plays the labyrinth through the harness as a finger would. Solve reads the live scene into a
 * Board and a State, Route searches for the shortest way to the exit, and Legs cuts that way into
 * strokes. Each stroke is then drawn and walked to its end before the next begins. Gates and
 * switches are known by index, and the same index is their bit in State, so it must stay below the
 * width of unsigned.
 */
#include <cmath>
#include <map>
#include <queue>
#include <set>

#include "engine/app/harness.h"
#include "minigames/puzzles/labyrinth/labyrinth_game.h"

namespace Rovanter::Labyrinth {
namespace {
using Orvik::MiniGames::LabyrinthDoor;
using Orvik::MiniGames::LabyrinthDoorActivator;

struct Key {
    int x, y;
    auto operator<=>(const Key&) const = default;
};

// The board as a player sees it: the floor, the gates (open or not) and the switches on it.
struct Board {
    // Must be the size the scene was laid out with, since ToKey divides by it.
    float tile = 1;
    std::map<Key, Engine::RectTransform*> floor;
    std::map<Key, int> gate;                // tile -> gate index
    std::map<Key, int> plate;               // tile -> switch index
    // Shares its index with reversible, so both grow together in Solve.
    std::vector<std::vector<int>> opens;    // switch -> its gates
    std::vector<bool> reversible;
    // Rounding absorbs float error: with tiles of 129.09 units, x = -387.27 becomes -3. Keys count
    // from the maze's centre with y upwards, unlike the rows of the grid.
    Key ToKey(Engine::Vector2 p) const { return {static_cast<int>(std::lround(p.x / tile)), static_cast<int>(std::lround(p.y / tile))}; }
};

struct State {
    Key at;
    unsigned gates = 0, plates = 0;  // bits: open gates, switches on
    auto operator<=>(const State&) const = default;
};

// Steps onto a tile: a switch there works its gates as the game's switches do.
State Step(const Board& b, State s, Key to) {
    s.at = to;
    if (auto p = b.plate.find(to); p != b.plate.end()) {
        const unsigned bit = 1u << p->second;
        const bool on = (s.plates & bit) != 0;
        // A reversible switch flips its gates at each step onto it, another only when it goes from
        // off to on. With switch 0 linked to gate 0, the first step makes gates 0 into 1 and a
        // second step brings it back to 0.
        if (b.reversible[static_cast<size_t>(p->second)] || !on)
            for (int g : b.opens[static_cast<size_t>(p->second)]) s.gates ^= 1u << g;
        s.plates ^= bit;
    }
    return s;
}

// A breadth-first search over the tiles and the state of every gate and switch.
std::vector<Key> Route(const Board& b, State from, Key exit) {
    // Holds the state each state was reached from and also marks what has been seen. The start
    // points to itself, which ends the walk back below.
    std::map<State, State> came;
    std::queue<State> open;
    open.push(from);
    came[from] = from;
    while (!open.empty()) {
        const State s = open.front();
        open.pop();
        if (s.at == exit) {
            std::vector<Key> path;
            // The start tile is left out, so an empty route means either no way or already at the
            // exit; Solve fails on both.
            for (State c = s; !(c == from); c = came[c]) path.insert(path.begin(), c.at);
            return path;
        }
        for (Key d : {Key{1, 0}, Key{-1, 0}, Key{0, 1}, Key{0, -1}}) {
            const Key to{s.at.x + d.x, s.at.y + d.y};
            if (!b.floor.contains(to)) continue;
            if (auto g = b.gate.find(to); g != b.gate.end() && (s.gates & (1u << g->second)) == 0) continue;
            const State next = Step(b, s, to);
            // States are compared with their gates and switches, so a tile may be crossed again
            // once a switch has changed something. The first arrival is a shortest one and is
            // kept.
            if (came.emplace(next, s).second) open.push(next);
        }
    }
    return {};
}

// A drawn path may not cross itself: the route is drawn in legs, each walked before the next.
std::vector<std::vector<Key>> Legs(const std::vector<Key>& route, Key start, const Board& b) {
    std::vector<std::vector<Key>> legs(1);
    std::set<Key> used{start};
    for (Key k : route) {
        if (used.contains(k)) {
            legs.emplace_back();
            // The new leg begins where the last one ended, and that tile counts as used.
            used = {legs.size() > 1 && !legs[legs.size() - 2].empty() ? legs[legs.size() - 2].back() : start};
        }
        legs.back().push_back(k);
        used.insert(k);
        // A leg ends on a switch, so that its gates have moved before a path is drawn through
        // them. In kBoxwoodGarden this gives 8 tiles to the switch, then 22 back and on to the
        // exit.
        if (b.plate.contains(k)) {
            legs.emplace_back();
            used = {k};
        }
    }
    std::erase_if(legs, [](const auto& l) { return l.empty(); });
    return legs;
}
}  // namespace

bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<Orvik::MiniGames::Labyrinth>();
    if (game == nullptr || !game->Player || !game->ExitPosition || !game->Player->MoveController) return false;
    Board b;
    b.tile = game->tileSize;
    std::map<const LabyrinthDoor*, int> gateIndex;
    State state;
    for (auto& t : game->floorTiles) {
        if (!t) continue;
        const Key k = b.ToKey(t->anchoredPosition);
        b.floor[k] = t.Get();
        if (auto* door = t->GetComponent<LabyrinthDoor>()) {
            const int i = static_cast<int>(gateIndex.size());
            gateIndex[door] = i;
            b.gate[k] = i;
            // Taken from the live door, so a game already under way can be solved too.
            if (door->OpenDoor) state.gates |= 1u << i;
        }
    }
    for (auto& s : game->Doors) {
        if (!s) continue;
        const int i = static_cast<int>(b.opens.size());
        b.plate[b.ToKey(s->GetComponent<Engine::RectTransform>()->ParentRect()->anchoredPosition)] = i;
        b.opens.emplace_back();
        for (auto& d : s->LinkedDoors)
            if (d && gateIndex.contains(d.Get())) b.opens.back().push_back(gateIndex[d.Get()]);
        b.reversible.push_back(s->CanBeReverse);
        if (s->IsOn()) state.plates |= 1u << i;
    }
    auto& player = *game->Player;
    state.at = b.ToKey(player.Position());
    const std::vector<Key> route = Route(b, state, b.ToKey(game->ExitPosition->anchoredPosition));
    if (route.empty()) return false;
    auto screen = [&](Key k) { return b.floor.at(k)->position(); };
    bool first = true;
    for (const auto& leg : Legs(route, state.at, b)) {
        h.Press(screen(leg.front()));
        // Press has already touched the first tile, the one next to the walker; a leg of one tile
        // needs no move.
        for (size_t i = 1; i < leg.size(); ++i) h.MoveTo(screen(leg[i]));
        if (first) h.Snapshot("playing");
        first = false;
        h.Release();
        const Key end = leg.back();
        auto& controller = *player.MoveController;
        // A leg is done when the game is won or the walker rests on its last tile with no path
        // left. The time allowed is the walk plus 3 seconds: 8 tiles at speed 5 give 4.6.
        if (!h.Until([&] { return game->State() == Orvik::MiniGames::GameState::WIN ||
                                  (controller.Path.empty() && !player.Walk && b.ToKey(player.Position()) == end); },
                     static_cast<float>(leg.size()) / player.Speed + 3))
            return false;
        if (game->State() == Orvik::MiniGames::GameState::WIN) return true;
        h.Seconds(0.2f);
    }
    return true;
}

}  // namespace Rovanter::Labyrinth
