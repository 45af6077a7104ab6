// A value that can be set once. The screen metrics are taken from the engine when the first
// scene is built; later window changes must not move the layout of scenes already laid out
// against them, so every later assignment is ignored without a word.
#pragma once

template <class T>
class AssignOnceType {
public:
    AssignOnceType() = default;
    virtual ~AssignOnceType() = default;

    virtual void set(const T& v) {
        if (assigned) return;
        assigned = true;
        value = v;
    }

    AssignOnceType& operator=(const T& v) {
        set(v);
        return *this;
    }

    operator const T&() const { return value; }

    bool isAssigned() const { return assigned; }

private:
    bool assigned = false;
    T value{};
};
