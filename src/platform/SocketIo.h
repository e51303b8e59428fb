#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

// A Socket.IO session with one server, on the main namespace. Every callback runs on the
// main thread, in arrival order.
//
// Each Connect() that starts an attempt ends in exactly one of: "open" (the namespace is
// connected; a later end of the connection raises "close"), or "error" (the attempt
// failed: refused, timed out, handshake broken, connection refused by the server).
// Close() ends the session from this side and raises nothing.
//
// Nothing is queued: an Emit while not connected is dropped (and reported in the log).
class SocketIo {
public:
    using Json = nlohmann::ordered_json;
    using EventHandler = std::function<void(const Json& payload)>;
    using Notify = std::function<void(const std::string& reason)>;

    virtual ~SocketIo() = default;

    virtual void SetUrl(const std::string& url) = 0;
    virtual const std::string& url() const = 0;
    // Starts an attempt unless one is running or the session is connected.
    virtual void Connect() = 0;
    // Sends `42["event",payload]`. False when it was not sent (not connected, too big).
    virtual bool Emit(const std::string& event, const Json& payload) = 0;
    // One handler per event name; a later On replaces it.
    virtual void On(const std::string& event, EventHandler handler) = 0;
    virtual void OnOpen(Notify handler) = 0;
    virtual void OnError(Notify handler) = 0;
    virtual void OnClose(Notify handler) = 0;
    virtual bool IsConnected() const = 0;
    virtual void Close() = 0;
};
