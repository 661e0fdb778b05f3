/*
 * Tests a dictionary that keeps insertion order and can be flattened into two parallel arrays,
 * keys and values, for storage. OnBeforeSerialize fills the arrays from the dictionary;
 * OnAfterDeserialize rebuilds the dictionary from them and empties them.
 */
#include "inventory/serializable_dictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "inventory/items_infos.h"

namespace {
using Orvik::Utility::SerializableDictionary;

TEST(SerializableDictionary, KeysAreIdentitiesInInsertionOrder) {
    Orvik::Inventory::CategoryItemListOfItemDictionary d;
    auto a = std::make_shared<Orvik::Inventory::CategoryItem>(Orvik::Inventory::CategoryItem{"Keys", nullptr});
    auto b = std::make_shared<Orvik::Inventory::CategoryItem>(Orvik::Inventory::CategoryItem{"Keys", nullptr});
    // This name would come first alphabetically, so finding it last shows that entries are not
    // sorted.
    auto c = std::make_shared<Orvik::Inventory::CategoryItem>(Orvik::Inventory::CategoryItem{"Aardvark", nullptr});
    d.dictionary.Set(a, {});
    d.dictionary.Set(b, {});
    d.dictionary.Set(c, {});
    EXPECT_EQ(d.dictionary.Count(), 3u) << "equal names, two keys";
    // Addresses are compared because two of the categories have equal names and could not be told
    // apart by them.
    std::vector<Orvik::Inventory::CategoryItem*> order;
    for (auto& [k, v] : d.dictionary) order.push_back(k.get());
    EXPECT_EQ(order, (std::vector<Orvik::Inventory::CategoryItem*>{a.get(), b.get(), c.get()}));
    d.dictionary.Remove(b);
    EXPECT_EQ(d.dictionary.begin()->first, a);
    EXPECT_EQ((d.dictionary.begin() + 1)->first, c);
    EXPECT_NE(d.dictionary.Find(c), nullptr);
}

TEST(SerializableDictionary, StoresAsTwoArraysAndRebuildsFromThem) {
    SerializableDictionary<std::string, int> d;
    d.dictionary.Set("b", 1);
    d.dictionary.Set("a", 2);
    d.OnBeforeSerialize();
    EXPECT_EQ(d.keys, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(d.values, (std::vector<int>{1, 2}));

    SerializableDictionary<std::string, int> loaded;
    // The pairs are x=1, y=2, x=3. The second x overwrites the value but keeps the first position,
    // and z is dropped for lack of a value, which leaves two entries.
    loaded.keys = {"x", "y", "x", "z"};
    loaded.values = {1, 2, 3};  // z has no value
    loaded.OnAfterDeserialize();
    EXPECT_TRUE(loaded.keys.empty());
    EXPECT_TRUE(loaded.values.empty());
    ASSERT_EQ(loaded.dictionary.Count(), 2u);
    EXPECT_EQ(loaded.dictionary.begin()->first, "x");
    EXPECT_EQ(*loaded.dictionary.Find("x"), 3) << "a repeated key keeps the last value";
    EXPECT_EQ(loaded.dictionary.Find("z"), nullptr);
}

}  // namespace
