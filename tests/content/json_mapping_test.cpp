// The documents' JSON mapping: defaults, absent and unknown members, run-time fields, the
// wrapped array documents, and the rejection of members of the wrong JSON type.
#include <gtest/gtest.h>

#include <string>

#include "content/common_asset.h"
#include "content/loot.h"
#include "content/scenario.h"
#include "content/session.h"
#include "engine/core/log.h"

using namespace Rovanter;

namespace {

// Parses hand-written documents with the CreateFromJSON functions and checks the records that come
// out, or the error text when none does. This helper puts a bare array under a "values" member:
// Wrap("[]") gives {"values":[]}, the form from which the tests read CommonAssetList, LootList and
// SessionsList. The body is pasted in as it stands, so it must already be valid JSON for the parse
// to succeed. The tests share no state; those that look at the log open their own capture before
// they parse.
std::string Wrap(const std::string& body) {
    return "{\"values\":" + body + "}";
}

TEST(JsonMapping, MapsAScenarioDocument) {
    // Some members are here to be passed over: "extra" with its nested array, and the run-time
    // fields "asset", "assetType" and "texture", which carry an object, a string and a number. The
    // parse must succeed in spite of them. "gridDefinition" and the scene's "tag" are strings that
    // only look like an array and a boolean.
    const std::string json = R"({
      "internalId": {"timestamp": 1523346469, "machine": 9949548, "pid": 16444, "increment": 10021127, "creationTime": "2018-04-10T07:47:49Z"},
      "id": "12", "name": "Tour", "isMapBased": true, "isFreeOrder": false, "isLocationBased": true, "imageSrc": "/img.png",
      "language": "en", "extra": {"nested": [1, 2]},
      "stages": [{"key": "k1", "name": "One", "order": 1, "x": 5.25, "y": 43,
        "scenes": [{"key": "s1", "type": "Memory", "name": "First", "tag": "true", "order": 1, "autoStart": true,
          "gridDefinition": "[4,3]", "reward": 15, "authorizedAttempt": -1, "isSkippable": true, "timer": 90,
          "successLoot": ["l1", "l2"], "successSceneKey": "", "failureSceneKey": null, "nextMapText": "Go",
          "assets": [{"key": "image-card", "value": "/a.png", "type": "Image", "language": "fr", "group": "Values",
                      "tag": "t", "refKey": "r", "localPath": "/data/a.png", "asset": {"x": 1}, "assetType": "Texture"}],
          "lootList": [{"key": "l0", "name": "Key", "isAvailableAtStart": true, "fileSize": 10, "texture": 3}]}]}],
      "scenarioAssets": [{"key": "icon-category"}]
    })";
    auto s = Scenario::CreateFromJSON(json);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->internalId.timestamp, 1523346469);
    EXPECT_EQ(s->internalId.creationTime, "2018-04-10T07:47:49Z");
    EXPECT_EQ(s->language, "en");
    ASSERT_EQ(s->stages.size(), 1u);
    const Stage& stage = s->stages[0];
    // Exact comparison holds because a float represents 5.25 and 43 without rounding. The document
    // writes y as 43, so a float member has to accept a JSON integer too.
    EXPECT_EQ(stage.x, 5.25f);
    EXPECT_EQ(stage.y, 43.0f);
    const Scene& scene = stage.scenes.at(0);
    EXPECT_EQ(scene.authorizedAttempt, -1);
    EXPECT_EQ(scene.successLoot, (std::vector<std::string>{"l1", "l2"}));
    // An empty string and null stay apart: successSceneKey holds a value of length zero,
    // failureSceneKey holds no value.
    EXPECT_EQ(scene.successSceneKey, "");
    EXPECT_FALSE(scene.failureSceneKey.has_value());
    const Asset& asset = scene.assets.at(0);
    EXPECT_EQ(asset.localPath, "/data/a.png") << "localPath is an ordinary member";
    EXPECT_EQ(asset.assetType, AssetType::None) << "run-time fields are never read";
    EXPECT_FALSE(asset.asset);
    EXPECT_TRUE(scene.lootList.at(0).isAvailableAtStart);
    EXPECT_EQ(scene.lootList.at(0).texture, nullptr);
    EXPECT_EQ(s->scenarioAssets.at(0).key, "icon-category");
}

