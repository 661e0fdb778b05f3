// Lookups return the first match in list order, compare exactly, and return null on a miss.
#include <gtest/gtest.h>

#include "content/common_asset.h"
#include "content/loot.h"
#include "content/scenario.h"

using namespace Rovanter;

namespace {

// Checks the lookups by comparing returned pointers with addresses inside the lists, so a copy or
// a later duplicate would fail. The scenario built here lists B (order 2) before A (order 1),
// which keeps list position and order number from being confused. In A, two scenes share a name
// and two share order 1.
Scenario TwoStages() {
    Scenario s;
    Stage second;
    second.name = "B";
    second.order = 2;
    Stage first;
    first.name = "A";
    first.order = 1;
    Scene a1, a2, a3;
    a1.name = "Same";
    a1.order = 2;
    a1.key = "first";
    a2.name = "Same";
    a2.order = 1;
    a2.key = "second";
    a3.order = 1;  // an unnamed scene is never found by name
    first.scenes = {a1, a2, a3};
    s.stages = {second, first};
    return s;
}

TEST(Lookups, StagesAndScenes) {
    Scenario s = TwoStages();
    ASSERT_TRUE(s.Item(1));
    EXPECT_EQ(s.Item(1), &s.stages[1]) << "order 1 is the second stage in the list";
    EXPECT_EQ(s.Item("B"), &s.stages[0]);
    EXPECT_EQ(s.Item("b"), nullptr) << "case-sensitive";
    EXPECT_EQ(s.Item(3), nullptr);
    EXPECT_TRUE(s.ContainsStage("A"));
    EXPECT_FALSE(s.ContainsStage(""));

    const Stage& stage = *s.Item(1);
    EXPECT_EQ(stage.Item("Same")->key, "first") << "two scenes of one name: the first in document order";
    // The second and third scenes both have order 1; the one listed first wins.
    EXPECT_EQ(stage.Item(1)->key, "second");
    EXPECT_EQ(stage.Item(9), nullptr);
    EXPECT_TRUE(stage.ContainsScene("Same"));
    // The third scene's name is unset, and an unset name must not match the empty string.
    EXPECT_FALSE(stage.ContainsScene(""));
    // The scenario's first scene: stage of order 1, then its scene of order 1.
    EXPECT_EQ(s.Item(1)->Item(1)->key, "second");
}

TEST(Lookups, AssetsCommonAssetsAndLoot) {
    Scene scene;
    scene.assets.resize(3);
    scene.assets[0].key = "image-card";
    scene.assets[1].key = "image";
    scene.assets[2].key = "image";
    scene.assets[2].value = "later";
    // "image-card" comes first and contains "image", so a prefix or substring test would return
    // the wrong asset.
    EXPECT_EQ(scene.Item("image"), &scene.assets[1]) << "equality, not a substring test";
    EXPECT_EQ(scene.Item("Image"), nullptr);

    CommonAssetList common;
    common.values.resize(2);
    common.values[1].key = "cardback";
    EXPECT_EQ(common.Item("cardback"), &common.values[1]);
    EXPECT_EQ(common.Item("nothing"), nullptr);

    LootList loot;
    loot.values.resize(2);
    loot.values[0].key = "l";
    loot.values[1].key = "l";
    EXPECT_EQ(loot.Item("l"), &loot.values[0]);
    // std::as_const makes the lookup run on a const list.
    EXPECT_EQ(std::as_const(loot).Item("x"), nullptr);
}

}  // namespace
