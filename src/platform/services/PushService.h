#pragma once

#include <functional>
#include <map>
#include <string>

// The device's push notifications: a registration token for this installation, and the data
// messages sent to it. Every callback runs on the main thread (the desktop service always
// after the call has returned; the fake may answer inside it, so callers must not depend on
// either order).
class PushService {
public:
    // A data message: text keys to text values (empty when the message carried no data).
    using Data = std::map<std::string, std::string>;
    // available, and the service's status in words ("available", or why not).
    using StatusCallback = std::function<void(bool available, const std::string& status)>;
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const Data& data)>;

    virtual ~PushService() = default;

    // Asks whether the service can be used here; `done` runs once.
    virtual void CheckAvailability(StatusCallback done) = 0;
    // Starts delivery: the token once it is known (and again whenever it changes) and every
    // data message. Empty handlers stop delivery.
    virtual void Subscribe(TokenHandler onToken, MessageHandler onMessage) = 0;
};
