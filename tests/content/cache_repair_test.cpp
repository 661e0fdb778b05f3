// A cache that repairs itself and start-up messages that say what happened: a damaged cache file
// is fetched again (or, offline, the player is told to download again), never played half-read;
// leftovers of interrupted writes are swept; bad pictures, refused requests and a document of
// another scenario are named with their key and address.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "content/document_log.h"
#include "content/scenario_cache.h"
#include "content/builtin_sessions.h"
#include "tests/support/scenario_server.h"
#include "tests/support/startup_world.h"
#include "tests/support/temp_dir.h"

using namespace RovanterTest;
using Engine::LogLevel;

namespace {

// Start-up is run here against a cache or a platform that has something wrong with it, and the
// checks ask whether the run goes on, what the log or the stop reason says, and what is left on
// disk. Cache tests first fill the folder with FirstRun, then spoil it and start again, online or
// offline. Tests of platform answers change the server instead and use a new directory for each
// case, since a filled cache could answer in its place. Two tests without the fixture check the
// name and excerpt rules directly.
class CacheRepair : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const auto& [path, body] : ScenarioTree()) server.Put(path, body);
    }
    // Worked out from data on each call, so it follows when a loop puts a new directory in data.
    std::filesystem::path Folder() const { return data->Path() / std::to_string(kTreeScenarioId); }
    // Fills the cache with a complete download. The world is gone when this returns, and the
    // request list is cleared, so Requests() afterwards shows only what a later start asked for.
    void FirstRun() {
        StartupWorld first(server.Base(), data->Path());
        ASSERT_TRUE(first.Start());
        ASSERT_TRUE(first.Running()) << first.db->StartupStopReason();
        server.ClearRequests();
    }
    bool LogHas(StartupWorld& run, const std::string& part) const {
        for (const auto& line : run.h.log().Lines())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }

    ScenarioServer server;
    std::unique_ptr<TempDir> data = std::make_unique<TempDir>();
};

enum class Damage { FlipFirstByte, FlipMiddleByte, Truncate };

// Spoils one cache file in place: reads it whole, changes it in memory and writes it back. The
// file has to be closed again before a start reads it, and both streams here are, the reader by
// its inner block and the writer at the end of its statement.
void DamageFile(const std::filesystem::path& file, Damage damage) {
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 8u) << file;
    switch (damage) {
        // XOR with a nonzero mask cannot give the old value back, so the byte differs whatever it
        // was.
        case Damage::FlipFirstByte: bytes[0] = static_cast<char>(bytes[0] ^ 0x5a); break;
        // The record count of the stream's header sits in its first bytes; a byte in the middle
        // lands in a length or a record tag more often than not, so both are tried.
        case Damage::FlipMiddleByte: bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0xff); break;
        // Rounds down: a file of 9 bytes keeps its first 4.
        case Damage::Truncate: bytes.resize(bytes.size() / 2); break;
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

struct DamageCase {
    const char* file;
    Damage damage;
    const char* name;
};

const DamageCase kDamages[] = {
    {"usersData.orvik", Damage::FlipFirstByte, "ScenarioFirstByte"},
    {"usersData.orvik", Damage::Truncate, "ScenarioTruncated"},
    {"commonassets/TemplateCommonAssetSaveFile", Damage::FlipFirstByte, "TemplateListFirstByte"},
    {"commonassets/TemplateCommonAssetSaveFile", Damage::Truncate, "TemplateListTruncated"},
};

