#pragma once

#include <utility>

#include "Event.h"

// A value that announces its changes: reads like the value itself, and every assignment
// that changes it raises `changed` with the new value (an equal value raises nothing).
// The one owner writes it; everyone else subscribes instead of looking at it every frame.
template <class T>
class Watched {
public:
    Watched() = default;
    explicit Watched(T initial) : value_(std::move(initial)) {}
    // A copy is the value alone: it takes none of the subscribers.
    Watched(const Watched& other) : value_(other.value_) {}
    Watched& operator=(const Watched& other) { return *this = other.value_; }

    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }

    Watched& operator=(T value) {
        if (value == value_) return *this;
        value_ = std::move(value);
        changed.Raise(value_);
        return *this;
    }

    // Changes parts of the value in place, then announces it once (if it changed).
    template <class Fn>
    void Modify(Fn&& fn) {
        T copy = value_;
        std::forward<Fn>(fn)(copy);
        *this = std::move(copy);
    }

    friend bool operator==(const Watched& a, const T& b) { return a.value_ == b; }

    Event<const T&> changed;

private:
    T value_{};
};
