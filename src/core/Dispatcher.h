#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Event.h"
#include "JsonAccess.h"

// Requests out and events in: builds request frames for the socket session's sender, and
// calls the handler registered for a received event's code.
class Dispatcher {
public:
    using Handler = std::function<void(const Json& eventFrame)>;

    // Builds {"en": code, "data": payload} and hands it to `sendData`.
    void Emit(const std::string& eventCode, const Json& payload);
    // The socket session's sender (set while the session exists).
    std::function<void(const Json& frame)> sendData;
    // Whether the session is ready: connected, no reconnection or re-login under way (set
    // while the session exists). Requests that must not be lost wait for it.
    std::function<bool()> sessionReady;

    // Every received server frame.
    Event<const Json&> OnSocketResponse;

    // Only codes of the dispatch table have a slot; "ALLIN" shares the slot of "CALL".
    void RegisterHandler(const std::string& eventCode, Handler handler);
    static const std::vector<std::string>& DispatchCodes();
    // Calls the handler of the event's code, if there is one; an exception from it is
    // logged and contained. False when no handler takes the code.
    bool Dispatch(const std::string& eventCode, const Json& event);

private:
    std::unordered_map<std::string, Handler> handlers_;
};
