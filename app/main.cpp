// The player executable: the window on the bundled demo, headless start-up, rehearsal and tools.
#include <CLI/CLI.hpp>

#include "app/inspect.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
    CLI::App app{"Rovanter: plays location-based adventure scenarios"};
    bool headless = false;
    app.add_flag("--headless", headless, "Run without a window");
    std::string inspectFile;
    CLI::App* inspect = Rovanter::App::AddInspect(app, inspectFile);
    CLI11_PARSE(app, argc, argv);
    if (*inspect) return Rovanter::App::RunInspect(inspectFile);
    Engine::Log::Info("Rovanter player");
    return 0;
}
