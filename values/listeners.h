#pragma once
// A notification that any number of handlers subscribe to. Raising it runs them at once,
// nested inside the call that raised it, in the order they subscribed. A later
// subscriber never replaces or wraps an earlier one.
//
// A handler that lives as long as the notification (a model's handler on its own fields)
// is added for good with Add. A subscriber that may go first, such as a view of a model,
// keeps the Subscription that Subscribe returns: when it ends, the handler is gone and
// never runs again, not even later in a Raise already under way.
//
// A field raises its change so that a handler may refuse it by throwing (a total that
// would overflow): the field then puts back what the change replaced, raising nothing,
// and the error goes on to its caller. Handlers that subscribed before the one that
// threw have already seen the change, so a handler that may refuse subscribes first and
// throws before it stores anything, or puts back what it stored.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quilvern {

namespace detail {
struct Handlers;
}

// One handler's place in a notification, ended when this goes.
class Subscription {
  public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription() { End(); }

    void End();

  private:
    friend class Listeners;
    Subscription(std::weak_ptr<detail::Handlers> handlers, std::uint64_t id)
        : handlers_(std::move(handlers)), id_(id) {}

    std::weak_ptr<detail::Handlers> handlers_;
    std::uint64_t id_ = 0;
};

class Listeners {
  public:
    Listeners();
    ~Listeners();
    // Subscriptions know it by its place.
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;

    void Add(std::function<void()> listener);
    [[nodiscard]] Subscription Subscribe(std::function<void()> listener);

    // A handler that subscribes another while it runs does not run the new one this time.
    void Raise() const;

    // Raises it; when a handler throws, runs `putBack` and rethrows.
    template <typename PutBack>
    void RaiseOrPutBack(PutBack&& putBack) const {
        try {
            Raise();
        } catch (...) {
            std::forward<PutBack>(putBack)();
            throw;
        }
    }

  private:
    std::uint64_t Insert(std::function<void()> listener);

    std::shared_ptr<detail::Handlers> handlers_;
};

}  // namespace quilvern
