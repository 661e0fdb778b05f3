#include "app/inspect.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "engine/serialization/nrbf_json.h"
#include "engine/serialization/nrbf_reader.h"

namespace Rovanter::App {

CLI::App* AddInspect(CLI::App& app, std::string& file) {
    CLI::App* inspect = app.add_subcommand("inspect", "Print an MS-NRBF file (save or cache file) as JSON");
    inspect->add_option("FILE", file, "The file to print")->required();
    return inspect;
}

int RunInspect(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "inspect: cannot open " << file << "\n";
        return 1;
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Engine::Nrbf::ReadResult read = Engine::Nrbf::ReadDocument(bytes);
    if (!read.document) {
        std::cerr << file << ": " << read.error << "\n";
        return 1;
    }
    std::cout << Engine::Nrbf::ToJson(*read.document);
    return 0;
}

}  // namespace Rovanter::App
