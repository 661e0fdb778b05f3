/*
 * Saves pictures into album folders and hands a file to an external program, using real files in a
 * temporary directory. Album and picture names are reduced to plain file names before they become
 * part of a path. Saved files are read back through DecodeImage, so the stored pixels are checked
 * as well as the returned path. Failures come back as values: a cleared ok flag, or false from
 * Share.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/media/gallery.h"
#include "engine/render/texture.h"
#include "tests/support/temp_dir.h"

namespace Engine::Testing {
namespace {

using namespace std::chrono_literals;

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Gallery, NamesFromContentStayPlainFileNames) {
    // Slashes and control characters become underscores, then leading dots and outer spaces are
    // dropped, and a name with nothing left takes the fallback. "../../etc/passwd" turns into
    // ".._.._etc_passwd" and then loses its first two dots.
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Photo_1234", "Photo_1234"},
        {"../../etc/passwd", "_.._etc_passwd"},
        {"/abs/path", "_abs_path"},
        {"..", "Photo"},
        {"", "Photo"},
        {"a\nb\tc", "a_b_c"},
        {"Été à Orvik", "Été à Orvik"},
        {" .hidden ", "hidden"},
    };
    for (const Case& c : cases) EXPECT_EQ(SafeFileName(c.name, "Photo"), c.expected) << c.name;
    // The limit is in bytes, so accented letters use up more of it than plain ones.
    EXPECT_LE(SafeFileName(std::string(500, 'x'), "Photo").size(), 120u);
}

TEST(Gallery, SavesIntoTheAlbumWithTheDateAndNeverOverwrites) {
    RovanterTest::TempDir dir;
    DesktopGallery gallery(dir.Path());
    const auto fixed = std::chrono::system_clock::now();
    // A frozen clock gives both saves the same stamp, which forces the name clash that the "-2"
    // suffix resolves.
    gallery.now = [fixed] { return fixed; };
    Texture red(40, 30), blue(40, 30);
    red.Fill(Color{1, 0, 0, 1});
    blue.Fill(Color{0, 0, 1, 1});
    const SavedPicture first = gallery.Save(red, "Rovanter", "Photo_42");
    const SavedPicture second = gallery.Save(blue, "Rovanter", "Photo_42");
    ASSERT_TRUE(first.ok) << first.error;
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_NE(first.path, second.path);
    EXPECT_EQ(first.path.parent_path(), dir.Path() / "Rovanter");
    EXPECT_EQ(first.path.filename().string(), "Photo_42 " + LocalDateTimeStamp(fixed) + ".png");
    EXPECT_EQ(second.path.filename().string(), "Photo_42 " + LocalDateTimeStamp(fixed) + "-2.png");
    // Each file still holds its own picture.
    EXPECT_EQ(DecodeImage(ReadAll(first.path)).rgba[0], 255);
    EXPECT_EQ(DecodeImage(ReadAll(second.path)).rgba[2], 255);
    // No temporary file is left beside them.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path() / "Rovanter")) files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

TEST(Gallery, AnAlbumFromContentCannotLeaveThePicturesFolder) {
    RovanterTest::TempDir dir;
    const auto pictures = dir.Path() / "Pictures";
    DesktopGallery gallery(pictures);
    Texture t(8, 8);
    t.Fill(Color{0, 1, 0, 1});
    const SavedPicture saved = gallery.Save(t, "../../outside", "../x", PictureFormat::Jpeg);
    ASSERT_TRUE(saved.ok) << saved.error;
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // resolved file path begins with the resolved pictures folder.
    EXPECT_EQ(std::filesystem::canonical(saved.path).string().rfind(std::filesystem::canonical(pictures).string(), 0), 0u) << saved.path;
    EXPECT_EQ(saved.path.extension(), ".jpg");
    const DecodedImage back = DecodeImage(ReadAll(saved.path));
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.width, 8);
    // JPEG is lossy, so the green level may come back slightly off.
    EXPECT_NEAR(back.rgba[1], 255, 4);
}

TEST(Gallery, FailsCleanlyWhenItCannotWrite) {
    RovanterTest::TempDir dir;
    // The temporary stream closes at the end of this statement, so the file exists before the
    // gallery tries to use its path as a folder.
    std::ofstream(dir.Path() / "file") << "x";
    DesktopGallery gallery(dir.Path() / "file");  // a file where the folder should be
    Texture t(4, 4);
    const SavedPicture saved = gallery.Save(t, "Album", "Photo");
    EXPECT_FALSE(saved.ok);
    EXPECT_FALSE(saved.error.empty());
    EXPECT_FALSE(DesktopGallery(dir.Path()).Save(Texture(0, 0), "Album", "Photo").ok);
}

TEST(ShareSheet, HandsTheFileAloneToTheHandler) {
    RovanterTest::TempDir dir;
    // A handler that writes the arguments it got, one per line.
    const auto handler = dir.Path() / "handler";
    const auto record = dir.Path() / "args";
    std::ofstream(handler) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" << record.string() << "'; done\n";
    std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
    // A shell parsing this name would split it at the spaces and run parts of it; one recorded
    // argument shows that it arrived whole.
    const auto photo = dir.Path() / "pic; rm -rf x $(id).png";
    std::ofstream(photo) << "png";
    DesktopShareSheet sheet(handler.string());
    EXPECT_TRUE(sheet.Share({"Ma dernière promenade", "Ma dernière promenade", "", photo}));
    // The handler may still be running when Share returns, so wait up to about two seconds for its
    // output, then a little longer for it to finish writing.
    for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(20ms);
    std::ifstream in(record);
    std::string line;
    std::vector<std::string> args;
    while (std::getline(in, line)) args.push_back(line);
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0], photo.string());

    EXPECT_FALSE(sheet.Share({"s", "t", "", dir.Path() / "absent.png"}));
    EXPECT_FALSE(DesktopShareSheet((dir.Path() / "no-such-program").string()).Share({"s", "t", "", photo}));
}

}  // namespace
}  // namespace Engine::Testing
