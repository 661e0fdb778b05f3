/*
 * Turns a text grid into a Layout in one pass over its lines, collecting each cell that is not a
 * hedge. What only the whole grid can show is checked after the pass: size, start, exit and a gate
 * for each switch. The first failure ends the parse and gives its reason through fail.
 */
#include "minigames/puzzles/labyrinth/labyrinth_layouts.h"

#include <cctype>
#include <set>

namespace Rovanter::Labyrinth {

std::optional<Layout> ParseLayout(std::string_view grid, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Layout> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    Layout out;
    // Both sets hold capital letters, so that a switch 'a' is looked up as gate 'A'. A gate
    // without a switch passes.
    std::set<char> gates, switches;
    int row = 0;
    size_t start = 0;
    while (start < grid.size()) {
        size_t end = grid.find('\n', start);
        if (end == std::string_view::npos) end = grid.size();
        const std::string_view line = grid.substr(start, end - start);
        start = end + 1;
        // Blank lines take no row number, so a grid may begin or end with them.
        if (line.empty()) continue;
        if (out.columns == 0) out.columns = static_cast<int>(line.size());
        if (static_cast<int>(line.size()) != out.columns) return fail("row " + std::to_string(row) + " is not as wide as the first");
        for (int column = 0; column < out.columns; ++column) {
            const char c = line[static_cast<size_t>(column)];
            if (c == '#') continue;
            const Cell cell{column, row, c};
            if (c == 'S') {
                if (out.start) return fail("two starts");
                out.start = cell;
            } else if (c == 'E') {
                if (out.exit) return fail("two exits");
                out.exit = cell;
            } else if (std::isupper(static_cast<unsigned char>(c))) {
                // 'S' and 'E' are caught above and never become gates, so a small 's' or 'e' is
                // refused below as a switch without a gate.
                gates.insert(c);
            } else if (std::islower(static_cast<unsigned char>(c))) {
                switches.insert(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
            } else if (c != '.') {
                return fail(std::string("unknown character '") + c + "'");
            }
            out.cells.push_back(cell);
        }
        ++row;
    }
    out.rows = row;
    if (out.columns > 40 || out.rows > 40) return fail("larger than 40 x 40");
    if (!out.start) return fail("no start");
    if (!out.exit) return fail("no exit");
    for (char s : switches)
        if (!gates.contains(s)) return fail(std::string("switch '") + static_cast<char>(std::tolower(s)) + "' has no gate");
    return out;
}

}  // namespace Rovanter::Labyrinth
