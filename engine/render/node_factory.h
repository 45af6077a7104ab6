// The two-phase factory for render nodes whose constructors are protected: the caller allocates
// (`new (std::nothrow) T()` inside the class's own static create), this runs the init step and
// autoreleases on success, or deletes and returns null.
#pragma once

namespace engine::detail {

template <class T, class Init>
T* finishCreate(T* object, Init&& init) {
    if (object && init(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine::detail
