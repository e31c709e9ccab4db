#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;

/// A multicast callback. Subscribers run in subscription order; subscribing or unsubscribing during an
/// Invoke takes effect after it, as the list of subscribers is fixed when an invoke begins.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) {
        EventToken token = nextToken++;
        if (invoking > 0) {
            pendingAdds.push_back({token, std::move(handler)});
        } else {
            subscribers.push_back({token, std::move(handler)});
        }
        return token;
    }

    void Unsubscribe(EventToken token) {
        std::erase_if(pendingAdds, [token](const Subscriber& s) { return s.token == token; });
        if (invoking > 0) {
            pendingRemovals.push_back(token);
            return;
        }
        std::erase_if(subscribers, [token](const Subscriber& s) { return s.token == token; });
    }

    void Invoke(Args... args) {
        ++invoking;
        std::size_t count = subscribers.size();
        for (std::size_t i = 0; i < count; ++i) {
            subscribers[i].handler(args...);
        }
        if (--invoking == 0) {
            for (EventToken token : pendingRemovals) {
                std::erase_if(subscribers, [token](const Subscriber& s) { return s.token == token; });
            }
            pendingRemovals.clear();
            for (auto& s : pendingAdds) {
                subscribers.push_back(std::move(s));
            }
            pendingAdds.clear();
        }
    }

    void Clear() {
        pendingAdds.clear();
        if (invoking > 0) {
            for (const auto& s : subscribers) {
                pendingRemovals.push_back(s.token);
            }
            return;
        }
        subscribers.clear();
    }

    /// Subscribers the next invoke will call.
    std::size_t subscriberCount() const {
        std::size_t count = pendingAdds.size();
        for (const auto& s : subscribers) {
            if (std::find(pendingRemovals.begin(), pendingRemovals.end(), s.token) == pendingRemovals.end()) {
                ++count;
            }
        }
        return count;
    }

private:
    struct Subscriber {
        EventToken token;
        Handler handler;
    };

    // Handlers are not copied or moved while the event is being invoked: additions and removals wait.
    std::vector<Subscriber> subscribers;
    std::vector<Subscriber> pendingAdds;
    std::vector<EventToken> pendingRemovals;
    EventToken nextToken = 1;
    int invoking = 0;
};

} // namespace engine
