// Routines: C++20 coroutines that wait across frames, owned by a component and driven by the
// World once per frame (or per fixed step). Inside a routine:
//
//   co_await NextFrame{};            resumes on the next frame, after OnUpdate
//   co_await WaitSeconds{1.5f};      seconds of scaled game time (time scale 0 waits forever)
//   co_await WaitSecondsRealtime{1}; seconds of unscaled time
//   co_await NextFixedStep{};        resumes in the next fixed step
//   co_await WaitUntil{pred};        resumes on the first later frame where pred() holds
//   co_await request;                any object with IsDone(): polled once per frame
//   co_await OtherRoutine();         runs the other routine to completion first
//
// A routine starts running at once (until its first wait) and ends when it returns, when it is
// stopped, or when its owner is disabled or destroyed; ending destroys its frame, so locals are
// released. An exception escaping a routine is logged as an error and ends it.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace Engine {

class World;

struct NextFrame {};
struct NextFixedStep {};
struct WaitSeconds {
    float seconds;
};
struct WaitSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};

template <class T>
concept AsyncOperation = requires(T& op) {
    { op.IsDone() } -> std::convertible_to<bool>;
};

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frame, Fixed, Seconds, Realtime, Predicate };

    struct WaitAwaiter {
        WaitKind kind;
        double seconds = 0;
        std::function<bool()> predicate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h);
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        Handle child;
        Handle parent{};
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle h);
        void await_resume();
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        std::int64_t waitFrame = 0;
        std::function<bool()> predicate;
        Handle child{};
        Handle continuation{};
        World* world = nullptr;
        std::exception_ptr error;

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        ~promise_type() {
            if (child) child.destroy();
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        WaitAwaiter await_transform(NextFrame) { return {WaitKind::Frame, 0, {}}; }
        WaitAwaiter await_transform(NextFixedStep) { return {WaitKind::Fixed, 0, {}}; }
        WaitAwaiter await_transform(WaitSeconds w) { return {WaitKind::Seconds, w.seconds, {}}; }
        WaitAwaiter await_transform(WaitSecondsRealtime w) { return {WaitKind::Realtime, w.seconds, {}}; }
        WaitAwaiter await_transform(WaitUntil w) { return {WaitKind::Predicate, 0, std::move(w.predicate)}; }
        ChildAwaiter await_transform(Routine&& r) { return {r.Release(), {}}; }
        template <AsyncOperation Op>
        WaitAwaiter await_transform(Op& op) {
            return {WaitKind::Predicate, 0, [&op] { return static_cast<bool>(op.IsDone()); }};
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_{};
};

}  // namespace Engine
