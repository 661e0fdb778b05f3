// Ordered listener lists. Listeners "configured with the scene" and listeners added at run time
// are kept apart: RemoveAllListeners() drops only the run-time ones, and copying a list (when a
// template is copied) keeps only the configured ones. Raising calls configured listeners first,
// then run-time ones, each in the order added. A listener added during a raise is not called by
// that raise; one removed during a raise is not called if its turn has not come yet.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

using ListenerId = std::uint64_t;

template <class... Args>
class EventList {
public:
    using Function = std::function<void(Args...)>;

    EventList() = default;
    EventList(const EventList& other) { CopyConfigured(other); }
    EventList& operator=(const EventList& other) {
        if (this != &other) {
            entries_.clear();
            CopyConfigured(other);
        }
        return *this;
    }
    EventList(EventList&&) noexcept = default;
    EventList& operator=(EventList&&) noexcept = default;

    ListenerId AddListener(Function fn) { return Add(std::move(fn), false, nullptr, {}); }
    ListenerId AddConfiguredListener(Function fn) { return Add(std::move(fn), true, nullptr, {}); }

    // Member-function listeners can be removed by naming the same object and function again.
    template <class T>
    ListenerId AddListener(T* target, void (T::*method)(Args...)) {
        return Add([target, method](Args... args) { (target->*method)(args...); }, false, target,
                   MethodKey(method));
    }
    template <class T>
    void RemoveListener(T* target, void (T::*method)(Args...)) {
        auto key = MethodKey(method);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (!(*it)->configured && (*it)->owner == target && (*it)->method == key) {
                (*it)->removed = true;
                entries_.erase(it);
                return;
            }
        }
    }

    void RemoveListener(ListenerId id) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [id](auto& e) { return e->id == id; });
        if (it != entries_.end()) {
            (*it)->removed = true;
            entries_.erase(it);
        }
    }

    void RemoveAllListeners() {
        std::erase_if(entries_, [](auto& e) {
            if (e->configured) return false;
            e->removed = true;
            return true;
        });
    }
    void RemoveAllConfiguredListeners() {
        std::erase_if(entries_, [](auto& e) {
            if (!e->configured) return false;
            e->removed = true;
            return true;
        });
    }

    int Count() const { return static_cast<int>(entries_.size()); }
    int ConfiguredCount() const {
        return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return e->configured; }));
    }
    int RuntimeCount() const { return Count() - ConfiguredCount(); }
    bool HasListeners() const { return !entries_.empty(); }

    void Invoke(Args... args) {
        if (entries_.empty()) return;
        // The snapshot makes adds during the raise wait for the next raise; the removed flag
        // makes removals during the raise take effect at once.
        std::vector<std::shared_ptr<Entry>> snapshot;
        snapshot.reserve(entries_.size());
        for (auto& e : entries_)
            if (e->configured) snapshot.push_back(e);
        for (auto& e : entries_)
            if (!e->configured) snapshot.push_back(e);
        for (auto& e : snapshot)
            if (!e->removed) e->fn(args...);
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        Function fn;
        ListenerId id;
        bool configured;
        bool removed = false;
        const void* owner;
        Key method;
    };

    template <class M>
    static Key MethodKey(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    ListenerId Add(Function fn, bool configured, const void* owner, Key method) {
        static std::uint64_t next = 1;  // ids are unique per process; only compared for equality
        auto entry = std::make_shared<Entry>(Entry{std::move(fn), next++, configured, false, owner, method});
        ListenerId id = entry->id;
        entries_.push_back(std::move(entry));
        return id;
    }

    void CopyConfigured(const EventList& other) {
        for (auto& e : other.entries_)
            if (e->configured) entries_.push_back(std::make_shared<Entry>(*e));
    }

    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace Engine
