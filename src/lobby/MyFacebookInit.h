#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BrowserSignIn.h"
#include "JsonAccess.h"
#include "Scheduler.h"

// The Facebook sign-in: login with read permissions in the system browser, the user-details
// query, logout, the link share that earns the share bonus, and the friends query. One
// instance for the whole run (the login screen makes it).
class MyFacebookInit : public Owner {
public:
    MyFacebookInit();
    ~MyFacebookInit() override;
    static MyFacebookInit& Inst();
    static MyFacebookInit* Instance() { return inst_; }

    // Starts a Facebook login (the login screen's "facebook", the profile's "fblogIn").
    void FacebookLoginCall();
    // Logs out and ends on the login screen with the stored login kind reset.
    void FacebookLogOut();
    // The link share for the share bonus.
    void Share();
    // The friends query.
    void GetUserFriend();

    // The read permissions the login asks for.
    const std::vector<std::string> perms{"public_profile", "email"};
    // The friends the friends query returned, appended to by later queries.
    Json Friends = Json::array();
    // Kept for the friends' pictures.
    std::map<std::string, std::string> FriendImages;

    // The login tries the user details once more when they do not come; then it gives up.
    static constexpr int kLoginTries = 2;
    // The logout waits this long (real time) for the service to report no user.
    static constexpr double kLogOutSeconds = 5;
    static constexpr const char* kShareDescription = "Stunning animation and graphics,Must try it.";

private:
    void Login(int attempt);
    void OnLoggedIn(const BrowserSignIn::Grant& grant, int attempt);
    void OnUserDetails(bool ok, const std::string& body, const std::string& accessToken,
                       int attempt);
    void GiveUp(const char* toast);
    Routine LogOut();
    std::string GraphUrl(const std::string& path) const;

    // The access token of this run's last login, for the graph queries; in memory only.
    std::string accessToken_;
    RoutineHandle backKey_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    static MyFacebookInit* inst_;
};
