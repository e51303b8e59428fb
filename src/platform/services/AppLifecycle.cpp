#include "AppLifecycle.h"

#include <vector>

int AppLifecycle::Subscribe(Handler handler) {
    const int id = nextId_++;
    handlers_.emplace(id, std::move(handler));
    return id;
}

void AppLifecycle::Unsubscribe(int id) {
    handlers_.erase(id);
}

void AppLifecycle::Raise(Event event) {
    // A handler may subscribe or unsubscribe; work on the ids present now.
    std::vector<int> ids;
    for (const auto& entry : handlers_) ids.push_back(entry.first);
    for (int id : ids) {
        auto it = handlers_.find(id);
        if (it == handlers_.end()) continue;
        Handler handler = it->second;
        handler(event);
    }
}