TEST(JsonMapping, MissingMembersLeaveDefaults) {
    // "Name" and "ID" differ from the real members only in case, so they must be skipped and leave
    // name and id unset. The single empty scene shows the defaults one level down, where no member
    // is given.
    auto s = Scenario::CreateFromJSON(R"({"stages": [{"scenes": [{}]}], "Name": "wrong case", "ID": "x"})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->language, "fr");
    EXPECT_FALSE(s->name.has_value()) << "member names are case-sensitive";
    EXPECT_FALSE(s->id.has_value());
    EXPECT_EQ(s->internalId, InternalId{});
    EXPECT_TRUE(s->scenarioAssets.empty());
    const Scene& scene = s->stages.at(0).scenes.at(0);
    EXPECT_TRUE(scene.lootList.empty());
    EXPECT_TRUE(scene.successLoot.empty());
    EXPECT_TRUE(scene.assets.empty());
    EXPECT_EQ(scene.order, 0);
    EXPECT_FALSE(scene.autoStart);
    EXPECT_FALSE(scene.key.has_value());
}

// Covers strings, lists and records only. A null number is an error, as the "timer" case in
// WrongTypesNameTheMembersPath shows.
TEST(JsonMapping, NullMeansMissingForStringsListsAndRecords) {
    auto s = Scenario::CreateFromJSON(R"({"name": null, "stages": null, "internalId": null, "language": null})");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->name.has_value());
    EXPECT_TRUE(s->stages.empty());
    // The member keeps its default of "fr" and is not emptied. The other strings checked for null
    // end up without a value because that is their default.
    EXPECT_EQ(s->language, "fr") << "null is taken as a missing member";
}

TEST(JsonMapping, WrappedArrayDocuments) {
    // An empty array is a successful parse: the result exists and holds no values, so a caller can
    // tell "nothing listed" from a failure.
    auto empty = CommonAssetList::CreateFromJSON(Wrap("[]"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->values.empty());

    auto common = CommonAssetList::CreateFromJSON(Wrap(R"([{"key": "a", "type": "Image", "scenarioIds": ["1", "2"]}, {"key": "b", "type": "Text", "value": "Bonjour"}])"));
    ASSERT_TRUE(common);
    ASSERT_EQ(common->values.size(), 2u);
    EXPECT_EQ(common->values[0].scenarioIds, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(common->values[1].value, "Bonjour");

    auto loot = LootList::CreateFromJSON(Wrap(R"([{"key": "l1", "category": "Clés", "fileWidth": 64}])"));
    ASSERT_TRUE(loot);
    EXPECT_EQ(loot->values.at(0).fileWidth, 64);

    auto sessions = SessionsList::CreateFromJSON(Wrap(R"([{"internalId": {"timestamp": 1523346469, "machine": 9949548, "pid": 16444,
        "increment": 10021127, "creationTime": "2018-04-10T07:47:49Z"}, "id": "1", "name": "Test", "courseKey": "1",
        "teams": [{"id": "3f2504e0-4f89-11d3-9a0c-0305e82c3301", "name": "Les Aventuriers",
                   "participants": [{"name": "Ana", "email": "ana@example.org"}, {"name": "Ben", "email": "ben@example.org"}],
                   "numberOfParticipants": 2}]}])"));
    ASSERT_TRUE(sessions);
    const Session& session = sessions->values.at(0);
    EXPECT_EQ(session.internalId.pid, 16444);
    EXPECT_EQ(session.teams.at(0).participants.at(1).email, "ben@example.org");
    EXPECT_EQ(session.teams.at(0).numberOfParticipants, 2);

    // Scene and Session can also be parsed alone, from a bare object with no list or wrapper
    // around it.
    auto scene = Scene::CreateFromJSON(R"({"key": "alone", "timer": 30})");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->timer, 30);
    auto one = Session::CreateFromJSON(R"({"id": "9"})");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->id, "9");
}

