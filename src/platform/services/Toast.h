#pragma once

#include <functional>
#include <string>

// Short non-blocking messages. durationCode 0 is a short toast; any other code a long one.
class Toast {
public:
    // Draws a toast in the app: the message (empty: take the current one away) and how long
    // it stays, in wall-clock milliseconds.
    using Presenter = std::function<void(const std::string& message, int durationMs)>;

    virtual ~Toast() = default;

    virtual void ShowToast(const std::string& message, int durationCode) = 0;
    // Where the platform has no toast of its own, the app draws it: the toast hands every
    // message to the presenter. A platform that draws its own toasts ignores it. An empty
    // presenter removes it.
    virtual void SetPresenter(Presenter presenter) { (void)presenter; }
};