TEST_F(CacheRepair, ADamagedCacheFileIsFetchedAgainOnlineWithTheAssetsAndProgressKept) {
    for (const DamageCase& c : kDamages) {
        SCOPED_TRACE(c.name);
        data = std::make_unique<TempDir>();
        FirstRun();
        WriteProgressFiles(Folder());
        DamageFile(Folder() / c.file, c.damage);
        {
            StartupWorld run(server.Base(), data->Path());
            ASSERT_TRUE(run.Start());
            ASSERT_TRUE(run.Running()) << run.db->StartupStopReason();
            EXPECT_TRUE(LogHas(run, "[LoadScenarios] the cached file " + (Folder() / c.file).string() +
                                        " does not read ("))
                << "the warning names the file";
            EXPECT_TRUE(LogHas(run, "downloading the scenario again"));
            EXPECT_TRUE(run.db->DataHasBeenDowloaded());
            // The template's texts and pictures are there, not silently missing.
            ASSERT_NE(run.db->TemplateTexts(), nullptr);
            EXPECT_EQ(run.db->TemplateTexts()->count("tpl-caption"), 1u);
            ASSERT_NE(run.db->TemplateSprites(), nullptr);
            EXPECT_EQ(run.db->TemplateSprites()->count("tpl-win"), 1u);
        }
        for (const auto& [name, body] : ProgressFiles()) EXPECT_EQ(FilesUnder(Folder())[name], body) << name;
        // Mended for good: the next start, offline, plays the cache.
        StartupWorld next(server.Base(), data->Path());
        // Offline, the scenario can only come from disk, so Running here shows that the repaired
        // files were written back and can be read.
        next.reachability->reachable = false;
        ASSERT_TRUE(next.Start());
        EXPECT_TRUE(next.Running()) << next.db->StartupStopReason();
        ASSERT_NE(next.db->TemplateTexts(), nullptr);
        EXPECT_EQ(next.db->TemplateTexts()->count("tpl-caption"), 1u);
    }
}

TEST_F(CacheRepair, ADamagedCacheFileOfflineTellsThePlayerToDownloadAgainAndRemovesNothingElse) {
    for (const DamageCase& c : kDamages) {
        SCOPED_TRACE(c.name);
        data = std::make_unique<TempDir>();
        FirstRun();
        WriteProgressFiles(Folder());
        DamageFile(Folder() / c.file, c.damage);
        // Taken after the damage, so the unreadable file is part of what must still be there. Only
        // downloadTime.orvik is struck out, since the stopped start removes it.
        auto before = FilesUnder(Folder());
        before.erase("downloadTime.orvik");
        StartupWorld run(server.Base(), data->Path());
        run.reachability->reachable = false;
        ASSERT_TRUE(run.Start());
        EXPECT_FALSE(run.Running());
        EXPECT_TRUE(run.PopupShown());
        const std::string& reason = run.db->StartupStopReason();
        // rfind with position 0 can match at the start only, which makes this a prefix test; the
        // reader's error text follows.
        EXPECT_EQ(reason.rfind("damaged cache: the cached file " + (Folder() / c.file).string() + " does not read", 0), 0u)
            << reason;
        EXPECT_NE(reason.find("the scenario must be downloaded again and the device is offline"), std::string::npos)
            << reason;
        EXPECT_TRUE(server.Requests().empty());
        EXPECT_EQ(FilesUnder(Folder()), before) << "only the download time goes";
    }
}