TEST(JsonMapping, MalformedJsonGivesAnErrorAndNoRecord) {
    // In turn: no input, an object and an array cut short, a trailing comma, a cut-off keyword,
    // and a string with the byte 0xFF, which cannot occur in UTF-8.
    for (const char* json : {"", "{", "{\"stages\": [", "{\"name\": \"x\",}", "nul", "{\"name\": \"\xff\"}"}) {
        // A fresh capture for each input makes the count below cover one parse: each failure must
        // log exactly one error, not one for each nesting level it unwinds.
        Engine::LogCapture log;
        std::string error;
        EXPECT_FALSE(Scenario::CreateFromJSON(json, &error)) << json;
        EXPECT_NE(error.find("malformed JSON"), std::string::npos) << json << ": " << error;
        EXPECT_EQ(log.Texts(Engine::LogLevel::Error).size(), 1u);
    }
}

// Numbers written as strings are refused like any other wrong type (see json_record.h).
TEST(JsonMapping, WrongTypesNameTheMembersPath) {
    struct Case {
        std::string json;
        // The complete text, compared for equality: the member's path, a colon and the complaint.
        // When the document itself has the wrong type there is no path, as in the last case.
        std::string error;
    };
    // Path indexes count from 0, so two empty stages before the bad one give stages[2]. 1.5 is
    // reported as a number, not an integer. 3000000000 is a proper integer but exceeds 2147483647,
    // the most a signed 32-bit integer holds, so it gets the range message instead of a type
    // message.
    const Case cases[] = {
        {R"({"stages": [{}, {}, {"scenes": [{"order": "1"}]}]})", "stages[2].scenes[0].order: expected an integer, found string"},
        {R"({"stages": [{"scenes": [{"order": 1.5}]}]})", "stages[0].scenes[0].order: expected an integer, found number"},
        {R"({"stages": [{"scenes": [{"reward": 3000000000}]}]})", "stages[0].scenes[0].reward: integer out of range"},
        {R"({"stages": [{"scenes": [{"timer": null}]}]})", "stages[0].scenes[0].timer: expected an integer, found null"},
        {R"({"stages": [{"x": "5.3"}]})", "stages[0].x: expected a number, found string"},
        {R"({"isMapBased": 1})", "isMapBased: expected true or false, found integer"},
        {R"({"isMapBased": "true"})", "isMapBased: expected true or false, found string"},
        {R"({"name": 12})", "name: expected a string, found integer"},
        {R"({"stages": {"0": {}}})", "stages: expected an array, found object"},
        {R"({"stages": [3]})", "stages[0]: expected an object, found integer"},
        {R"({"internalId": {"timestamp": "1523346469"}})", "internalId.timestamp: expected an integer, found string"},
        {R"({"stages": [{"scenes": [{"successLoot": ["a", 2]}]}]})", "stages[0].scenes[0].successLoot[1]: expected a string, found integer"},
        {R"({"scenarioAssets": [{"localPath": false}]})", "scenarioAssets[0].localPath: expected a string, found boolean"},
        {"[1, 2]", "expected an object, found array"},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        std::string error;
        // These documents are all well-formed JSON. One bad member anywhere refuses the whole
        // scenario; no partly filled record comes back.
        EXPECT_FALSE(Scenario::CreateFromJSON(c.json, &error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
        EXPECT_TRUE(log.ContainsSubstring(c.error)) << c.json;
    }
    std::string error;
    // The wrapper counts as part of the path, hence "values[1]". The first element is good, yet
    // the list is still refused as a whole.
    EXPECT_FALSE(CommonAssetList::CreateFromJSON(Wrap(R"([{"key": "a"}, {"scenarioIds": [1]}])"), &error));
    EXPECT_EQ(error, "values[1].scenarioIds[0]: expected a string, found integer");
}

}  // namespace

namespace {

// Editors save documents with a UTF-8 byte-order mark in front; the platform may pass it on.
TEST(JsonMapping, ScenarioDocumentWithAByteOrderMark) {
    Engine::LogCapture log;
    std::string error;
    // The mark is the three bytes EF BB BF. A hex escape takes in every hex digit that follows, so
    // the literal relies on the brace after \xBF to end it; a letter from a to f there would
    // change the byte.
    auto scenario = Scenario::CreateFromJSON("\xEF\xBB\xBF{\"id\": \"7\", \"stages\": [{\"name\": \"Quai\", \"order\": 1}]}", &error);
    ASSERT_TRUE(scenario) << error;
    EXPECT_EQ(scenario->id, "7");
    ASSERT_EQ(scenario->stages.size(), 1u);
    EXPECT_EQ(scenario->stages[0].name, "Quai");
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Error).empty());
}

}  // namespace
