#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "BrowserSignIn.h"
#include "Scheduler.h"

class Node;

// The Google sign-in: sign-in with an ID token in the system browser, sign-out, disconnect.
// One instance for the run (the login screen makes it). Its status log, the five latest lines,
// shows on the login screen.
class SigninSampleScript : public Owner {
public:
    SigninSampleScript();
    ~SigninSampleScript() override;
    static SigninSampleScript& Inst();
    static SigninSampleScript* Instance() { return inst_; }

    // Starts a Google sign-in (the login screen's "gmail", the profile's "google").
    void OnSignIn();
    void OnSignOut();
    void OnDisconnect();

    // The status log, oldest first; a sixth line drops the oldest.
    const std::deque<std::string>& messages() const { return messages_; }
    void AddStatusText(const std::string& line);
    static constexpr size_t kMaxMessages = 5;
    // The element that shows the log, one line each (the login screen's).
    Node* statusText = nullptr;

    // What the ID token says of its holder (its payload read, not checked: the game server
    // checks it). Nothing when it is not a token with a subject.
    struct Identity {
        std::string id, name, email, picture;
    };
    static std::optional<Identity> ReadIdToken(const std::string& idToken);

    // The sign-in's configuration, built when the controller is made: the web client id and
    // the ID token asked for.
    BrowserSignIn::Provider configuration;

private:
    void Finish(const BrowserSignIn::Grant& grant);
    void Forget();

    std::deque<std::string> messages_;
    RoutineHandle backKey_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    static SigninSampleScript* inst_;
};
