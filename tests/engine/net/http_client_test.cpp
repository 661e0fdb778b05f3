/*
 * Runs the HTTP client against a local test server whose paths each provoke one behaviour: a body
 * of a given size, a stall, a redirect, a cut connection. Most tests start a request, drive the
 * client with RunUntilDone and then read result, code and error; the last one lets a World's steps
 * do the driving. Between them they cover the size cap, which origin may receive the authorization
 * header, certificate checks, file URLs, and what happens when a request or its client goes away
 * mid-transfer.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/net/persistent_download_handler.h"
#include "tests/engine/net/run_request.h"
#include "tests/support/temp_dir.h"
#include "tests/engine/net/test_certificates.h"
#include "tests/engine/net/test_server.h"

namespace Engine {
namespace {

using RovanterTest::AsString;
using RovanterTest::Body;
using RovanterTest::RunUntilDone;
using RovanterTest::TempDir;
using RovanterTest::TestServer;

HttpSettings ShortSettings(const std::string& platform) {
    HttpSettings s;
    s.platformBase = platform;
    s.connectTimeoutMs = 2000;
    // curl averages the speed over the last few seconds, so the burst before a stall would hide
    // it from a limit of a few bytes per second for longer than a test should wait.
    s.lowSpeedTimeSeconds = 1;
    // Together with the one-second window this fails a stalled transfer soon, which the "too slow"
    // case relies on.
    s.lowSpeedLimitBytesPerSecond = 10000;
    // The tests probe this cap from both sides: 60000 bytes must arrive and 60001 must fail.
    s.maxBodyBytes = 60000;
    return s;
}

class HttpClientTest : public ::testing::Test {
protected:
    // Declared before the client because the client's settings need its address; it is also
    // destroyed after the client for the same reason.
    TestServer server;
    HttpClient client{ShortSettings(server.Base())};
};

TEST_F(HttpClientTest, BodyArrivesWhateverItsLengthAndFraming) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"/bytes/0", 0}, {"/bytes/215", 215}, {"/bytes/60000", 60000}, {"/chunked/50001", 50001}};
    for (auto [path, size] : cases) {
        SCOPED_TRACE(path);
        HttpRequest r = client.Get(server.Url(path));
        ASSERT_TRUE(RunUntilDone(client, r));
        EXPECT_EQ(r.Result(), RequestResult::Success) << r.Error();
        EXPECT_FALSE(r.IsHttpError());
        EXPECT_FALSE(r.IsNetworkError());
        EXPECT_EQ(r.ResponseCode(), 200);
        EXPECT_EQ(r.Text(), Body(size));
        EXPECT_TRUE(r.Error().empty());
    }
    EXPECT_EQ(client.ActiveCount(), 0);
}

TEST_F(HttpClientTest, HttpErrorsAndNetworkErrorsAreToldApart) {
    int closedPort = 0;
    {
        // A server that has started and gone leaves a port number on which a connection should be
        // refused.
        TestServer gone;
        closedPort = gone.Port();
    }
    struct Case {
        std::string url;
        RequestResult result;
        // The status of the last response received, even when the transfer failed afterwards; 0
        // when no response came at all.
        long code;
        const char* errorPart;
    };
    const Case cases[] = {
        {server.Url("/status/500"), RequestResult::ProtocolError, 500, "HTTP 500"},
        {server.Url("/status/404"), RequestResult::ProtocolError, 404, "HTTP 404"},
        {server.Url("/close-mid-body"), RequestResult::ConnectionError, 200, "bytes remaining"},
        {server.Url("/stall"), RequestResult::ConnectionError, 200, "too slow"},
        // Over the 60000-byte cap, announced and unannounced.
        {server.Url("/bytes/60001"), RequestResult::ConnectionError, 200, "size cap"},
        {server.Url("/chunked/60001"), RequestResult::ConnectionError, 200, "size cap"},
        {server.Url("/loop"), RequestResult::ConnectionError, 302, "too many redirects"},
        {server.Url("/redirect?to=file:///etc/passwd"), RequestResult::ConnectionError, 302, "refused"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/bytes/1", RequestResult::ConnectionError, 0, ""},
        {"ftp://127.0.0.1/x", RequestResult::ConnectionError, 0, "unsupported"},
        {"//127.0.0.1/x", RequestResult::ConnectionError, 0, "not an absolute URL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        HttpRequest r = client.Get(c.url);
        ASSERT_TRUE(RunUntilDone(client, r));
        EXPECT_EQ(r.Result(), c.result);
        EXPECT_EQ(r.IsHttpError(), c.result == RequestResult::ProtocolError);
        EXPECT_EQ(r.IsNetworkError(), c.result == RequestResult::ConnectionError);
        EXPECT_EQ(r.ResponseCode(), c.code);
        EXPECT_FALSE(r.Error().empty());
        EXPECT_NE(r.Error().find(c.errorPart), std::string::npos) << r.Error();
    }
    EXPECT_EQ(client.ActiveCount(), 0);
}

TEST_F(HttpClientTest, AuthorizationGoesToThePlatformOriginOnly) {
    const std::string same = server.Url("/headers");
    // The same server under another host name, which makes it a different origin although the port
    // is equal.
    const std::string other = server.Url("/headers", "localhost");
    struct Case {
        std::string url;
        const char* finalHost;  // "127.0.0.1" or "localhost"
        bool sentAtEnd;
    };
    const Case cases[] = {
        {same, "127.0.0.1", true},
        {server.Url("/redirect?to=" + same), "127.0.0.1", true},
        {server.Url("/redirect?to=" + other), "localhost", false},
        // Not even a first request may carry it to another origin.
        {other, "localhost", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        LogCapture log;
        // The server's list grows over all cases, so only entries from this index on belong to the
        // current request and its redirects.
        std::size_t before = server.Seen().size();
        HttpRequest r = client.Get(c.url, {{"authorization", "Bearer secret-token"}, {"X-Probe", "1"}});
        ASSERT_TRUE(RunUntilDone(client, r));
        ASSERT_EQ(r.Result(), RequestResult::Success) << r.Error();
        auto seen = server.Seen();
        ASSERT_GT(seen.size(), before);
        const auto& last = seen.back();
        EXPECT_EQ(last.path, "/headers");
        // The Host header may carry a port, which is cut off at the colon before comparing.
        EXPECT_EQ(last.host.substr(0, last.host.find(':')), c.finalHost);
        EXPECT_EQ(last.hasAuthorization, c.sentAtEnd);
        if (c.sentAtEnd) {
            EXPECT_EQ(last.authorization, "Bearer secret-token");
        }
        // Checks the hops in between as well as the last one, since a header leaked on the way
        // would not show at the end.
        for (std::size_t i = before; i < seen.size(); ++i) {
            if (seen[i].host.starts_with("localhost")) {
                EXPECT_FALSE(seen[i].hasAuthorization);
            }
        }
        EXPECT_FALSE(log.ContainsSubstring("secret-token"));
    }
}

TEST_F(HttpClientTest, DestroyingOrAbortingMidTransferEndsItCleanly) {
    // Held by pointer so that a test can end the request's life at a chosen moment. The ten waits
    // let the transfer get under way but stay well short of the one-second speed limit, so it is
    // still running when returned.
    auto startStalled = [&] {
        auto r = std::make_unique<HttpRequest>(client.Get(server.Url("/stall")));
        for (int i = 0; i < 10; ++i) client.Wait(10);
        EXPECT_FALSE(r->IsDone());
        return r;
    };
    auto aborted = startStalled();
    aborted->Abort();
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_TRUE(aborted->IsNetworkError());
    EXPECT_EQ(aborted->Error(), "aborted");
    EXPECT_EQ(client.ActiveCount(), 0);

    TempDir dir;
    // The file handler is destroyed along with the request while its download is unfinished.
    auto destroyed = std::make_unique<HttpRequest>(
        client.Get(server.Url("/stall"), {}, std::make_unique<PersistentDownloadHandler>(dir / "a/partial")));
    for (int i = 0; i < 10; ++i) client.Wait(10);
    destroyed.reset();
    EXPECT_EQ(client.ActiveCount(), 0);
    // Drives the client once more after the request is gone, to show that it no longer reaches for
    // the destroyed request or handler.
    client.Poll();

    // The client is still usable afterwards.
    HttpRequest next = client.Get(server.Url("/bytes/10"));
    ASSERT_TRUE(RunUntilDone(client, next));
    EXPECT_EQ(next.Text(), Body(10));
}

TEST(HttpClientLifetime, RequestOutlivingItsClientReadsAsAborted) {
    TestServer server;
    auto client = std::make_unique<HttpClient>(ShortSettings(server.Base()));
    HttpRequest r = client->Get(server.Url("/stall"));
    for (int i = 0; i < 5; ++i) client->Wait(10);
    // The client goes first here, so the request has to be marked as done by the client's
    // destruction; nobody is left to drive it.
    client.reset();
    EXPECT_TRUE(r.IsDone());
    EXPECT_TRUE(r.IsNetworkError());
    r.Abort();  // no client any more: nothing to do, nothing to crash
}

TEST(HttpsClient, TrustsTheConfiguredCaAndRefusesAnUnknownOne) {
    TestServer server(true);
    const auto& certs = RovanterTest::TestCertificates::Get();
    // The server and its certificate stay the same in both rounds; only what the client trusts
    // changes.
    for (bool withCa : {true, false}) {
        SCOPED_TRACE(withCa ? "with the test CA" : "system store only");
        HttpSettings settings = ShortSettings(server.Base());
        if (withCa) settings.caFile = certs.caFile;
        HttpClient client(settings);
        HttpRequest r = client.Get(server.Url("/bytes/215"));
        ASSERT_TRUE(RunUntilDone(client, r));
        if (withCa) {
            EXPECT_EQ(r.Result(), RequestResult::Success) << r.Error();
            EXPECT_EQ(r.Text(), Body(215));
        } else {
            EXPECT_TRUE(r.IsNetworkError());
            EXPECT_NE(r.Error().find("certificate"), std::string::npos) << r.Error();
        }
    }
}

TEST(FileUrls, ServedThroughTheSamePathOnlyForAFilePlatform) {
    TempDir platform;
    // The folders mirror the URL path, so the platform base plus "/api/scenario/7" names a real
    // file.
    std::filesystem::create_directories(platform.Path() / "api/scenario");
    std::ofstream(platform / "api/scenario/7", std::ios::binary) << Body(9000);
    const std::string base = "file://" + platform.Path().string();

    HttpClient client(ShortSettings(base));
    TempDir cache;
    // The authorization header is passed as for a web platform and must not get in the way of
    // reading a file.
    HttpRequest ok = client.Get(base + "/api/scenario/7", {{"authorization", "Bearer t"}},
                                std::make_unique<PersistentDownloadHandler>(cache / "7/scenario/doc"));
    ASSERT_TRUE(RunUntilDone(client, ok));
    EXPECT_EQ(ok.Result(), RequestResult::Success) << ok.Error();
    EXPECT_EQ(AsString(PersistentDownloadHandler::GetContent(ok)), Body(9000));

    HttpRequest missing = client.Get(base + "/api/scenario/8");
    ASSERT_TRUE(RunUntilDone(client, missing));
    EXPECT_TRUE(missing.IsNetworkError());

    TestServer server;
    HttpClient webClient(ShortSettings(server.Base()));
    HttpRequest refused = webClient.Get(base + "/api/scenario/7");
    // Done without a single Wait: the refusal happens inside Get, before any transfer starts.
    EXPECT_TRUE(refused.IsDone());
    EXPECT_TRUE(refused.IsNetworkError());
    EXPECT_NE(refused.Error().find("file URLs"), std::string::npos);
}

// A routine awaits a request frame by frame; destroying its owner mid-transfer cancels it.
class Fetcher : public Component {
public:
    std::string url;
    std::string text;
    // Doubles as the "not finished" mark that the test loop below waits on.
    RequestResult result = RequestResult::InProgress;

protected:
    void OnStart() override { StartRoutine(Fetch()); }

private:
    Routine Fetch() {
        // The request is a local of the routine, so it lives exactly as long as the routine's
        // frame; destroying the owner destroys both and cancels the transfer. The client must
        // already be a system of the world, as the pointer is used unchecked.
        HttpRequest r = GetWorld().GetSystem<HttpClient>()->Get(url);
        co_await r;
        text = r.Text();
        result = r.Result();
    }
};

TEST(HttpClientInWorld, RoutineAwaitsRequestAndOwnerDestructionCancelsIt) {
    TestServer server;
    World world;
    auto& client = world.AddSystem<HttpClient>(ShortSettings(server.Base()));
    auto& done = world.CreateObject("done").AddComponent<Fetcher>();
    done.url = server.Url("/bytes/5000");
    auto& stalled = world.CreateObject("stalled").AddComponent<Fetcher>();
    stalled.url = server.Url("/stall");

    for (int frame = 0; frame < 400 && done.result == RequestResult::InProgress; ++frame) {
        world.Step(1.0f / 60);
        // Steps alone would use up the 400 frames before the sockets had real time to work; with
        // the pauses the limit is at least two seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(done.result, RequestResult::Success);
    EXPECT_EQ(done.text, Body(5000));
    // This holds only while the first fetch finishes within the one-second speed limit, after
    // which the stalled request would fail by itself.
    EXPECT_EQ(client.ActiveCount(), 1);  // the stalled one

    // The count is read after one more step, which gives the world the chance to carry out the
    // destruction.
    world.Destroy(&stalled.GetGameObject());
    world.Step(1.0f / 60);
    EXPECT_EQ(client.ActiveCount(), 0);
}

}  // namespace
}  // namespace Engine
