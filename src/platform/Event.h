#pragma once

#include <functional>
#include <map>
#include <memory>

// A process-wide list of handlers. Subscribe returns a token; the handler stays
// subscribed while the token lives. Handlers added or removed while the event is being
// raised take effect from the next raise.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&&) noexcept = default;
        Subscription& operator=(Subscription&& other) noexcept {
            reset();
            list_ = std::move(other.list_);
            id_ = other.id_;
            return *this;
        }
        ~Subscription() { reset(); }
        void reset() {
            if (auto list = list_.lock()) list->erase(id_);
            list_.reset();
        }

    private:
        friend class Event;
        std::weak_ptr<std::map<int, Handler>> list_;
        int id_ = 0;
    };

    [[nodiscard]] Subscription Subscribe(Handler h) {
        Subscription s;
        s.id_ = nextId_++;
        (*handlers_)[s.id_] = std::move(h);
        s.list_ = handlers_;
        return s;
    }

    void Raise(Args... args) const {
        auto snapshot = *handlers_;
        for (auto& [id, h] : snapshot)
            if (handlers_->count(id)) h(args...);
    }

    size_t Count() const { return handlers_->size(); }

private:
    std::shared_ptr<std::map<int, Handler>> handlers_ = std::make_shared<std::map<int, Handler>>();
    int nextId_ = 1;
};
