#include "engine/core/ref.h"

#include <algorithm>
#include <cstdio>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() { ++referenceCount_; }

void Ref::release() {
    if (referenceCount_ == 0) {
        std::fprintf(stderr, "engine: release of an object already released\n");
        return;
    }
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) objects_.push_back(object);
}

void AutoreleasePool::clear() {
    if (clearing_) return;
    clearing_ = true;
    // Objects released here may autorelease others from their destructors; those land in the
    // fresh vector and wait for the next drain.
    std::vector<Ref*> draining;
    draining.swap(objects_);
    for (Ref* object : draining) object->release();
    clearing_ = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
