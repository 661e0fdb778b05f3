// The loopback platform of the start-up benchmarks: a scenario of `count` files (sizes spread
// evenly on a log scale between 20 KB and 2 MB, random bytes, in scenes of 30 assets) written
// under a folder, and a server for that folder that keeps every connection open and sends with
// TCP_NODELAY, so that neither reconnections nor delayed small writes of the server enter a
// figure. The files are not pictures: a start launches the first scene (a Memory game), which
// refuses its cards at once ("no picture to deal"), and the flow passes it and finishes the
// scenario before Running is reported. A start therefore times the cache, the date check and
// a scene launch, but no picture decoding, and each start writes the stage map twice (entered,
// then finished).
#pragma once

#include <httplib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace Bench {

inline void WriteFile(const std::filesystem::path& path, const std::string& body) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << body;
}

// The scenario `id` under `root` as the platform serves it; returns the files' URL paths.
inline std::vector<std::string> MakeScenario(const std::filesystem::path& root, int id, int count, std::mt19937& random) {
    std::uniform_real_distribution<double> logSize(std::log(20e3), std::log(2e6));
    std::vector<std::string> paths;
    std::string scenes;
    for (int i = 0; i < count; ++i) {
        std::string path = "/files/" + std::to_string(id) + "/f" + std::to_string(i) + ".bin";
        std::string body(static_cast<std::size_t>(std::exp(logSize(random))), '\0');
        for (auto& c : body) c = static_cast<char>(random());
        WriteFile(root / path.substr(1), body);
        paths.push_back(path);
        if (i % 30 == 0)
            scenes += std::string(i ? "]}," : "") + R"({"key":"scene)" + std::to_string(i / 30) +
                      R"(","type":"Memory","name":"S","order":)" + std::to_string(i / 30 + 1) +
                      R"(,"assets":[)";
        else
            scenes += ",";
        scenes += R"({"key":"a)" + std::to_string(i) + R"(","type":"Image","value":")" + path + "\"}";
    }
    scenes += "]}";
    const std::string sid = std::to_string(id);
    WriteFile(root / ("api/scenario/" + sid),
              R"({"id":")" + sid + R"(","name":"Bench","stages":[{"name":"One","order":1,"scenes":[)" +
                  scenes + "]}]}");
    WriteFile(root / ("api/common-assets/" + sid), "[]");
    WriteFile(root / ("api/loots/" + sid), "[]");
    WriteFile(root / ("api/date/scenario/" + sid), "1");
    return paths;
}

// Binds `server` to a free port of 127.0.0.1 serving `folder`; returns its base URL. The caller
// runs listen_after_bind() on a thread (or in a process) of its own.
inline std::string ServeFolder(httplib::Server& server, const std::filesystem::path& folder) {
    server.set_keep_alive_max_count(1000000);
    server.set_keep_alive_timeout(60);
    server.set_tcp_nodelay(true);
    server.set_mount_point("/", folder.string());
    const int port = server.bind_to_any_port("127.0.0.1");
    return "http://127.0.0.1:" + std::to_string(port);
}

}  // namespace Bench
