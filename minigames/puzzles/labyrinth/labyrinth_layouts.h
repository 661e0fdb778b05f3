// The labyrinths, drawn as text grids: '#' a hedge, '.' floor, 'S' the start, 'E' the exit, a
// capital letter a closed gate, the same letter in small case the floor switch that works it.
// A new layout is one more grid here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Rovanter::Labyrinth {

inline constexpr std::string_view kBoxwoodGarden =
    "#########\n"
    "#S....#.#\n"
    "#.###.#.#\n"
    "#.#a..#.#\n"
    "#.#####.#\n"
    "#...#...#\n"
    "###.#.###\n"
    "#...A...#\n"
    "#.#####.#\n"
    "#.###..E#\n"
    "#########\n";

struct Cell {
    int column = 0, row = 0;  // row 0 at the top
    char what = '#';
};

struct Layout {
    int columns = 0, rows = 0;
    std::vector<Cell> cells;  // every cell that is not a hedge
    std::optional<Cell> start, exit;
};

// The cells of a grid; none with a reason when it has no start, no exit, ragged rows, an unknown
// character, a switch without its gate or is larger than 40 x 40.
std::optional<Layout> ParseLayout(std::string_view grid, std::string* error = nullptr);

}  // namespace Rovanter::Labyrinth
