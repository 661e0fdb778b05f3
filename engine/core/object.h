// Identity and weak references for everything that lives in a scene (objects and components).
// An Object owns a small shared "life" record; Ref<T> holds that record and reads as none once
// the object is destroyed, so no engine code keeps a raw pointer across frames.
// While a subtree is being copied (World::Instantiate), a CloneScope maps the originals' life
// records to the copies', and copying a Ref inside the subtree points it at the copy.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Engine {

class Object;

struct Life {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    // Copies take their identity from the active CloneScope (a fresh one outside a copy).
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::shared_ptr<Life>& LifeRecord() const { return life_; }
    std::uint64_t InstanceId() const { return id_; }

private:
    std::shared_ptr<Life> life_;
    std::uint64_t id_;
};

// Active while a subtree is copied; maps original life records to the copies' records.
class CloneScope {
public:
    CloneScope();
    ~CloneScope();
    CloneScope(const CloneScope&) = delete;
    CloneScope& operator=(const CloneScope&) = delete;

    void Reserve(const Object& original);  // gives the future copy of `original` its record
    static CloneScope* Active();
    // The record a copied reference should hold: the copy's when the target is inside the copied
    // subtree, the original otherwise.
    static std::shared_ptr<Life> Remap(const std::shared_ptr<Life>& life);
    std::shared_ptr<Life> Claim(const Object& original);

private:
    std::unordered_map<const Life*, std::shared_ptr<Life>> map_;
    CloneScope* previous_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: reads naturally as `Ref<T> r = nullptr`
    Ref(T* target) : life_(target ? target->LifeRecord() : nullptr) {}  // NOLINT
    Ref(T& target) : life_(target.LifeRecord()) {}                       // NOLINT
    Ref(const Ref& other) : life_(CloneScope::Remap(other.life_)) {}
    Ref(Ref&&) noexcept = default;
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : life_(CloneScope::Remap(other.Record())) {}  // NOLINT
    Ref& operator=(const Ref& other) {
        life_ = other.life_;
        return *this;
    }
    Ref& operator=(Ref&&) noexcept = default;

    T* Get() const { return life_ && life_->object ? static_cast<T*>(life_->object) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    // Alive checks need no complete type, so a header can test a Ref to a declared-only class.
    explicit operator bool() const { return life_ && life_->object != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return !static_cast<bool>(*this); }
    const std::shared_ptr<Life>& Record() const { return life_; }

private:
    std::shared_ptr<Life> life_;
};

}  // namespace Engine
