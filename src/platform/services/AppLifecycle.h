#pragma once

#include <functional>
#include <map>

// The app's life: pause and resume (sent to the background and back) and the end of the
// run. Handlers run on the main thread, in the order they subscribed.
class AppLifecycle {
public:
    enum class Event { Paused, Resumed, AboutToQuit };
    using Handler = std::function<void(Event)>;

    virtual ~AppLifecycle() = default;

    // Ends the app soon after the current event has been handled.
    virtual void Quit() = 0;

    // Returns an id for Unsubscribe.
    int Subscribe(Handler handler);
    void Unsubscribe(int id);

protected:
    void Raise(Event event);

private:
    std::map<int, Handler> handlers_;
    int nextId_ = 1;
};
