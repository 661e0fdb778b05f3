/*
 * Checks that an atomic write leaves either the whole new content or the old file, with no
 * temporary file beside it. Each test works in a TempDir of its own. Read gets the content back
 * from disk, and EntriesIn counts what lies in a folder, so a leftover file shows as a count that
 * is too high.
 */
#include "engine/platform/atomic_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace Engine {
namespace {

using RovanterTest::TempDir;

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int EntriesIn(const std::filesystem::path& folder) {
    int n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

TEST(AtomicFile, ReplacesALongerFileWholeAndLeavesNoTemporaryFile) {
    TempDir dir;
    auto path = dir.Path() / "7" / "usersData.orvik";
    ASSERT_TRUE(WriteFileAtomically(path, std::string(5000, 'o')));  // folder created
    // Three bytes over 5000: writing in place without truncation would leave a tail of o's behind.
    ASSERT_TRUE(WriteFileAtomically(path, "new"));
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(EntriesIn(path.parent_path()), 1);
}

TEST(AtomicFile, AnInterruptedWriteKeepsTheOldFile) {
    TempDir dir;
    auto path = dir.Path() / "downloadTime.orvik";
    ASSERT_TRUE(WriteFileAtomically(path, "old content"));
    {
        // The inner scope makes the destructor run before the checks below, which then see what an
        // uncommitted writer leaves.
        AtomicFileWriter writer(path);
        std::string half = "new con";
        ASSERT_TRUE(writer.Write(std::as_bytes(std::span<const char>(half.data(), half.size()))));
        // destroyed without Commit, as a crash in the middle would leave it
    }
    EXPECT_EQ(Read(path), "old content");
    EXPECT_EQ(EntriesIn(dir.Path()), 1);
}

TEST(AtomicFile, FailureIsReportedAndTheOldFileKept) {
    TempDir dir;
    std::ofstream(dir.Path() / "blocker") << "a file where a folder should be";
    // blocker is a regular file, so no folder can exist under that name and the write has to fail.
    FileWriteResult r = WriteFileAtomically(dir.Path() / "blocker" / "save", "x");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("blocker"), std::string::npos) << r.error;

    // Renaming over a folder fails: the folder stays, no temporary file is left.
    std::filesystem::create_directories(dir.Path() / "taken" / "inner");
    FileWriteResult over = WriteFileAtomically(dir.Path() / "taken", "x");
    EXPECT_FALSE(over);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "taken"));
    // The two entries are blocker and taken.
    EXPECT_EQ(EntriesIn(dir.Path()), 2);
}

}  // namespace
}  // namespace Engine
