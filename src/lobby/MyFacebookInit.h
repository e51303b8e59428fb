#pragma once

#include <string>

// The Facebook sign-in: login with read permissions, the user-details query, logout, the link
// share that earns the share bonus, and the friends query. One instance for the whole run.
class MyFacebookInit {
public:
    static MyFacebookInit& Inst();

    // Starts a Facebook login (the login screen's "facebook", the profile's "fblogIn").
    void FacebookLoginCall();
    // Logs out and ends on the login screen with the stored login kind reset.
    void FacebookLogOut();
    // The link share for the share bonus.
    void Share();
    // The friends query.
    void GetUserFriend();
};