TEST(InterruptedWrites, OnlyTheTemporaryNamesOfAnAtomicWriteAreTaken) {
    struct Case {
        std::string name;
        bool temporary;
    };
    // A name counts when it has all four parts: a leading dot, a file name, the mark .tmp- and six
    // characters after it. The false entries that carry the mark each lack one of the others, so a
    // file that merely resembles a temporary one is not taken.
    const Case cases[] = {
        {".usersData.orvik.tmp-a1B2c3", true},
        {".Tour_Money.tmp-XXXXXX", true},
        {"usersData.orvik", false},
        {"usersData.orvik.tmp-a1B2c3", false},  // not hidden: not ours
        {".usersData.orvik.tmp-a1B2c", false},  // five characters after the mark
        {".tmp-a1B2c3", false},                 // no file name before the mark
        {"Tour_Money", false},
        {".hidden", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Rovanter::IsInterruptedWrite(c.name), c.temporary) << c.name;
}

TEST_F(CacheRepair, StartUpSweepsTheLeftoversOfInterruptedWritesUnderTheScenarioFolder) {
    FirstRun();
    WriteProgressFiles(Folder());
    // The names lie at the top, one level down and two levels down, so the sweep has to walk the
    // whole folder tree.
    const std::vector<std::string> leftovers = {".usersData.orvik.tmp-Ab12Cd", ".Tour_StageMap.tmp-000000",
                                                "commonassets/.TemplateCommonAssetSaveFile.tmp-zzzzzz",
                                                "s1/loot/.gem.tmp-qwerty"};
    for (const std::string& name : leftovers) std::ofstream(Folder() / name) << "half";
    // Beside the scenario folder: another scenario's write in progress is not ours to take.
    std::filesystem::create_directories(data->Path() / "7");
    std::ofstream(data->Path() / "7" / ".usersData.orvik.tmp-Ab12Cd") << "other";
    const auto kept = FilesUnder(Folder());
    StartupWorld run(server.Base(), data->Path());
    // Offline, a file that the sweep wrongly removed could not be downloaded again and hide the
    // loss.
    run.reachability->reachable = false;
    ASSERT_TRUE(run.Start());
    EXPECT_TRUE(run.Running()) << run.db->StartupStopReason();
    auto after = FilesUnder(Folder());
    for (const std::string& name : leftovers) {
        EXPECT_EQ(after.count(name), 0u) << name;
        EXPECT_TRUE(LogHas(run, "[StartInit] removed an interrupted write: " + (Folder() / name).string())) << name;
    }
    // The rule is asked about the last part of the path alone: s1/loot/.gem.tmp-qwerty as a whole
    // begins with s, not with a dot, and would not count as a leftover.
    for (const auto& [name, body] : kept)
        if (!Rovanter::IsInterruptedWrite(std::filesystem::path(name).filename().string())) {
            EXPECT_EQ(after[name], body) << name;
        }
    EXPECT_TRUE(std::filesystem::exists(data->Path() / "7" / ".usersData.orvik.tmp-Ab12Cd"));
}

TEST_F(CacheRepair, ADocumentOfAnotherScenarioIsAcceptedWithAWarning) {
    struct Case {
        std::string idField;  // replaces "id":"42"
        std::string warning;  // empty: none
    };
    const Case cases[] = {
        {R"("id":"42")", ""},
        {R"("id":"7")", "has the id \"7\", not the requested 42"},
        {R"("id":null)", "has the id (none), not the requested 42"},
    };
    const std::string original = ScenarioTree().at("/api/scenario/42");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idField);
        std::string document = original;
        // 9 is the length of "id":"42" with its quotes and colon. The copy is taken from original
        // in each round, so the searched text is there again.
        document.replace(document.find(R"("id":"42")"), 9, c.idField);
        server.Put("/api/scenario/42", document);
        TempDir fresh;
        StartupWorld run(server.Base(), fresh.Path());
        ASSERT_TRUE(run.Start());
        EXPECT_TRUE(run.Running()) << run.db->StartupStopReason();
        const std::string prefix = "[DownloadData] the scenario document from " + server.Base() + "/api/scenario/42 ";
        if (c.warning.empty()) {
            EXPECT_FALSE(LogHas(run, "[DownloadData] the scenario document from"));
        } else {
            EXPECT_TRUE(run.h.log().Contains(LogLevel::Warning, prefix + c.warning));
        }
    }
}

