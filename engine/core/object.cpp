/*
 * Gives each object a fresh id and a shared Life record that references read through. For a
 * subtree copy, Reserve must run on the originals before copying starts, so that Remap can already
 * redirect references to copies not yet constructed; Claim later hands each copy its record. The
 * active scope is per thread, and scopes nest.
 */
#include "engine/core/object.h"

#include <atomic>

namespace Engine {
namespace {
std::atomic<std::uint64_t> nextId{1};
thread_local CloneScope* activeScope = nullptr;
}  // namespace

Object::Object() : life_(std::make_shared<Life>()), id_(nextId++) { life_->object = this; }

Object::Object(const Object& other) : id_(nextId++) {
    if (activeScope != nullptr) life_ = activeScope->Claim(other);
    if (!life_) life_ = std::make_shared<Life>();
    life_->object = this;
}

// References may keep the record alive after the object, so it is cleared here to make them read
// as none.
Object::~Object() { life_->object = nullptr; }

CloneScope::CloneScope() : previous_(activeScope) { activeScope = this; }
CloneScope::~CloneScope() { activeScope = previous_; }

CloneScope* CloneScope::Active() { return activeScope; }

void CloneScope::Reserve(const Object& original) {
    map_.emplace(original.LifeRecord().get(), std::make_shared<Life>());
}

std::shared_ptr<Life> CloneScope::Claim(const Object& original) {
    auto it = map_.find(original.LifeRecord().get());
    return it == map_.end() ? nullptr : it->second;
}

std::shared_ptr<Life> CloneScope::Remap(const std::shared_ptr<Life>& life) {
    if (activeScope == nullptr || !life) return life;
    auto it = activeScope->map_.find(life.get());
    return it == activeScope->map_.end() ? life : it->second;
}

}  // namespace Engine
