#pragma once

#include <string>

// The Google sign-in: sign-in with an ID token, sign-out, disconnect. One instance for the run.
class SigninSampleScript {
public:
    static SigninSampleScript& Inst();

    // Starts a Google sign-in (the login screen's "gmail", the profile's "google").
    void OnSignIn();
    void OnSignOut();
    void OnDisconnect();
};
