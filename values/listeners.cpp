#include "values/listeners.h"

#include <algorithm>

namespace quilvern {

namespace detail {

struct Handler {
    std::uint64_t id;
    std::function<void()> run;
    bool ended = false;
};

// Each handler is held by its own pointer, so that one added or ended while another
// runs never moves or destroys the one running.
struct Handlers {
    std::vector<std::unique_ptr<Handler>> list;
    std::uint64_t nextId = 1;
    int raising = 0;  // nested Raise calls under way

    void DropEnded() {
        std::erase_if(list, [](const std::unique_ptr<Handler>& h) { return h->ended; });
    }
};

}  // namespace detail

Subscription::Subscription(Subscription&& other) noexcept
    : handlers_(std::move(other.handlers_)), id_(std::exchange(other.id_, 0)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        End();
        handlers_ = std::move(other.handlers_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void Subscription::End() {
    const auto handlers = handlers_.lock();
    handlers_.reset();
    if (!handlers)
        return;
    for (auto& handler : handlers->list) {
        if (handler->id == id_)
            handler->ended = true;
    }
    if (handlers->raising == 0)
        handlers->DropEnded();
}

Listeners::Listeners() : handlers_(std::make_shared<detail::Handlers>()) {}

Listeners::~Listeners() = default;

std::uint64_t Listeners::Insert(std::function<void()> listener) {
    const std::uint64_t id = handlers_->nextId++;
    handlers_->list.push_back(
        std::make_unique<detail::Handler>(detail::Handler{id, std::move(listener)}));
    return id;
}

void Listeners::Add(std::function<void()> listener) {
    Insert(std::move(listener));
}

Subscription Listeners::Subscribe(std::function<void()> listener) {
    const std::uint64_t id = Insert(std::move(listener));
    return Subscription(handlers_, id);
}

void Listeners::Raise() const {
    // Kept alive for the whole raise, should a handler end the owner of this.
    const std::shared_ptr<detail::Handlers> handlers = handlers_;
    struct Under {
        detail::Handlers& h;
        explicit Under(detail::Handlers& h) : h(h) { ++h.raising; }
        ~Under() {
            if (--h.raising == 0)
                h.DropEnded();
        }
    } under(*handlers);
    const std::size_t count = handlers->list.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::Handler& handler = *handlers->list[i];
        if (!handler.ended)
            handler.run();
    }
}

}  // namespace quilvern
