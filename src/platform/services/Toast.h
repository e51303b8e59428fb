#pragma once

#include <string>

// Short non-blocking messages. durationCode 0 is a short toast; any other code a long one.
class Toast {
public:
    virtual ~Toast() = default;

    virtual void ShowToast(const std::string& message, int durationCode) = 0;
};
