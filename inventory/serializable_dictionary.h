// A dictionary that the engine stores as two parallel arrays: before storing, `keys` and
// `values` are filled from the dictionary in enumeration order; after loading, the dictionary
// is rebuilt from them and they are dropped. Enumeration follows insertion order. Keys compare
// by their own equality, so shared pointers are keys by identity (two categories with the same
// name are two keys).
#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Orvik::Utility {

template <class K, class V>
class InsertionOrderedMap {
public:
    using Entry = std::pair<K, V>;

    size_t Count() const { return entries_.size(); }
    bool ContainsKey(const K& key) const { return index_.contains(key); }
    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(const K& key) const { return const_cast<InsertionOrderedMap*>(this)->Find(key); }
    // Adds the key at the end, or replaces its value where it already stands.
    V& Set(const K& key, V value) {
        if (V* found = Find(key)) return *found = std::move(value);
        index_.emplace(key, entries_.size());
        return entries_.emplace_back(key, std::move(value)).second;
    }
    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        size_t at = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [k, i] : index_)
            if (i > at) --i;
        return true;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    void Reserve(size_t n) {
        entries_.reserve(n);
        index_.reserve(n);
    }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<K, size_t> index_;
};

template <class K, class V>
class SerializableDictionary {
public:
    std::vector<K> keys;
    std::vector<V> values;
    InsertionOrderedMap<K, V> dictionary;

    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        for (const auto& [k, v] : dictionary) {
            keys.push_back(k);
            values.push_back(v);
        }
    }

    // A repeated key keeps its first place and its last value. Keys without a value (a shorter
    // values array) are dropped rather than read past the end.
    void OnAfterDeserialize() {
        dictionary.Clear();
        dictionary.Reserve(keys.size());
        size_t n = std::min(keys.size(), values.size());
        for (size_t i = 0; i < n; ++i) dictionary.Set(keys[i], values[i]);
        keys.clear();
        values.clear();
    }
};

}  // namespace Orvik::Utility
