// An asset's kind is parsed once, where its record comes in (a JSON document or a cache file),
// and every user switches on it: a kind that disagreed with the type string would decode a
// picture as nothing, or try to download a text.
#include <gtest/gtest.h>

#include "content/common_asset.h"
#include "content/scenario.h"
#include "engine/serialization/nrbf_reader.h"

using namespace Rovanter;

namespace {

struct KindCase {
    const char* typeJson;  // the member as the document sends it, or nothing
    AssetKind kind;
};

// Exact names only, as the documents spell them: another letter case is another kind.
constexpr KindCase kKinds[] = {
    {R"("Image")", AssetKind::Image},  {R"("Video")", AssetKind::Video},   {R"("Audio")", AssetKind::Audio},
    {R"("Text")", AssetKind::Text},    {R"("Anchor")", AssetKind::Anchor}, {R"("Angle")", AssetKind::Angle},
    {R"("Size")", AssetKind::Size},    {R"("image")", AssetKind::Other},   {R"("TEXT")", AssetKind::Other},
    {R"(" Image")", AssetKind::Other}, {R"("Sprite")", AssetKind::Other},  {R"("")", AssetKind::None},
    {"null", AssetKind::None},         {nullptr, AssetKind::None},
};

std::string AssetJson(const KindCase& c) {
    std::string type = c.typeJson ? std::string(R"(, "type": )") + c.typeJson : std::string();
    return R"({"key": "k", "value": "/a")" + type + "}";
}

TEST(AssetKind, ScenarioDocumentAndCacheFileGiveEveryAssetItsKind) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.typeJson ? c.typeJson : "(no member)");
        const std::string asset = AssetJson(c);
        auto scenario = Scenario::CreateFromJSON(R"({"stages": [{"scenes": [{"assets": [)" + asset +
                                                 R"(]}]}], "scenarioAssets": [)" + asset + "]}");
        ASSERT_TRUE(scenario);
        const Asset& sceneAsset = scenario->stages.at(0).scenes.at(0).assets.at(0);
        EXPECT_EQ(sceneAsset.kind, c.kind);
        EXPECT_EQ(scenario->scenarioAssets.at(0).kind, c.kind);

        // The cache file keeps only the string; reading it back parses the kind again.
        Scenario stripped = *scenario;
        stripped.stages[0].scenes[0].assets[0].kind = AssetKind::None;
        auto read = Engine::Nrbf::Deserialize<Scenario>(Engine::Nrbf::Serialize(stripped));
        ASSERT_TRUE(read.value) << read.error;
        EXPECT_EQ(read.value->stages.at(0).scenes.at(0).assets.at(0).kind, c.kind);
        EXPECT_EQ(*read.value, *scenario);
    }
}

TEST(AssetKind, CommonAssetsDocumentAndTemplateFileGiveEveryCommonAssetItsKind) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.typeJson ? c.typeJson : "(no member)");
        auto list = CommonAssetList::CreateFromJSON("{\"values\": [" + AssetJson(c) + "]}");
        ASSERT_TRUE(list);
        EXPECT_EQ(list->values.at(0).kind, c.kind);
        CommonAssetList stripped = *list;
        stripped.values[0].kind = AssetKind::None;
        auto read = Engine::Nrbf::Deserialize<CommonAssetList>(Engine::Nrbf::Serialize(stripped));
        ASSERT_TRUE(read.value) << read.error;
        EXPECT_EQ(read.value->values.at(0).kind, c.kind);
    }
}

TEST(AssetKind, SetTypeKeepsTheKindWithTheString) {
    Asset a;
    a.SetType("Text");
    EXPECT_EQ(a.kind, AssetKind::Text);
    a.SetType("Image");  // a scene asset bound to a common asset's picture
    EXPECT_EQ(a.kind, AssetKind::Image);
    EXPECT_EQ(a.type, "Image");
    a.SetType(std::nullopt);
    EXPECT_EQ(a.kind, AssetKind::None);
    EXPECT_FALSE(a.type);
}

// Value assets carry their content in `value`: nothing to download, cache or decode.
TEST(AssetKind, OnlyTextsAnchorsAnglesAndSizesAreValueAssets) {
    const struct {
        AssetKind kind;
        bool value;
    } cases[] = {{AssetKind::Text, true},   {AssetKind::Anchor, true}, {AssetKind::Angle, true},
                 {AssetKind::Size, true},   {AssetKind::Image, false}, {AssetKind::Video, false},
                 {AssetKind::Audio, false}, {AssetKind::Other, false}, {AssetKind::None, false}};
    for (const auto& c : cases) EXPECT_EQ(IsValueAsset(c.kind), c.value) << static_cast<int>(c.kind);
}

}  // namespace
