/*
 * Checks that a download is written to disk and kept in memory at once, with both copies equal to
 * the body sent. Most tests go through a real client and the local test server; the last two feed
 * a handler directly, to control the announced length and the chunk sizes. They also settle who
 * closes the file: a successful transfer does so itself, a failed one leaves it open for the
 * caller.
 */
#include "engine/net/persistent_download_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/net/http_client.h"
#include "tests/engine/net/run_request.h"
#include "tests/support/temp_dir.h"
#include "tests/engine/net/test_server.h"

namespace Engine {
namespace {

using RovanterTest::AsString;
using RovanterTest::Body;
using RovanterTest::RunUntilDone;
using RovanterTest::TempDir;
using RovanterTest::TestServer;

// Gives an empty string for a file that cannot be opened.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PersistentDownloadTest : public ::testing::Test {
protected:
    // Returns the request whether it succeeded or not, so each test judges the result itself.
    // EXPECT is used because gtest's ASSERT needs a function returning void.
    HttpRequest Download(const std::string& path, const std::string& target) {
        HttpRequest r = client.Get(server.Url(path), {}, std::make_unique<PersistentDownloadHandler>(target));
        EXPECT_TRUE(RunUntilDone(client, r));
        return r;
    }
    // Only for requests made with a PersistentDownloadHandler, such as those from Download: for
    // another handler the cast gives null, which is dereferenced here. The reference is valid
    // while the request owns the handler.
    static PersistentDownloadHandler& HandlerOf(const HttpRequest& r) {
        return *dynamic_cast<PersistentDownloadHandler*>(r.Handler());
    }

    TestServer server;
    // The lambda runs during construction and reads the server's address, so the server must stay
    // declared above. The size cap keeps its default, which has to admit the 100000-byte bodies
    // below.
    HttpClient client{[&] {
        HttpSettings s;
        s.platformBase = server.Base();
        s.lowSpeedTimeSeconds = 1;
        s.lowSpeedLimitBytesPerSecond = 10000;
        return s;
    }()};
    TempDir dir;
};

TEST_F(PersistentDownloadTest, StreamsBodyIntoANewFolderAndKeepsACopy) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"/bytes/215", 215},          // the size the platform sends for a missing file
        {"/bytes/100000", 100000},    // announced length
        {"/chunked/100000", 100000},  // no length announced: the copy grows
        {"/chunked/8192", 8192},      // exactly two receive buffers
        {"/bytes/0", 0},
    };
    int n = 0;
    for (auto [path, size] : cases) {
        SCOPED_TRACE(path);
        // A fresh folder per case, such as case0 and case1, so that each download has to create
        // the whole path itself.
        const std::string target = dir / ("case" + std::to_string(n++) + "/scene/loot/key");
        ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(target).parent_path()));
        HttpRequest r = Download(path, target);
        ASSERT_EQ(r.Result(), RequestResult::Success) << r.Error();
        EXPECT_FALSE(HandlerOf(r).IsFileOpen());
        EXPECT_EQ(ReadFile(target), Body(size));
        EXPECT_EQ(AsString(PersistentDownloadHandler::GetContent(r)), Body(size));
        EXPECT_EQ(r.Text(), Body(size));
    }
}

TEST_F(PersistentDownloadTest, TruncatesALongerFileFromAnEarlierDownload) {
    // With size 0 no data arrives to overwrite anything, so the old 300000 bytes go only if the
    // file is truncated regardless.
    for (std::size_t size : {std::size_t{215}, std::size_t{0}}) {
        SCOPED_TRACE(size);
        const std::string target = dir / "7/commonassets/logo";
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        std::ofstream(target, std::ios::binary) << std::string(300000, 'x');
        HttpRequest r = Download("/bytes/" + std::to_string(size), target);
        ASSERT_EQ(r.Result(), RequestResult::Success) << r.Error();
        EXPECT_EQ(std::filesystem::file_size(target), size);
        EXPECT_EQ(ReadFile(target), Body(size));
    }
}

TEST_F(PersistentDownloadTest, FailedTransferLeavesTheFileToTheCallerToClose) {
    const std::string target = dir / "7/scene/asset";
    HttpRequest r = Download("/close-mid-body", target);
    ASSERT_TRUE(r.IsNetworkError());
    auto& handler = HandlerOf(r);
    EXPECT_TRUE(handler.IsFileOpen());
    handler.CloseFileStream();
    EXPECT_FALSE(handler.IsFileOpen());
    // Read after closing, when buffered bytes have reached the disk; the file holds only the part
    // that came before the connection broke.
    EXPECT_LT(std::filesystem::file_size(target), 50000u);
    handler.CloseFileStream();  // twice is harmless
}

TEST_F(PersistentDownloadTest, AFileThatCannotBeWrittenFailsTheRequest) {
    // A regular file takes the place of a parent folder, so creating the path fails whatever the
    // user's permissions.
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    HttpRequest r = Download("/bytes/5000", dir / "blocker/scene/asset");
    EXPECT_TRUE(r.IsNetworkError());
    EXPECT_NE(r.Error().find("could not create the folder"), std::string::npos) << r.Error();
}

TEST(PersistentDownloadHandler, ReceivesThroughA4096ByteBufferAndGrowsPastAShortAnnouncement) {
    TempDir dir;
    PersistentDownloadHandler handler(dir / "f");
    EXPECT_EQ(handler.ReceiveBufferSize(), 4096u);
    // A server that sends more than it announced must not overflow the copy.
    ASSERT_TRUE(handler.ReceiveContentLength(10));
    const std::string body = Body(10000);
    ASSERT_TRUE(handler.Deliver(body.data(), body.size()));
    // The handler is still alive when the file is read below, so completing must have put all its
    // bytes on disk.
    ASSERT_TRUE(handler.CompleteContent());
    EXPECT_EQ(AsString(handler.Data()), body);
    EXPECT_EQ(ReadFile(dir / "f"), body);
}

TEST(DownloadHandler, DeliverCutsDataIntoReceiveBufferChunks) {
    // Records only the size of each chunk and returns true to let the delivery go on.
    struct Spy final : DownloadHandler {
        Spy() : DownloadHandler(4096) {}
        std::vector<std::size_t> chunks;
        bool ReceiveData(std::span<const std::byte> chunk) override {
            chunks.push_back(chunk.size());
            return true;
        }
        std::span<const std::byte> Data() const override { return {}; }
    } spy;
    const std::string body = Body(10000);
    ASSERT_TRUE(spy.Deliver(body.data(), body.size()));
    // 10000 bytes are two full buffers of 4096 and a rest of 1808, which must be passed on without
    // waiting for more.
    EXPECT_EQ(spy.chunks, (std::vector<std::size_t>{4096, 4096, 1808}));
}

}  // namespace
}  // namespace Engine
