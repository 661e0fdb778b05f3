// The player executable: the window on the bundled demo, headless start-up, rehearsal and tools.
#include <CLI/CLI.hpp>

#include "engine/core/log.h"

int main(int argc, char** argv) {
    CLI::App app{"Rovanter: plays location-based adventure scenarios"};
    bool headless = false;
    app.add_flag("--headless", headless, "Run without a window");
    CLI11_PARSE(app, argc, argv);
    Engine::Log::Info("Rovanter player");
    return 0;
}
