/*
 * Turns a text grid into blocks on cells, checks that the blocks lie apart on the board, and
 * searches for the shortest series of slides that brings one out through the exit. A block slides
 * along a single axis, so the search describes a position by one number per block, its column or
 * its row, and leaves the layout itself untouched. Those numbers are expanded into a cell map,
 * which both the exit test and the slides read. The search runs the overlap check first, because
 * its later steps rely on blocks that start apart and inside the board.
 */
#include "minigames/puzzles/brain_teaser/brain_teaser_layouts.h"

#include <cctype>
#include <deque>
#include <map>
#include <unordered_map>

namespace Rovanter::BrainTeaser {
namespace {

// Empty lines are dropped, so a trailing newline or a blank line between rows adds no row. The
// views point into `grid`, which must outlive them.
std::vector<std::string_view> Lines(std::string_view grid) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < grid.size()) {
        size_t end = grid.find('\n', start);
        if (end == std::string_view::npos) end = grid.size();
        if (end > start) lines.push_back(grid.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Which block covers each cell, -1 for none; false when two blocks share a cell or one is off
// the board.
bool Occupancy(const Layout& layout, const std::vector<int>& at, std::vector<int>& cells) {
    // Cells are stored row by row: column c of row r is at r * columns + c.
    cells.assign(static_cast<size_t>(layout.columns * layout.rows), -1);
    for (size_t i = 0; i < layout.blocks.size(); ++i) {
        const Block& b = layout.blocks[i];
        // `at[i]` replaces the coordinate the block slides along; the other comes from the layout,
        // since it cannot change.
        const int column = b.Horizontal() ? at[i] : b.column, row = b.Horizontal() ? b.row : at[i];
        // Must come before the loops below, which index `cells` unchecked. A false return leaves
        // the map partly filled.
        if (column < 0 || row < 0 || column + b.width > layout.columns || row + b.height > layout.rows) return false;
        for (int r = row; r < row + b.height; ++r)
            for (int c = column; c < column + b.width; ++c) {
                int& cell = cells[static_cast<size_t>(r * layout.columns + c)];
                if (cell != -1) return false;
                cell = static_cast<int>(i);
            }
    }
    return true;
}

// Whether block i, at `at[i]`, may slide out through the exit with nothing in its way.
bool CanLeave(const Layout& layout, const std::vector<int>& at, const std::vector<int>& cells, size_t i) {
    const Block& b = layout.blocks[i];
    // The caller must have made sure that there is an exit.
    const Exit& exit = *layout.exit;
    const bool sideways = exit.side == Side::Left || exit.side == Side::Right;
    if (sideways != b.Horizontal()) return false;
    if (sideways) {
        // The gap is one cell wide, so a thicker block cannot pass even when it covers the exit's
        // row.
        if (b.height != 1 || b.row != exit.index) return false;
        // The cells between the block and the frame, `to` excluded. In kCellar the X block starts
        // at column 0 with width 2 and the exit is on the right of 6 columns, so columns 2 to 5
        // are tested and the B block in column 2 stops it.
        const int from = exit.side == Side::Right ? at[i] + b.width : 0, to = exit.side == Side::Right ? layout.columns : at[i];
        for (int c = from; c < to; ++c)
            if (cells[static_cast<size_t>(b.row * layout.columns + c)] != -1) return false;
        return true;
    }
    if (b.width != 1 || b.column != exit.index) return false;
    const int from = exit.side == Side::Bottom ? at[i] + b.height : 0, to = exit.side == Side::Bottom ? layout.rows : at[i];
    for (int r = from; r < to; ++r)
        if (cells[static_cast<size_t>(r * layout.columns + b.column)] != -1) return false;
    return true;
}

// One char per block, in block order, so keys have equal length and differ when positions do, as
// long as a position fits a char. Parsed boards stay within 0 to 11.
std::string Key(const std::vector<int>& at) { return std::string(at.begin(), at.end()); }

}  // namespace

std::optional<Layout> ParseLayout(std::string_view grid, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Layout> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const std::vector<std::string_view> lines = Lines(grid);
    if (lines.size() < 3) return fail("fewer than three lines: no board inside the frame");
    const int width = static_cast<int>(lines[0].size()), height = static_cast<int>(lines.size());
    if (width < 3) return fail("narrower than three characters: no board inside the frame");
    Layout out;
    out.columns = width - 2;
    out.rows = height - 2;
    // The limit is also written out in the message, so a change to kLargestBoard needs both.
    if (out.columns > kLargestBoard || out.rows > kLargestBoard) return fail("larger than 12 x 12");
    struct Extent {
        // The starting values lie beyond every real coordinate, so the first cell of a letter sets
        // all four edges.
        int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, cells = 0;
    };
    // The map's sorted order fixes the order and numbering of the blocks, wherever the letters
    // stand in the grid.
    std::map<char, Extent> letters;
    for (int y = 0; y < height; ++y) {
        const std::string_view line = lines[static_cast<size_t>(y)];
        // Rows are indexed with the first line's width below, so this check has to come first.
        if (static_cast<int>(line.size()) != width) return fail("line " + std::to_string(y + 1) + " is not as wide as the first");
        for (int x = 0; x < width; ++x) {
            const char c = line[static_cast<size_t>(x)];
            const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            if (frame) {
                if (c == '#') continue;
                if (c != 'E') return fail(std::string("'") + c + "' in the frame");
                const bool corner = (x == 0 || x == width - 1) && (y == 0 || y == height - 1);
                if (corner) return fail("the exit is in a corner of the frame");
                if (out.exit) return fail("two exits");
                // Subtracting 1 turns a grid coordinate into a board one, as the frame takes up
                // the first row and column.
                if (x == 0) out.exit = Exit{Side::Left, y - 1};
                else if (x == width - 1) out.exit = Exit{Side::Right, y - 1};
                else if (y == 0) out.exit = Exit{Side::Top, x - 1};
                else out.exit = Exit{Side::Bottom, x - 1};
                continue;
            }
            if (c == '.') continue;
            // The cast matters because isalpha is undefined for negative values. E is reserved for
            // the exit.
            if (!std::isalpha(static_cast<unsigned char>(c)) || c == 'E')
                return fail(std::string("'") + c + "' on the board");
            Extent& e = letters[c];
            e.left = std::min(e.left, x - 1);
            e.right = std::max(e.right, x - 1);
            e.top = std::min(e.top, y - 1);
            e.bottom = std::max(e.bottom, y - 1);
            ++e.cells;
        }
    }
    int numbered = 0;
    for (const auto& [letter, e] : letters) {
        Block b;
        b.column = e.left;
        b.row = e.top;
        b.width = e.right - e.left + 1;
        b.height = e.bottom - e.top + 1;
        // A filled rectangle has as many cells as its bounding box. An L of three cells has a 2 x
        // 2 box, and 4 differs from 3.
        if (b.width * b.height != e.cells) return fail(std::string("the cells of '") + letter + "' are not one rectangle");
        b.target = letter == 'X';
        // The target uses up no number. ItemsOf cuts off the leading '#' and the trailing
        // "-anchor", so the key must keep this shape.
        b.key = b.target ? "#item-target-anchor" : "#item-" + std::to_string(numbered++) + "-anchor";
        out.blocks.push_back(std::move(b));
    }
    return out;
}

// Reads the blocks' own column and row, and also rejects sizes below 1. Keeping the block's index
// in each cell lets the message name both blocks of an overlap.
std::optional<std::string> Conflict(const Layout& layout) {
    std::vector<int> cells(static_cast<size_t>(layout.columns * layout.rows), -1);
    for (size_t i = 0; i < layout.blocks.size(); ++i) {
        const Block& b = layout.blocks[i];
        if (b.width < 1 || b.height < 1 || b.column < 0 || b.row < 0 || b.column + b.width > layout.columns ||
            b.row + b.height > layout.rows)
            return "block \"" + b.key + "\" lies off the board";
        for (int r = b.row; r < b.row + b.height; ++r)
            for (int c = b.column; c < b.column + b.width; ++c) {
                int& cell = cells[static_cast<size_t>(r * layout.columns + c)];
                if (cell != -1)
                    return "blocks \"" + layout.blocks[static_cast<size_t>(cell)].key + "\" and \"" + b.key +
                           "\" overlap at column " + std::to_string(c + 1) + ", row " + std::to_string(r + 1);
                cell = static_cast<int>(i);
            }
    }
    return std::nullopt;
}

Plan PlanMoves(const Layout& layout, std::size_t maxStates) {
    Plan plan;
    // Returns with `found` and `exhausted` both false, the same result as a search that finds no
    // way out.
    if (!layout.exit || Conflict(layout)) return plan;
    std::vector<int> start;
    for (const Block& b : layout.blocks) start.push_back(b.Horizontal() ? b.column : b.row);
    struct Came {
        std::string from;
        Move move;
    };
    // Maps a position to the one it was first reached from and the slide between them; it also
    // marks positions as visited.
    std::unordered_map<std::string, Came> seen;
    seen.emplace(Key(start), Came{});
    std::deque<std::vector<int>> queue{start};
    std::vector<int> cells;
    const std::string startKey = Key(start);
    // Follows the stored predecessors from `at` back to the start, then reverses them. The start's
    // own empty entry is not read, because the loop ends at its key.
    auto unwind = [&](const std::vector<int>& at, Move last) {
        std::vector<Move> reversed{last};
        for (std::string key = Key(at); key != startKey;) {
            const Came& came = seen.at(key);
            reversed.push_back(came.move);
            key = came.from;
        }
        plan.moves.assign(reversed.rbegin(), reversed.rend());
        plan.found = true;
    };
    while (!queue.empty()) {
        std::vector<int> at = std::move(queue.front());
        queue.pop_front();
        // The result can be ignored: the start passed Conflict, and slides enter empty cells
        // inside the board only.
        Occupancy(layout, at, cells);
        // Positions leave the queue in order of slides made, so the first one that lets a block
        // out gives the fewest moves.
        for (size_t i = 0; i < layout.blocks.size(); ++i)
            if (CanLeave(layout, at, cells, i)) {
                unwind(at, Move{static_cast<int>(i), at[i], true});
                return plan;
            }
        for (size_t i = 0; i < layout.blocks.size(); ++i) {
            const Block& b = layout.blocks[i];
            const int span = b.Horizontal() ? b.width : b.height, limit = b.Horizontal() ? layout.columns : layout.rows;
            for (int step : {-1, 1}) {
                // Each distance is a move of its own, and the first blocked cell ends that
                // direction. In kCellar the K block, at column 2 with width 2, can go left to 1,
                // but D stops it at 0; to the right, F in column 4 stops it at once.
                for (int to = at[i] + step; to >= 0 && to + span <= limit; to += step) {
                    // The cell the block's leading edge enters must be empty.
                    const int lead = step < 0 ? to : to + span - 1;
                    bool clear = true;
                    // A block may be several cells thick across its direction, so its whole
                    // leading edge is tested.
                    for (int k = 0; k < (b.Horizontal() ? b.height : b.width) && clear; ++k) {
                        const int c = b.Horizontal() ? lead : b.column + k, r = b.Horizontal() ? b.row + k : lead;
                        clear = cells[static_cast<size_t>(r * layout.columns + c)] == -1;
                    }
                    if (!clear) break;
                    std::vector<int> next = at;
                    next[i] = to;
                    std::string key = Key(next);
                    // Goes on instead of stopping, since a position farther along may still be
                    // new.
                    if (seen.contains(key)) continue;
                    if (seen.size() >= maxStates) {
                        plan.exhausted = true;
                        return plan;
                    }
                    // The first arrival is kept; breadth-first order means no later one is
                    // shorter.
                    seen.emplace(std::move(key), Came{Key(at), Move{static_cast<int>(i), to, false}});
                    queue.push_back(std::move(next));
                }
            }
        }
    }
    // The queue ran empty below the limit, so no reachable position lets a block out.
    return plan;
}

}  // namespace Rovanter::BrainTeaser
