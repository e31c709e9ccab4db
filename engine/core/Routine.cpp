/*
 * Runs nested coroutines through waits that are checked once per pass. Awaiting a wait stores its
 * kind and deadline in the promise, and RoutineReady later compares that record with the clock,
 * the frame counter or the predicate. Awaiting another Routine links parent and child, so Leaf can
 * walk down to the innermost suspended one, and the child's final awaiter hands control back up.
 */
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        std::coroutine_handle<promise_type> parent = p.parent;
        // Cleared before control passes, or the resumed parent would still point at this finished
        // child.
        parent.promise().wait = Wait::None;
        parent.promise().child = {};
        return parent;
    }
    // With no parent, control returns to whoever called resume.
    return std::noop_coroutine();
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::Seconds;
    // At clock 10.0 a wait of 2.5 seconds gives 12.5.
    resumeAt = Time::time() + static_cast<double>(w.seconds);
    frame = Time::frameCount();
    return {false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::NextFrame;
    frame = Time::frameCount();
    return {false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
    wait = Wait::EndOfFrame;
    frame = Time::frameCount();
    return {false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Until;
    predicate = std::move(w.predicate);
    return {false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    wait = Wait::While;
    predicate = std::move(w.predicate);
    return {false};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) {
            handle.destroy();
        }
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) {
        handle.destroy();
    }
}

// The child runs to its first wait before `parent` is set. If it finishes there, its final awaiter
// finds no parent and comes back here, and false lets the parent carry on without suspending.
bool Routine::await_suspend(Handle parent) {
    handle.resume();
    if (handle.done()) {
        return false;
    }
    handle.promise().parent = parent;
    parent.promise().wait = Wait::Child;
    parent.promise().child = handle;
    return true;
}

Routine::Handle Routine::Leaf() const {
    Handle h = handle;
    while (h && h.promise().wait == Wait::Child && h.promise().child) {
        h = h.promise().child;
    }
    return h;
}

bool RoutineReady(const Routine::promise_type& leaf, bool endOfFramePass) {
    using Wait = Routine::Wait;
    if (endOfFramePass) {
        // Equality is allowed here, so a wait begun in this frame ends in the same frame.
        return leaf.wait == Wait::EndOfFrame && leaf.frame <= Time::frameCount();
    }
    switch (leaf.wait) {
    case Wait::None:
        return true;
    case Wait::Seconds:
        return Time::time() >= leaf.resumeAt;
    case Wait::NextFrame:
        // Strictly greater: a wait begun in frame 7 is over from frame 8.
        return Time::frameCount() > leaf.frame;
    case Wait::Until:
        // An empty predicate ends the wait; calling it would throw.
        return !leaf.predicate || leaf.predicate();
    case Wait::While:
        return !leaf.predicate || !leaf.predicate();
    case Wait::EndOfFrame:
    case Wait::Child:
        break;
    }
    return false;
}

} // namespace engine
