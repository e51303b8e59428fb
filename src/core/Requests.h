#pragma once

// The catalogue of every request the client sends. Nothing else builds a payload.
//
// A builder returns the request: its event code, its payload (keys in the protocol's order,
// amounts as exact JSON integers) and the busy indicator its sender shows. Send shows that
// indicator (10 s) and hands the frame to GS::SocketHandler_OnSocketEmit:
//
//   Requests::Send(Requests::Fold());
//   Requests::Send(Requests::Call(bet, Requests::Busy::None));       // from the bet selector
//   Requests::Send(Requests::Login(GameSession::Guest, Requests::Busy::Splash));
//   Requests::Send(Requests::Login(Requests::StoredLoginKind(gs.session), Requests::Busy::None,
//                                  password));                      // automatic login
//   gs.CallCustomPlayNow(Requests::StakeTable(TableMode::Diamonds, 100, true, 5,
//                                             PlayMode::Private));  // "STAJ" 2 s later
//
// The share bonus ("CFSB") and the purchase credit ("HP") wait until the session is ready
// (connected, no reconnection or re-login under way); every other request leaves at once,
// whatever the state of the connection, and is lost if the socket is closed.
//
// The builders read GS::Inst(): the device fields (GS._deviceType, the device id and the app
// version of the device info service), the stored login settings, the player's id and
// balances, and GS.firebaseTokenId. They build the payload when called: a login built after the
// push token arrived carries it.

#include <cstdint>
#include <string>

#include "GameEnums.h"
#include "JsonAccess.h"

namespace Requests {

// The busy indicator (PreLoader) a sender shows before its request: none, the normal style,
// or the splash style.
enum class Busy { None, Normal, Splash };

struct Request {
    std::string code;
    Json payload = Json::object();
    Busy busy = Busy::None;
    bool waitsForSession = false;  // held until the session is ready ("CFSB", "HP")
};

// Shows the request's busy indicator (10 s), then hands it to GS::SocketHandler_OnSocketEmit,
// at once or, for a request that waits for the session, once the session is ready.
void Send(const Request& request);
// Only the busy indicator (the delayed table join shows it at once and sends later).
void ShowBusy(const Request& request);
// How long a request's busy indicator stays up without an answer.
constexpr double kBusySeconds = 10;

// ---- account ----

// "GAME_LOGIN" for one login kind: guest ("Guest", "EN"), Facebook (the stored "_un",
// "_email", "_fid"), Google ("gun", "gemail", "gpp", "gid"), e-mail ("cName", "cEmail" and the
// password the caller read from the credential store). `secret` is the e-mail password, or
// for Facebook and Google the "token" that goes last: the provider's token right after a
// browser sign-in, else the game server's login token. A guest login uses none.
// `busy` is Splash from a login button, None from the e-mail form, the automatic login and the
// re-login. GameSession::None logs in as a guest.
Request Login(GameSession kind, Busy busy, const std::string& secret = {});
// The login kind of a stored "session" value: 2 Facebook, 3 Google, 4 e-mail, else guest.
GameSession StoredLoginKind(int32_t session);

struct Registration {
    std::string firstName, lastName, email, password, mobileNo;
};
// "REGISTER" from the e-mail registration form.
Request Register(const Registration& form);

// ---- tables ----

// "STAJ" from the stake popup: a private table (`privateTable`) or an online one; a
// come-and-play table when `mode` is PlayMode::ComePlay.
Request StakeTable(TableMode currency, int64_t stake, bool privateTable, int32_t seats,
                   PlayMode mode);
// "STAJ" for a tournament's table.
Request TournamentTable(TableMode currency, const std::string& tournamentListId);
// "STAJ" for the table an invitation names.
Request InvitedTable(const std::string& tableId);
// "RJT": back to the table the login reply names.
Request RejoinTable();
// "LT": leave the online table.
Request LeaveTable();
// "CALL" with the amount; Normal from the table's call button, None from the bet selector.
Request Call(int64_t bet, Busy busy);
// "ALLIN" with the whole balance in the table currency (GS.playType); Normal from the table's
// button, None from the bet selector.
Request AllIn(Busy busy);
Request Check();                           // "CHECK"
Request Fold();                            // "FOLD"
Request ChatHistory();                     // "RML", opening the table chat
Request Chat(const std::string& message);  // "COR"

// ---- profiles and buddies ----

Request ShowProfile(const std::string& playerId);  // "MP"
Request ChangeName(const std::string& name);       // "UMP"
Request ChangeAvatar(const std::string& avatar);   // "UA", the avatar's number as text
Request AddBuddy(const std::string& playerId);     // "AB"
Request RemoveBuddy(const std::string& playerId);  // "RB"
// "BU" / "UBU": None from the profile, Normal from the buddies list.
Request Block(const std::string& playerId, Busy busy);
Request Unblock(const std::string& playerId, Busy busy);
Request BuddyList();      // "BL"
Request BlockedList();    // "BUL"
Request BuddyRequests();  // "RBL"
Request SupportList();    // "SUPPORTLIST"
// "ARBR": accept or reject a buddy request.
Request AnswerBuddyRequest(const std::string& requestorId, bool accept);
// "ITF": the friends to invite; the search text only when it is not empty.
Request InviteList(const std::string& search);
// "IFFP": invite a friend to the current table.
Request InviteFriend(const std::string& buddyId, const std::string& tableId);

// ---- tournaments ----

Request TournamentList(bool chips);                               // "TOURNAMENTLIST"
Request RegisterTournament(const std::string& tournamentListId);  // "REGISTER_TOURNAMENT"
// "TUC": the result's tournament id copied as received (a text stays text, a number a number).
Request CollectTournament(const Json& tournamentListId);

// ---- wallet ----

Request ShareBonus();  // "CFSB", waits for the session
// "HP": the purchase credit, with the billing service's purchase record as reported; waits
// for the session.
Request Purchase(const std::string& planId, const Json& purchase, int64_t diamonds);
Request Redeem(const std::string& code);  // "REDEEM"
Request Cashout(int64_t amount);          // "CASHOUT"

}  // namespace Requests
