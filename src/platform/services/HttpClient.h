#pragma once

#include <functional>
#include <string>

// HTTP requests. Every request is independent; its callback runs exactly once, on the
// main thread (the desktop client always after Get has returned; the fake may call back
// inside Get, so callers must not depend on either order). ok is true only for a
// successful (2xx) response; otherwise errorText says what went wrong and body holds
// whatever the server sent, if anything.
class HttpClient {
public:
    using Callback =
        std::function<void(bool ok, const std::string& body, const std::string& errorText)>;

    virtual ~HttpClient() = default;

    virtual void Get(const std::string& url, Callback callback) = 0;
};
