/*
 * Replaces the network with direct calls: handlers run synchronously inside the method that
 * triggers them, so a test sees their effects on return. Outgoing events collect in a list and
 * incoming ones are looked up by name in a map. Handlers must be set before the call that should
 * reach them, OnOpen before Connect() in particular, because nothing is queued or replayed.
 */
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "SocketIo.h"

// A scripted stand-in for the Socket.IO client in tests of what sits above it. The test
// plays the server: it opens, fails or drops the connection and delivers events.
class FakeSocketIo : public SocketIo {
public:
    struct Emitted {
        std::string event;
        Json payload;
    };

    void SetUrl(const std::string& url) override { url_ = url; }
    const std::string& url() const override { return url_; }
    void Connect() override {
        ++connectCalls;
        // Counted above even when already open, but the open handler does not run a second time.
        if (connected_) return;
        if (acceptConnections) Open();
    }
    bool Emit(const std::string& event, const Json& payload) override {
        if (!connected_) {
            // An event sent while closed is counted here and leaves no entry in `emitted`.
            ++dropped;
            return false;
        }
        emitted.push_back({event, payload});
        return true;
    }
    void On(const std::string& event, EventHandler handler) override {
        // One handler per event name: a later registration replaces the earlier one.
        handlers_[event] = std::move(handler);
    }
    void OnOpen(Notify handler) override { onOpen_ = std::move(handler); }
    void OnError(Notify handler) override { onError_ = std::move(handler); }
    void OnClose(Notify handler) override { onClose_ = std::move(handler); }
    bool IsConnected() const override { return connected_; }
    void Close() override {
        ++closeCalls;
        // Unlike Drop(), closing from the client's side does not run the close handler.
        connected_ = false;
    }

    // ---- the test's side ----
    void Open() {
        connected_ = true;
        if (onOpen_) onOpen_("open");
    }
    void Fail(const std::string& reason = "transport error") {
        if (onError_) onError_(reason);
    }
    void Drop(const std::string& reason = "transport close") {
        connected_ = false;
        if (onClose_) onClose_(reason);
    }
    void Deliver(const std::string& event, const Json& payload) {
        auto it = handlers_.find(event);
        // An event without a handler is ignored. The connection state is not consulted, so events
        // can be delivered while closed.
        if (it != handlers_.end() && it->second) it->second(payload);
    }
    std::vector<std::string> EmittedEvents() const {
        std::vector<std::string> out;
        for (const Emitted& e : emitted) out.push_back(e.event);
        return out;
    }

    bool acceptConnections = true;  // Connect() opens at once
    int connectCalls = 0;
    int closeCalls = 0;
    int dropped = 0;
    std::vector<Emitted> emitted;

private:
    std::string url_;
    bool connected_ = false;
    std::map<std::string, EventHandler> handlers_;
    Notify onOpen_, onError_, onClose_;
};
