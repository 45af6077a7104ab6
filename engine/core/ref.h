// Reference counting for scene-graph objects (nodes, scenes, actions, listeners).
//
// An object starts with a count of 1, owned by whoever called `new`. `autorelease()` hands that
// reference to the autorelease pool, which releases it at the end of the current frame: an object
// created during a frame and not retained by then (for instance by being added to a parent) is
// deleted when the frame ends. Containers (a parent's children, the action manager, the scene
// stack, the event dispatcher) retain what they hold and release it when they let go.
//
// The two-phase factory used by every node type:
//
//     static Foo* create() { return engine::createRef<Foo>(); }            // calls init()
//     static Foo* create(int n) { return engine::createRefWith<Foo>(&Foo::initWithCount, n); }
//
// or, inside the class body, ENGINE_CREATE_FUNC(Foo). Both allocate without throwing, construct,
// run the init function, autorelease on success, and delete and return nullptr on failure.
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count reaches 0.
    void release();
    // Gives one reference to the autorelease pool (released at the end of the frame).
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    unsigned referenceCount_ = 1;
};

// The pool drained by the director at the end of every frame. Tests may drain it themselves.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every object added so far, once per time it was added. Objects autoreleased while
    // the pool drains wait for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    bool clearing_ = false;
};

// Two-phase factory: new (nothrow), init(args...), autorelease; nullptr when either step fails.
template <class T, class... Args>
T* createRef(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// The same with a named init function: createRefWith<Tile>(&Tile::initWithNote, note, true).
template <class T, class Init, class... Args>
T* createRefWith(Init init, Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object && (object->*init)(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine

// Declares `static T* create()` running `init()`.
#define ENGINE_CREATE_FUNC(T) \
    static T* create() { return ::engine::createRef<T>(); }
