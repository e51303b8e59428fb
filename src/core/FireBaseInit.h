#pragma once

#include <memory>
#include <optional>
#include <string>

#include "JsonAccess.h"
#include "PushService.h"

class GS;

// Push notifications: registers with the push service when the client starts, keeps the
// registration token for the login requests (GS.firebaseTokenId), and turns a tournament's
// "GameOver" message into the result details for the tournament result popup
// (GS.seams.tournamentResult).
class FireBaseInit {
public:
    explicit FireBaseInit(GS& gs);
    ~FireBaseInit();
    FireBaseInit(const FireBaseInit&) = delete;
    FireBaseInit& operator=(const FireBaseInit&) = delete;

    // Asks the push service whether it is usable; subscribes to the token and the messages
    // when it is, logs the reported status otherwise.
    void Start();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const PushService::Data& data);

    // The result details of a "GameOver" message: "scores" (the parsed array), and the texts
    // "tournament_list_id", "players", "tname", and "ischips". No value for any other message.
    static std::optional<Json> ResultDetails(const PushService::Data& data);

private:
    GS& gs_;
    // Held by the service's callbacks, which may outlive this object.
    std::shared_ptr<FireBaseInit*> self_;
};
