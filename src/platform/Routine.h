#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// A resumable routine: a C++20 coroutine that waits game time, real time, frames
// or a condition between its steps. Start one on an owner (Owner::StartRoutine);
// it then belongs to that owner and stops when the owner is destroyed.
//
//     Routine Countdown(Label* label) {
//         for (int s = 5; s > 0; --s) {
//             label->setText(QString::number(s));
//             co_await WaitForSeconds{1};
//         }
//     }
//
// A routine may co_await another Routine: the inner one runs to its end as part of the
// outer one (stopping the outer one stops both).
class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Awaiting a routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> outer) noexcept {
        handle_.promise().continuation = outer;
        return handle_;
    }
    void await_resume() {
        if (handle_ && handle_.promise().exception)
            std::rethrow_exception(handle_.promise().exception);
    }

    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a routine waits for. Each wait ends in a later frame than the one it began in.
struct Wait {
    enum class Kind { GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until, BackKey };
    Kind kind = Kind::NextFrame;
    double seconds = 0;               // GameSeconds, RealSeconds; poll interval for Until
    std::function<bool()> condition;  // Until
};

namespace routine_detail {
void Suspend(std::coroutine_handle<> leaf, Wait wait);
}

struct WaitAwaiter {
    Wait wait;
    bool await_ready() const { return wait.kind == Wait::Kind::Until && wait.condition(); }
    void await_suspend(std::coroutine_handle<> h) { routine_detail::Suspend(h, std::move(wait)); }
    void await_resume() const noexcept {}
};

// Game seconds: stretched by the time scale, frozen at scale 0.
inline WaitAwaiter WaitForSeconds(double seconds) {
    return {{Wait::Kind::GameSeconds, seconds, {}}};
}
// Real (wall-clock) seconds: unaffected by the time scale.
inline WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {{Wait::Kind::RealSeconds, seconds, {}}};
}
inline WaitAwaiter NextFrame() {
    return {{Wait::Kind::NextFrame, 0, {}}};
}
// After the tweens of this frame, before deferred destruction.
inline WaitAwaiter EndOfFrame() {
    return {{Wait::Kind::EndOfFrame, 0, {}}};
}
// Until the frame in which the device back key counts as released (the loop rests meanwhile).
inline WaitAwaiter WaitForBackKey() {
    return {{Wait::Kind::BackKey, 0, {}}};
}
// Until the condition holds; checked at once, then every pollSeconds of real time
// (every frame when 0).
//
// g++ 12 destroys a lambda temporary in a co_await expression twice, so a condition written
// in place may capture only what is trivially destructible (references, pointers, numbers);
// a condition with richer captures is bound to a name first and passed as that name.
template <class Condition>
WaitAwaiter WaitUntil(Condition&& condition, double pollSeconds = 0) {
    static_assert(std::is_lvalue_reference_v<Condition> ||
                      std::is_trivially_destructible_v<std::remove_cvref_t<Condition>>,
                  "capture only references, pointers or numbers in a condition written in a "
                  "co_await expression, or name the condition first");
    return {{Wait::Kind::Until, pollSeconds,
             std::function<bool()>(std::forward<Condition>(condition))}};
}
