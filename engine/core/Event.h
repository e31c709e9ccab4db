#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;

namespace detail {
// What a connection needs of an event without knowing its arguments.
class EventCore {
public:
    virtual ~EventCore() = default;
    /// Ends a subscription. A connection's end is immediate, even inside a running invoke, as the
    /// subscriber may be gone; an unsubscribe by token waits for the invoke to end.
    virtual void Remove(EventToken token, bool immediate) = 0;
};
} // namespace detail

/// A subscription that ends when it is released or destroyed. It holds its event weakly, so either side may
/// go first: an event that is gone makes releasing a no-op.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventCore> core, EventToken token)
        : core(std::move(core)), token(token) {}
    Connection(Connection&& other) noexcept
        : core(std::move(other.core)), token(std::exchange(other.token, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Release();
            core = std::move(other.core);
            token = std::exchange(other.token, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Release(); }

    /// Unsubscribes at once: the handler is not called again, not even later in an invoke that is running.
    void Release() {
        if (auto live = core.lock()) {
            live->Remove(token, true);
        }
        core.reset();
        token = 0;
    }
    bool connected() const { return token != 0 && !core.expired(); }

private:
    std::weak_ptr<detail::EventCore> core;
    EventToken token = 0;
};

/// A multicast callback. Subscribers run in subscription order; subscribing or unsubscribing during an
/// Invoke takes effect after it, except that a released Connection is never called again.
/// Components subscribe through Component::Listen, which ends the subscription when the component goes.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : core(std::make_shared<Core>()) {}
    /// A copy calls the same handlers, on its own list; connections made on the original stay with it.
    Event(const Event& other) : core(std::make_shared<Core>()) {
        core->subscribers = other.core->subscribers;
        core->nextToken = other.core->nextToken;
    }
    Event& operator=(const Event& other) {
        if (this != &other) {
            core = std::make_shared<Core>();
            core->subscribers = other.core->subscribers;
            core->nextToken = other.core->nextToken;
        }
        return *this;
    }

    /// For subscribers that live as long as the event; anything else takes a Connection.
    EventToken Subscribe(Handler handler) { return core->Add(std::move(handler)); }
    /// A subscription that ends with the returned connection.
    [[nodiscard]] Connection Connect(Handler handler) {
        EventToken token = core->Add(std::move(handler));
        return Connection(std::weak_ptr<detail::EventCore>(core), token);
    }
    void Unsubscribe(EventToken token) { core->Remove(token, false); }

    void Invoke(Args... args) {
        // Held for the whole invoke, so a handler that destroys the event's owner does not free the list.
        std::shared_ptr<Core> running = core;
        ++running->invoking;
        std::size_t count = running->subscribers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!running->subscribers[i].removed) {
                running->subscribers[i].handler(args...);
            }
        }
        if (--running->invoking == 0) {
            running->Settle();
        }
    }

    void Clear() {
        core->pendingAdds.clear();
        if (core->invoking == 0) {
            core->subscribers.clear();
            return;
        }
        for (const auto& s : core->subscribers) {
            core->pendingRemovals.push_back(s.token);
        }
    }

    /// Subscribers the next invoke will call.
    std::size_t subscriberCount() const {
        std::size_t count = core->pendingAdds.size();
        for (const auto& s : core->subscribers) {
            bool leaving = s.removed || std::find(core->pendingRemovals.begin(), core->pendingRemovals.end(),
                                                  s.token) != core->pendingRemovals.end();
            count += leaving ? 0 : 1;
        }
        return count;
    }

private:
    struct Subscriber {
        EventToken token;
        Handler handler;
        bool removed = false;
    };

    struct Core : detail::EventCore {
        // Handlers are not copied or moved while the event is being invoked: additions wait, and removals
        // wait too (or only mark their subscriber, for a released connection) until the invoke ends.
        std::vector<Subscriber> subscribers;
        std::vector<Subscriber> pendingAdds;
        std::vector<EventToken> pendingRemovals;
        EventToken nextToken = 1;
        int invoking = 0;

        EventToken Add(Handler handler) {
            EventToken token = nextToken++;
            if (invoking > 0) {
                pendingAdds.push_back({token, std::move(handler)});
            } else {
                subscribers.push_back({token, std::move(handler)});
            }
            return token;
        }

        void Remove(EventToken token, bool immediate) override {
            std::erase_if(pendingAdds, [token](const Subscriber& s) { return s.token == token; });
            if (invoking > 0 && !immediate) {
                pendingRemovals.push_back(token);
                return;
            }
            for (auto& s : subscribers) {
                if (s.token == token) {
                    s.removed = true;
                }
            }
            if (invoking == 0) {
                Settle();
            }
        }

        void Settle() {
            for (EventToken token : pendingRemovals) {
                for (auto& s : subscribers) {
                    s.removed = s.removed || s.token == token;
                }
            }
            pendingRemovals.clear();
            std::erase_if(subscribers, [](const Subscriber& s) { return s.removed; });
            for (auto& s : pendingAdds) {
                subscribers.push_back(std::move(s));
            }
            pendingAdds.clear();
        }
    };

    std::shared_ptr<Core> core;
};

} // namespace engine