TEST_F(CacheRepair, APictureThatIsNoPictureIsNamedWithItsKeyAndAddress) {
    struct Case {
        std::string body;
        std::string error;
    };
    // The second body is 34 characters long, the number the message must give; the bytes it lists
    // after the word starting are left out of the match.
    const Case cases[] = {
        {"", "empty picture file (0 bytes)"},
        {"random bytes, not a picture at all", "not a PNG or JPEG picture (34 bytes starting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        server.Put("/files/icon.png", c.body);
        server.Put("/files/tpl-win.png", c.body);
        TempDir fresh;
        StartupWorld run(server.Base(), fresh.Path());
        ASSERT_TRUE(run.Start());
        EXPECT_TRUE(run.Running()) << run.db->StartupStopReason();
        // The scenario asset when it arrives, the coin when it is made.
        EXPECT_TRUE(LogHas(run, "[DownloadAllAssets] picture icon-currency from " + server.Base() +
                                    "/files/icon.png does not decode: " + c.error));
        EXPECT_TRUE(LogHas(run, "[MakeIcons] picture icon-currency (/files/icon.png) does not decode: " + c.error));
        EXPECT_EQ(run.db->Content().CurrencySprite, nullptr);
        // A template picture: decoded at once, named the same way.
        EXPECT_TRUE(LogHas(run, "tpl-win (/files/tpl-win.png)")) << "template picture named with its address";
        // Read back from the cache, the coin is named again.
        StartupWorld again(server.Base(), fresh.Path());
        again.reachability->reachable = false;
        ASSERT_TRUE(again.Start());
        EXPECT_TRUE(again.Running());
        EXPECT_TRUE(LogHas(again, "[MakeIcons] picture icon-currency (/files/icon.png) does not decode: " + c.error));
    }
}

// What failed is named: the scenario the platform does not have, the document or the file it
// refused with its status, or the network; the reason is logged once.
TEST_F(CacheRepair, AFailedRequestNamesWhatFailed) {
    struct Case {
        // Counted from 0 in the order of one start's requests: scenario, common assets, loots,
        // then the files, of which tpl-win at 3 is the first.
        int request;
        Fault fault;
        std::string reason;
    };
    const std::string base = server.Base();
    // A 404 for the scenario document has its own wording; a 500 there and a 404 for the other
    // requests use the common form of name, status and address. The network case ends at the
    // colon, since what follows it is not fixed here.
    const std::vector<Case> cases = {
        {0, Fault::Status404,
         "scenario 42 is not on the platform (the platform answered HTTP 404 for " + base + "/api/scenario/42)"},
        {0, Fault::Status500, "scenario document: the platform answered HTTP 500 for " + base + "/api/scenario/42"},
        {1, Fault::Status404, "common-assets document: the platform answered HTTP 404 for " + base + "/api/common-assets/42"},
        {2, Fault::Status500, "loot document: the platform answered HTTP 500 for " + base + "/api/loots/42"},
        {3, Fault::Status404, "asset tpl-win: the platform answered HTTP 404 for " + base + "/files/tpl-win.png"},
        {2, Fault::CloseMidBody, "loot document: network error: " + base + "/api/loots/42: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        server.ClearFaults();
        server.FailAt(c.request, c.fault);
        server.ClearRequests();
        TempDir fresh;
        StartupWorld run(server.Base(), fresh.Path());
        ASSERT_TRUE(run.Start());
        EXPECT_FALSE(run.Running());
        EXPECT_EQ(run.db->StartupStopReason().rfind(c.reason, 0), 0u) << run.db->StartupStopReason();
        int lines = 0;
        for (const auto& line : run.h.log().Lines()) lines += line.text.find(c.reason) != std::string::npos;
        EXPECT_EQ(lines, 1) << "the reason is logged once";
    }
    server.ClearFaults();
}

TEST_F(CacheRepair, ABadDocumentNamesWhereItCameFrom) {
    struct Case {
        std::string path;
        std::string reason;
    };
    const std::string base = server.Base();
    const Case cases[] = {
        {"/api/common-assets/42", "bad common-assets document from " + base + "/api/common-assets/42"},
        {"/api/loots/42", "bad loot document from " + base + "/api/loots/42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Puts the whole tree back first. Without it the broken common-assets document of the
        // first round would stop the second one before the loot document is asked for.
        for (const auto& [path, body] : ScenarioTree()) server.Put(path, body);
        server.Put(c.path, "{ not json");
        TempDir fresh;
        StartupWorld run(server.Base(), fresh.Path());
        ASSERT_TRUE(run.Start());
        EXPECT_FALSE(run.Running());
        EXPECT_EQ(run.db->StartupStopReason(), c.reason);
    }
}

TEST(DocumentLog, ShowsTheSizeAndFirstCharactersWithoutCuttingACharacter) {
    struct Case {
        std::string body;
        std::string expected;
    };
    const std::string a159(159, 'a');
    const std::string a160(160, 'a');
    // The limit is 160 bytes, and the size in front is that of the whole body. In the last case
    // 159 letters and a two-byte character reach 161, so the cut falls inside the character; the
    // excerpt stops at 159, and the size is 159 + 2 + 4 = 165.
    const Case cases[] = {
        {"{}", "2 bytes: {}"},
        {a160, "160 bytes: " + a160},
        {a160 + "b", "161 bytes: " + a160 + " ..."},
        // A two-byte character across the cut is left out whole.
        {a159 + "\xc3\xa9" + "tail", "165 bytes: " + a159 + " ..."},
    };
    for (const Case& c : cases) EXPECT_EQ(Rovanter::DocumentExcerpt(c.body), c.expected);
}

// Sets the log verbosity for a block. The level is shared through Engine::Log, so the destructor
// puts the old one back on each way out, including an ASSERT that returns early; otherwise later
// tests would run at the wrong level.
class VerbosityScope {
  public:
    explicit VerbosityScope(LogLevel level) : previous_(Engine::Log::Verbosity()) { Engine::Log::SetVerbosity(level); }
    ~VerbosityScope() { Engine::Log::SetVerbosity(previous_); }

  private:
    LogLevel previous_;
};

// A large document is shown in full only at debug verbosity; the participants of the sessions
// never are.
TEST_F(CacheRepair, TheLogShowsDocumentsInFullOnlyAtDebugAndNeverThePersonalData) {
    std::string document = ScenarioTree().at("/api/scenario/42");
    const std::string big(2 * 1024 * 1024, 'w');
    document.replace(document.find("Welcome"), 7, big);
    server.Put("/api/scenario/42", document);
    for (LogLevel level : {LogLevel::Info, LogLevel::Debug}) {
        SCOPED_TRACE(Engine::LogLevelName(level));
        // Has to stand before the world, whose download lines are written during Start.
        VerbosityScope verbosity(level);
        TempDir fresh;
        StartupWorld run(server.Base(), fresh.Path());
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.Running()) << run.db->StartupStopReason();
        std::size_t logged = 0;
        bool documentLine = false;
        for (const auto& line : run.h.log().Lines()) {
            logged += line.text.size();
            if (line.text.rfind("[DownloadData] JSON :\n", 0) == 0) {
                documentLine = true;
                // At debug the line is the document to the last byte; at info it is the size and
                // an excerpt, whose first character is the document's opening brace.
                if (level == LogLevel::Debug) {
                    EXPECT_EQ(line.text, "[DownloadData] JSON :\n" + document);
                } else {
                    EXPECT_EQ(line.text.rfind("[DownloadData] JSON :\n" + std::to_string(document.size()) + " bytes: {", 0), 0u);
                }
            }
            // Checked on each line at both levels, so the full document shown at debug must not
            // bring them in either.
            for (const char* personal : {"alex.martin@example.org", "Alex Martin", "sam.durand@example.org", "Sam Durand",
                                         "test-token"})
                EXPECT_EQ(line.text.find(personal), std::string::npos) << personal;
        }
        // Without this the comparison above could be skipped unseen if the line's opening words
        // changed.
        EXPECT_TRUE(documentLine);
        EXPECT_TRUE(run.h.log().Contains(LogLevel::Info, "[DownloadSessionsData] JSON :\n" +
                                                             std::to_string(Rovanter::BuiltInSessionsDocument().size()) +
                                                             " bytes (participants are not logged)"));
        if (level == LogLevel::Info) {
            // 64 * 1024 is 65536 characters for all lines together, against more than two million
            // in the document.
            EXPECT_LT(logged, 64u * 1024) << "a 2 MB document writes a small log";
        }
    }
}

}  // namespace
