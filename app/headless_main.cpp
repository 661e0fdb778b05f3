// `rovanter-headless`: the player without a window (see player.h). The front starts it for
// every command line that opens none.
#include "app/player.h"

namespace {

using namespace Rovanter::App;

std::unique_ptr<PlayerWindow> NoWindow(Engine::World&, const PlayerOptions&, bool, std::string* error) {
    if (error) *error = "rovanter-headless opens no window; start it through rovanter";
    return nullptr;
}

int Run(int argc, char** argv) { return RunPlayer(argc, argv, NoWindow); }

}  // namespace

int main(int argc, char** argv) { return RunGuarded(Run, argc, argv); }
