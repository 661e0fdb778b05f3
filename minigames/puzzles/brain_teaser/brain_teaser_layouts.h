// The boards of the brain teaser as text grids, and what reads them: the blocks on their cells,
// the exit in the frame, and a planner that searches the block positions for a way out.
//
// A grid: '#' the frame around the board, one 'E' in the frame the exit, '.' an empty cell, a
// letter a block (the cells of one letter form its rectangle), 'X' the block to get out. A new
// board is one more grid here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Rovanter::BrainTeaser {

// The wine merchant's cellar: barrels and crates between the cart and the door.
inline constexpr std::string_view kCellar =
    "########\n"
    "#AAB..C#\n"
    "#..B..C#\n"
    "#XXB..CE\n"
    "#D.KKFF#\n"
    "#D...G.#\n"
    "#HHH.G.#\n"
    "########\n";

// A block on the board, in cells: column 0 on the left, row 0 at the top.
struct Block {
    std::string key;  // as a scene record names it ("#item-3-anchor", "#item-target-anchor")
    int column = 0, row = 0, width = 1, height = 1;
    bool target = false;
    // Wider than tall slides sideways; any other block up and down.
    bool Horizontal() const { return height < width; }
};

enum class Side { Left, Right, Top, Bottom };

// The gap in the frame: a row for the left and right sides, a column for the top and bottom.
struct Exit {
    Side side = Side::Right;
    int index = 0;
};

struct Layout {
    int columns = 0, rows = 0;
    std::vector<Block> blocks;
    std::optional<Exit> exit;
};

inline constexpr int kLargestBoard = 12;

// The board of a grid; none with a reason when the frame is broken, a letter is not one
// rectangle, there are two exits or an exit in a corner, or the board is larger than 12 x 12.
// A grid without an exit reads: the game refuses a board that has none.
std::optional<Layout> ParseLayout(std::string_view grid, std::string* error = nullptr);

// The first fault that makes a board unplayable: a block off the board or two blocks on one
// cell, in words; none when the blocks lie apart on the board.
std::optional<std::string> Conflict(const Layout& layout);

// One move of a plan: `block` slides to column (sideways) or row `to`, or, when `leaves`, slides
// out through the exit.
struct Move {
    int block = 0;
    int to = 0;
    bool leaves = false;
    bool operator==(const Move&) const = default;
};

struct Plan {
    std::vector<Move> moves;  // the last one leaves
    bool found = false;
    bool exhausted = false;  // gave up after `maxStates` positions: no answer either way
};

// The fewest moves (a slide of one block by any number of cells counts as one) until a block
// leaves through the exit, by a breadth-first search over the blocks' positions.
Plan PlanMoves(const Layout& layout, std::size_t maxStates = 200000);

}  // namespace Rovanter::BrainTeaser
