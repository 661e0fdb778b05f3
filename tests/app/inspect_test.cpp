// `rovanter inspect FILE`: JSON on stdout for a stream, the reader's error and 1 for a stream
// that does not read, 2 for a file refused before reading.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/inspect.h"
#include "content/scenario.h"

namespace {

std::filesystem::path TempFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(Inspect, PrintsAStreamAsJson) {
    Rovanter::Scenario s;
    s.name = "Tour";
    s.stages.resize(1);
    auto path = TempFile("rovanter-inspect-ok.orvik", Engine::Nrbf::Serialize(s));
    testing::internal::CaptureStdout();
    int code = Rovanter::App::RunInspect(path.string());
    std::string out = testing::internal::GetCapturedStdout();
    std::filesystem::remove(path);
    EXPECT_EQ(code, 0);
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    ASSERT_EQ(parser.parse(out).get(root), simdjson::SUCCESS) << out;
    EXPECT_EQ(std::string_view(root["root"]["$class"]), "Rovanter.Scenario");
    EXPECT_EQ(std::string_view(root["root"]["name"]), "Tour");
}

TEST(Inspect, BadInputGivesTheReadersErrorAndExitCodeOne) {
    auto bytes = Engine::Nrbf::Serialize(Rovanter::Scenario{});
    bytes.resize(bytes.size() / 2);
    auto path = TempFile("rovanter-inspect-bad.orvik", bytes);
    testing::internal::CaptureStderr();
    int code = Rovanter::App::RunInspect(path.string());
    std::string err = testing::internal::GetCapturedStderr();
    std::filesystem::remove(path);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find(": offset "), std::string::npos) << err;
    EXPECT_NE(err.find("input ends inside"), std::string::npos) << err;

}

// Refused before anything is read: exit 2 and what is wrong with the file. (The executable's
// own table, with folders and devices, is in command_line_test.cpp.)
TEST(Inspect, FilesThatCannotBeStreamsAreRefusedBeforeReading) {
    auto stream = Engine::Nrbf::Serialize(Rovanter::Scenario{});
    auto ok = TempFile("rovanter-inspect-cap.orvik", stream);
    auto header = stream;
    header[9] = 2;  // version 2.0
    auto version = TempFile("rovanter-inspect-version.orvik", header);
    struct Case {
        const char* name;
        std::string file;
        std::uint64_t maxBytes;
        const char* message;
    };
    const Case cases[] = {
        {"missing", "/nonexistent/file", Rovanter::App::kInspectMaxBytes, "cannot open (No such file or directory)"},
        {"over the cap", ok.string(), 16, "bytes, more than the 16 bytes inspect reads"},
        {"another version", version.string(), Rovanter::App::kInspectMaxBytes, "is not an MS-NRBF stream"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Rovanter::App::RunInspect(c.file, c.maxBytes), 2) << c.name;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
    }
    std::filesystem::remove(ok);
    std::filesystem::remove(version);
}

// A save file whose strings were damaged (a value, a class name, a member name): the records
// refuse it, and inspect still prints it as JSON that a strict parser accepts, the damaged bytes
// shown as U+FFFD.
TEST(Inspect, DamagedTextStillPrintsValidJson) {
    Rovanter::Scenario s;
    s.name = "Balade \xC3\xA0 V\xC3\xA9lo";
    s.stages.resize(1);
    s.stages[0].name = "Quai";
    auto bytes = Engine::Nrbf::Serialize(s);
    auto damage = [&bytes](std::string_view text, size_t at, std::string_view with) {
        auto found = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
        ASSERT_NE(found, bytes.end()) << text;
        std::copy(with.begin(), with.end(), found + static_cast<long>(at));
    };
    damage("Balade", 7, "\xC3\x28");      // an accent whose second byte is not a continuation
    damage("Quai", 1, "\xFF");             // a byte that is never UTF-8
    damage("Rovanter.Stage", 3, "\xC0\xAE");  // an overlong form inside a class name
    damage("isMapBased", 0, "\xED\xA0\x80"); // a surrogate inside a member name

    auto records = Engine::Nrbf::Deserialize<Rovanter::Scenario>(bytes);
    EXPECT_FALSE(records.value);
    EXPECT_NE(records.error.find("not valid UTF-8"), std::string::npos) << records.error;

    auto path = TempFile("rovanter-inspect-damaged.orvik", bytes);
    testing::internal::CaptureStdout();
    int code = Rovanter::App::RunInspect(path.string());
    std::string out = testing::internal::GetCapturedStdout();
    std::filesystem::remove(path);
    EXPECT_EQ(code, 0);
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    ASSERT_EQ(parser.parse(out).get(root), simdjson::SUCCESS) << "not valid JSON (or not UTF-8): " << out;
    EXPECT_EQ(std::string_view(root["root"]["name"]), "Balade \xEF\xBF\xBD( V\xC3\xA9lo");
}

}  // namespace
