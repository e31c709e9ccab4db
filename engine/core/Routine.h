#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

/// Resumes in the routine pass of the first frame at which the scaled game clock has moved on by `seconds`.
struct WaitForSeconds {
    float seconds = 0.0f;
};
/// Resumes in the routine pass of the next frame.
struct NextFrame {};
/// Resumes at the end of the current frame, after drawing.
struct WaitForEndOfFrame {};
/// Resumes in the first routine pass at which the predicate holds.
/// When the predicate captures anything with a destructor (a Ref, a shared_ptr), build the wait as a named
/// object and co_await std::move(it): GCC 12 destroys such a temporary twice inside a co_await expression.
struct WaitUntil {
    std::function<bool()> predicate;
};
/// Resumes in the first routine pass at which the predicate no longer holds. The note on WaitUntil applies.
struct WaitWhile {
    std::function<bool()> predicate;
};

/// A resumable sequence: a coroutine member function returning Routine, started with Component::StartRoutine.
/// It may co_await the waits above or another Routine, which then runs to its end first.
class Routine {
public:
    enum class Wait : std::uint8_t { None, Seconds, NextFrame, EndOfFrame, Until, While, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double resumeAt = 0.0;
        std::uint64_t frame = 0;
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct WaitAwaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) noexcept {}
            void await_resume() noexcept {}
        };
        WaitAwaiter await_transform(WaitForSeconds w);
        WaitAwaiter await_transform(NextFrame w);
        WaitAwaiter await_transform(WaitForEndOfFrame w);
        WaitAwaiter await_transform(WaitUntil w);
        WaitAwaiter await_transform(WaitWhile w);
        Routine&& await_transform(Routine&& child) { return static_cast<Routine&&>(child); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle(handle) {}
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle); }
    bool done() const { return !handle || handle.done(); }

    // Awaiting a routine from another one runs it at once up to its first wait.
    bool await_ready() const noexcept { return done(); }
    bool await_suspend(Handle parent);
    void await_resume() noexcept {}

    /// The innermost routine this one is waiting on (itself when it waits on no other).
    Handle Leaf() const;
    Handle RawHandle() const { return handle; }

private:
    Handle handle;
};

/// Whether the routine's current wait is over, for the pass of the frame it is checked in.
bool RoutineReady(const Routine::promise_type& leaf, bool endOfFramePass);

} // namespace engine
