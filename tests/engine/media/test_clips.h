// Video clips made at test time by the ffmpeg tool: a solid colour (so a test can check the
// decoded pixels), an exact number of frames, optionally a sine tone as sound.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace Engine::Testing {

// Runs a program with its arguments, no shell; true when it exits with 0.
inline bool RunTool(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0x1 /*O_WRONLY*/, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0x1, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct ClipRecipe {
    std::string colour = "red";
    int width = 64, height = 48, fps = 10, frames = 12;
    bool sound = false;
    std::string codec = "mpeg4";
};

inline bool MakeClip(const std::filesystem::path& out, const ClipRecipe& c) {
    std::vector<std::string> args = {"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                                     "color=c=" + c.colour + ":size=" + std::to_string(c.width) + "x" + std::to_string(c.height) +
                                         ":rate=" + std::to_string(c.fps)};
    if (c.sound) {
        args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=22050"});
    }
    args.insert(args.end(), {"-frames:v", std::to_string(c.frames), "-c:v", c.codec, "-pix_fmt", "yuv420p"});
    if (c.sound) args.insert(args.end(), {"-c:a", "aac", "-t", std::to_string(static_cast<double>(c.frames) / c.fps)});
    args.push_back(out.string());
    return RunTool(args);
}

}  // namespace Engine::Testing
