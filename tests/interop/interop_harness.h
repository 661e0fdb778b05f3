// The reference peer of the interop tests: fixture/ compiled with Mono's mcs once per test run
// into a temporary folder, where it writes its files; Dump prints any file as the formatter
// deserializes it, so two files can be compared by the objects they hold.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/serialization/nrbf_record.h"
#include "tests/engine/serialization/read_both_ways.h"

namespace InteropTest {

namespace fs = std::filesystem;
using namespace Engine::Nrbf;
struct CommandResult {
    int status;
    std::string output;
};

inline CommandResult RunCommand(const std::string& command) {
    CommandResult result{-1, {}};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
    result.status = pclose(pipe);
    return result;
}

inline std::vector<uint8_t> Load(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void Store(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class Interop : public ::testing::Test {
protected:
    // Built once for every suite of the run; the folder goes at exit.
    static void SetUpTestSuite() {
        if (built_) return;
        built_ = true;
        if (RunCommand("command -v mcs && command -v mono").status != 0) {
            skipReason_ = "mcs or mono is not installed (scripts/bootstrap installs them)";
            return;
        }
        char pattern[] = "/tmp/rovanter-interop-XXXXXX";
        dir_ = mkdtemp(pattern);
        std::atexit([] {
            if (!std::getenv("ROVANTER_KEEP_INTEROP")) fs::remove_all(dir_);
        });
        const char* source = std::getenv("ROVANTER_SOURCE_DIR");
        fs::path fixture = fs::path(source ? source : ".") / "tests/interop/fixture";
        std::string d = dir_.string(), f = fixture.string();
        std::string build = "cd '" + d + "' && mcs -nologo -target:library -out:Assembly-CSharp.dll '" + f + "/Records.cs'" +
                            " && mcs -nologo -out:peer.exe -r:Assembly-CSharp.dll '" + f + "/Peer.cs'" +
                            " && mono peer.exe write .";
        CommandResult built = RunCommand(build);
        if (built.status != 0) buildError_ = built.output;
    }


    void SetUp() override {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        ASSERT_TRUE(buildError_.empty()) << buildError_;
    }

    // Records are built in one pass from the formatter's bytes, as through the generic graph.
    template <class T>
    static T ReadMono(const std::string& name) {
        std::vector<uint8_t> bytes = Load(dir_ / name);
        if constexpr (detail::Direct<Codec<T>>::Objects) EXPECT_TRUE(ReadBothWays::Agree<T>(bytes, true)) << name;
        else EXPECT_TRUE(ReadBothWays::Agree<T>(bytes, false)) << name;
        auto read = Deserialize<T>(bytes);
        EXPECT_TRUE(read.value) << name << ": " << read.error;
        return read.value.value_or(T{});
    }

    static std::string Dump(const std::string& name) {
        CommandResult dumped = RunCommand("cd '" + dir_.string() + "' && mono peer.exe dump '" + name + "'");
        EXPECT_EQ(dumped.status, 0) << dumped.output;
        return dumped.output;
    }

    // We write `value`; the formatter must deserialize it to what it prints for its own file.
    template <class T>
    static void ExpectMonoReadsOurs(const T& value, const std::string& monoFile) {
        std::string ours = "ours-" + monoFile;
        Store(dir_ / ours, Serialize(value));
        std::string expected = Dump(monoFile);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(Dump(ours), expected);
    }

    static inline bool built_ = false;
    static inline fs::path dir_;
    static inline std::string skipReason_;
    static inline std::string buildError_;
};

}  // namespace InteropTest
