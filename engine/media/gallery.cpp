/*
 * Saves pictures into album folders and hands saved files to another program. A save cleans the
 * names, encodes the picture, writes it to a temporary file and then links that to a free final
 * name, reporting failure as text in the result instead of throwing it away. Sharing starts a
 * program and does not wait for it, while the logged variant just counts and logs.
 * MediaServices::Of gives a world the desktop gallery and share sheet wherever none is set.
 */
#include "engine/media/gallery.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <thread>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/core/log.h"
#include "engine/platform/folders.h"

// Handed to posix_spawnp so that the started program gets this process's environment.
extern char** environ;

namespace Engine {
namespace {

// Counted in bytes, not letters. With a space, a 19-character time stamp, "-999" and ".jpg", the
// longest name is 148 bytes, below the usual limit of 255.
constexpr int kMaxNameBytes = 120;
constexpr int kJpegQuality = 92;

std::vector<std::uint8_t> EncodeJPEG(const Texture& picture) {
    std::vector<std::uint8_t> out;
    // JPEG has no alpha: the picture is flattened onto black as it would show on screen.
    std::vector<std::uint8_t> rgb(static_cast<size_t>(picture.Width()) * static_cast<size_t>(picture.Height()) * 3);
    const auto px = picture.Pixels();
    // Multiplying by alpha blends onto black: a value of 200 at alpha 128 becomes 200 * 128 / 255
    // = 100.
    for (size_t i = 0, j = 0; i + 3 < px.size(); i += 4, j += 3)
        for (int c = 0; c < 3; ++c) rgb[j + static_cast<size_t>(c)] = static_cast<std::uint8_t>(px[i + static_cast<size_t>(c)] * px[i + 3] / 255);
    // The encoder delivers its output in pieces, so the callback appends. If it delivers nothing,
    // the empty vector makes Save() report an encoding error.
    stbi_write_jpg_to_func([](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        }, &out, picture.Width(), picture.Height(), 3, rgb.data(), kJpegQuality);
    return out;
}

}  // namespace

// Turns free text into a single path component: slashes become '_' and leading dots go, so "../a"
// ends as "_a" and can neither leave the folder nor be hidden. The fallback is returned as given,
// without this cleaning, so callers must pass a usable name.
std::string SafeFileName(std::string_view name, std::string_view fallback) {
    std::string out;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are parts of UTF-8 letters and are kept, so accented and non-Latin
        // names survive.
        const bool plain = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || c == '-' || c == '_' ||
                           c == '.' || c == ' ' || u >= 0x80;
        out += plain ? c : '_';
    }
    while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(out.begin());
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
    if (out.size() > kMaxNameBytes) {
        out.resize(kMaxNameBytes);
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();  // no cut letter
        // Once the trailing bytes are gone, the lead byte of that letter would stand alone and
        // make the name invalid UTF-8, so it goes too.
        if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
    }
    return out.empty() ? std::string(fallback) : out;
}

std::string LocalDateTimeStamp(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // localtime_r fills our own struct, where localtime would use a static one shared between
    // threads.
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}

DesktopGallery::DesktopGallery(std::filesystem::path picturesFolder)
    : folder_(picturesFolder.empty() ? XdgPicturesDir() : std::move(picturesFolder)) {}

SavedPicture DesktopGallery::Save(const Texture& picture, std::string_view album, std::string_view imageName,
                                  PictureFormat format) {
    SavedPicture saved;
    if (picture.Width() <= 0 || picture.Height() <= 0) {
        saved.error = "there is no picture to save";
        return saved;
    }
    const std::filesystem::path dir = folder_ / SafeFileName(album, "Rovanter");
    std::error_code ec;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        saved.error = "cannot make the folder " + dir.string() + ": " + ec.message();
        return saved;
    }
    const std::vector<std::uint8_t> bytes = format == PictureFormat::Png ? picture.EncodeToPNG() : EncodeJPEG(picture);
    if (bytes.empty()) {
        saved.error = "cannot encode the picture";
        return saved;
    }
    // Written in full under a temporary name, then linked to a free final name: link() never
    // replaces a file, so two saves in the same second (or two players) never overwrite one.
    const std::filesystem::path temp = dir / (".saving-" + std::to_string(::getpid()) + "-" + std::to_string(picture.Id()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a full disk shows in the stream state before the
        // check. The surrounding block then closes the file before it is linked.
        out.flush();
        if (!out) {
            std::filesystem::remove(temp, ec);
            saved.error = "cannot write into " + dir.string();
            return saved;
        }
    }
    const std::string base = SafeFileName(imageName, "Photo") + " " + LocalDateTimeStamp(now());
    const char* extension = format == PictureFormat::Png ? ".png" : ".jpg";
    // The first try has no number, then "-2" up to "-999" follow. Only a name already taken leads
    // to another try; other errors would repeat, so they end the loop.
    for (int n = 1; n < 1000 && !saved.ok; ++n) {
        const std::filesystem::path target = dir / (base + (n == 1 ? std::string() : "-" + std::to_string(n)) + extension);
        if (::link(temp.c_str(), target.c_str()) == 0) {
            saved.ok = true;
            saved.path = target;
        } else if (errno != EEXIST) {
            saved.error = "cannot save " + target.string() + ": " + std::strerror(errno);
            break;
        }
    }
    // After a successful link the file has two names, and removing this one leaves the saved
    // picture in place. After a failure it clears the leftover.
    std::filesystem::remove(temp, ec);
    if (!saved.ok && saved.error.empty()) saved.error = "no free file name for " + base + " in " + dir.string();
    return saved;
}

// True means the program was started, not that it managed to share the file.
bool DesktopShareSheet::Share(const ShareRequest& request) {
    std::error_code ec;
    // An absolute path starts with a slash, so the program cannot mistake a file name beginning
    // with '-' for an option.
    const std::filesystem::path file = std::filesystem::absolute(request.file, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        Log::Warning("[ShareSheet] nothing to share at " + request.file.string());
        return false;
    }
    // argv needs writable char pointers, so these copies must stay alive until the spawn call
    // returns.
    std::string program = program_, path = file.string();
    std::vector<char*> argv{program.data(), path.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns its error code directly, without relying on errno.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        Log::Warning("[ShareSheet] cannot start " + program_);
        return false;
    }
    // An ended child stays a zombie until someone waits for it. The program may run for long, so a
    // detached thread does the waiting; it captures just the pid, by value, and can outlive this
    // object.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    Log::Info("[ShareSheet] " + path + " handed to " + program_);
    return true;
}

bool LoggedShareSheet::Share(const ShareRequest& request) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(request.file, ec)) return false;
    ++shared;
    Log::Info("[ShareSheet] would share " + request.file.string());
    return true;
}

MediaServices& MediaServices::Of(World& world) {
    MediaServices* s = world.GetSystem<MediaServices>();
    if (!s) s = &world.AddSystem<MediaServices>();
    // Filled in separately and only when empty, so a gallery or share sheet the app has set is
    // kept, and one reset to null is replaced on the next call.
    if (!s->gallery) s->gallery = std::make_shared<DesktopGallery>();
    if (!s->shareSheet) s->shareSheet = std::make_shared<DesktopShareSheet>();
    return *s;
}

}  // namespace Engine
