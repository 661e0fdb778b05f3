// The player, for its two executables: `rovanter-player` opens SDL windows and the sound card;
// `rovanter-headless` has no window at all, so it links no window, font or sound library and a
// headless start-up, rehearsal or check does not spend its first milliseconds loading them. The
// `rovanter` front picks one per command line (NeedsWindow) and both parse it the same way.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "engine/app/backend.h"

namespace Rovanter::App {

// A window the player draws into, which can also photograph a frame.
class PlayerWindow : public Engine::Backend {
  public:
    // The next Present also writes what the window shows to a PNG file.
    virtual void ScreenshotNextFrame(std::string path) = 0;
    virtual bool ScreenshotTaken() const = 0;
    virtual bool ScreenshotOk() const = 0;
};

// Game time of every frame of a window opened to photograph a view: the picture is taken after
// a given amount of game time, whatever the machine's speed.
inline constexpr float kPhotographFrameSeconds = 1.0f / 60.0f;

// Opens the window (and the sound device) the options ask for, `photograph` to take a screenshot
// (fixed frames of kPhotographFrameSeconds, as fast as the machine goes); none, with the reason
// in *error.
using OpenWindow =
    std::function<std::unique_ptr<PlayerWindow>(Engine::World&, const PlayerOptions&, bool photograph, std::string* error)>;

// Everything the player does, with `open` for its windows.
int RunPlayer(int argc, char** argv, const OpenWindow& open);

}  // namespace Rovanter::App
