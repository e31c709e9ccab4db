#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;

/// A multicast callback. Subscribers run in subscription order; subscribing or unsubscribing during an
/// Invoke takes effect after it.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) {
        EventToken token = nextToken++;
        if (invoking > 0) {
            pendingAdds.push_back({token, std::move(handler), false});
        } else {
            subscribers.push_back({token, std::move(handler), false});
        }
        return token;
    }

    void Unsubscribe(EventToken token) {
        for (auto& s : subscribers) {
            if (s.token == token) {
                s.removed = true;
            }
        }
        std::erase_if(pendingAdds, [token](const Subscriber& s) { return s.token == token; });
        if (invoking == 0) {
            Compact();
        }
    }

    void Invoke(Args... args) {
        ++invoking;
        std::size_t count = subscribers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!subscribers[i].removed) {
                // A copy, so a handler that unsubscribes itself stays alive while it runs.
                Handler handler = subscribers[i].handler;
                handler(args...);
            }
        }
        if (--invoking == 0) {
            Compact();
            for (auto& s : pendingAdds) {
                subscribers.push_back(std::move(s));
            }
            pendingAdds.clear();
        }
    }

    void Clear() {
        for (auto& s : subscribers) {
            s.removed = true;
        }
        pendingAdds.clear();
        if (invoking == 0) {
            Compact();
        }
    }

    std::size_t subscriberCount() const {
        return static_cast<std::size_t>(
            std::count_if(subscribers.begin(), subscribers.end(), [](const Subscriber& s) { return !s.removed; }));
    }

private:
    struct Subscriber {
        EventToken token;
        Handler handler;
        bool removed;
    };

    void Compact() {
        std::erase_if(subscribers, [](const Subscriber& s) { return s.removed; });
    }

    std::vector<Subscriber> subscribers;
    std::vector<Subscriber> pendingAdds;
    EventToken nextToken = 1;
    int invoking = 0;
};

} // namespace engine
