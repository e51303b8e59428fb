/*
 * Turns each client action into a request value and sends it. A builder fills a JSON object from
 * its arguments and from the shared GS state, and Make wraps it with an event code and a busy
 * style; nothing leaves until the result is sent. Send first raises the indicator, then either
 * emits the frame directly or starts a routine that holds it until the session is ready. Since
 * payloads are filled at build time, a held or delayed request carries the balances, ids and
 * tokens of the moment it was built.
 */
#include "Requests.h"

#include "GS.h"
#include "PreLoader.h"
#include "Runtime.h"

namespace Requests {

namespace {

// The last field, waitsForSession, starts false here; a builder whose request must be held sets it
// on the result. Without a payload argument the request carries an empty object, not a JSON null.
Request Make(const char* code, Json payload = Json::object(), Busy busy = Busy::None) {
    return Request{code, std::move(payload), busy, false};
}

// The device fields of the login and registration requests, appended in their order.
void AddDeviceFields(Json& payload) {
    const GS& gs = GS::Inst();
    // Without a device service the id and version go out as empty text, so the keys are present in
    // either case.
    const std::string id = gs.services.device ? gs.services.device->DeviceId() : std::string();
    const std::string version =
        gs.services.device ? gs.services.device->AppVersion() : std::string();
    payload["det"] = gs._deviceType;
    // One id fills both keys, and one version fills both "av" and "iv".
    payload["DeviceId"] = id;
    payload["SerialNumber"] = id;
    payload["av"] = version;
    payload["iv"] = version;
}

std::string Stored(const char* key) {
    return GS::Inst().services.settings->GetText(key, "");
}

const char* GameType(TableMode currency) {
    return currency == TableMode::Diamonds ? "premium" : "free";
}

// Takes the request by value: the routine can still be waiting after the caller's temporary is
// gone, so a reference would dangle.
Routine SendWhenReady(Request request) {
    GS& gs = GS::Inst();
    // sessionReady is a callable that may be unset. Testing it first avoids calling an empty one,
    // and the routine keeps waiting while it is unset.
    co_await WaitUntil([&gs] { return gs.sessionReady && gs.sessionReady(); }, 0.1);
    gs.SocketHandler_OnSocketEmit(request.code, request.payload);
}

}  // namespace

void ShowBusy(const Request& request) {
    if (request.busy == Busy::None) return;
    // With no PreLoader alive the indicator is skipped and the request is still sent.
    if (auto* loader = PreLoader::Instance())
        loader->EnablePreloader(kBusySeconds, "", request.busy == Busy::Normal);
}

void Send(const Request& request) {
    // The indicator's time runs from this call, not from the emit, so a held request that has a
    // busy style would use it up while waiting.
    ShowBusy(request);
    GS& gs = GS::Inst();
    if (request.waitsForSession)
        gs.StartRoutine(SendWhenReady(request));
    else
        gs.SocketHandler_OnSocketEmit(request.code, request.payload);
}

// ---- account ----

GameSession StoredLoginKind(int32_t session) {
    switch (session) {
        case int32_t(GameSession::fb):
            return GameSession::fb;
        case int32_t(GameSession::gmail):
            return GameSession::gmail;
        case int32_t(GameSession::custom):
            return GameSession::custom;
        // Any other number, GameSession::None included, becomes a guest login, so an unexpected
        // stored value still gives a usable kind.
        default:
            return GameSession::Guest;
    }
}

Request Login(GameSession kind, Busy busy, const std::string& secret) {
    // Json is an ordered type that prints keys in insertion order, so the order of these
    // assignments is the order on the wire. Moving a line changes the frame.
    Json p = Json::object();
    switch (kind) {
        case GameSession::fb:
            p["un"] = Stored("_un");
            p["ue"] = Stored("_email");
            p["fid"] = Stored("_fid");
            p["ult"] = "fb";
            break;
        case GameSession::gmail:
            p["un"] = Stored("gun");
            p["ue"] = Stored("gemail");
            p["pp"] = Stored("gpp");
            p["gid"] = Stored("gid");
            p["ult"] = "gmail";
            break;
        case GameSession::custom:
            p["un"] = Stored("cName");
            p["ue"] = Stored("cEmail");
            // The e-mail kind sends the secret here, which is why the "token" step at the end
            // leaves it out.
            p["password"] = secret;
            p["ult"] = "custom";
            break;
        case GameSession::None:
        case GameSession::Guest:
            p["un"] = "Guest";
            p["ue"] = "EN";
            p["ult"] = "guest";
            break;
    }
    AddDeviceFields(p);
    p["firebaseTokenId"] = GS::Inst().firebaseTokenId.get();
    // The identity the server checks, last.
    if (kind == GameSession::fb || kind == GameSession::gmail) p["token"] = secret;
    return Make("GAME_LOGIN", std::move(p), busy);
}

Request Register(const Registration& form) {
    Json p = Json::object();
    p["first_name"] = form.firstName;
    p["last_name"] = form.lastName;
    p["ue"] = form.email;
    p["password"] = form.password;
    p["mobile_no"] = form.mobileNo;
    p["ult"] = "custom";
    AddDeviceFields(p);
    return Make("REGISTER", std::move(p), Busy::Normal);
}

// ---- tables ----

Request StakeTable(TableMode currency, int64_t stake, bool privateTable, int32_t seats,
                   PlayMode mode) {
    Json p = Json::object();
    p["game_type"] = GameType(currency);
    p["bv"] = stake;
    // Sent as the number 1 or 0, not as a JSON true or false.
    p["_ip"] = privateTable ? 1 : 0;
    p["ms"] = seats;
    // A private table also says "Online"; only "_ip" tells it apart. StakeTable(Diamonds, 100,
    // true, 5, Private) gives "premium", bv 100, _ip 1, ms 5, "Online".
    p["table_mode"] = mode == PlayMode::ComePlay ? "CNP" : "Online";
    return Make("STAJ", std::move(p), Busy::Splash);
}

Request TournamentTable(TableMode currency, const std::string& tournamentListId) {
    Json p = Json::object();
    p["game_type"] = GameType(currency);
    // Stake, privacy and seat count are fixed for a tournament; the list id tells which one is
    // meant.
    p["bv"] = 0;
    p["_ip"] = 0;
    p["ms"] = 9;
    p["table_mode"] = "Tournament";
    p["tournament"] = 1;
    p["tournament_list_id"] = tournamentListId;
    return Make("STAJ", std::move(p), Busy::Splash);
}

Request InvitedTable(const std::string& tableId) {
    // The double braces make an object: nlohmann reads a list of pairs that each start with a text
    // as keys and values. A single pair of braces would make a two-element array.
    return Make("STAJ", {{"tbId", tableId}}, Busy::Splash);
}

Request RejoinTable() {
    return Make("RJT", {{"_id", GS::Inst().myProfile->_id}}, Busy::Splash);
}

Request LeaveTable() {
    return Make("LT", Json::object(), Busy::Splash);
}

Request Call(int64_t bet, Busy busy) {
    return Make("CALL", {{"bet", bet}}, busy);
}

Request AllIn(Busy busy) {
    const GS& gs = GS::Inst();
    const PlayerDetail& me = gs.myProfile;
    // Every currency other than Diamonds uses the chips. With 900 chips and 40 diamonds, a Chips
    // table bets 900 and a Diamonds table 40.
    const int64_t balance = gs.playType == TableMode::Diamonds ? me.userdiamonds : me.userchips;
    return Make("ALLIN", {{"bet", balance}}, busy);
}

Request Check() {
    return Make("CHECK", Json::object(), Busy::Normal);
}

Request Fold() {
    return Make("FOLD", Json::object(), Busy::Normal);
}

Request ChatHistory() {
    return Make("RML");
}

Request Chat(const std::string& message) {
    return Make("COR", {{"text", message}});
}

// ---- profiles and buddies ----

Request ShowProfile(const std::string& playerId) {
    return Make("MP", {{"uid", playerId}}, Busy::Normal);
}

Request ChangeName(const std::string& name) {
    return Make("UMP", {{"un", name}});
}

Request ChangeAvatar(const std::string& avatar) {
    return Make("UA", {{"AvatarImage", avatar}});
}

Request AddBuddy(const std::string& playerId) {
    return Make("AB", {{"BuId", playerId}});
}

Request RemoveBuddy(const std::string& playerId) {
    return Make("RB", {{"BuId", playerId}});
}

Request Block(const std::string& playerId, Busy busy) {
    return Make("BU", {{"BuId", playerId}}, busy);
}

Request Unblock(const std::string& playerId, Busy busy) {
    return Make("UBU", {{"BuId", playerId}}, busy);
}

Request BuddyList() {
    return Make("BL", Json::object(), Busy::Normal);
}

Request BlockedList() {
    return Make("BUL", Json::object(), Busy::Normal);
}

Request BuddyRequests() {
    return Make("RBL", Json::object(), Busy::Normal);
}

Request SupportList() {
    return Make("SUPPORTLIST", Json::object(), Busy::Normal);
}

Request AnswerBuddyRequest(const std::string& requestorId, bool accept) {
    Json p = Json::object();
    p["requestorId"] = requestorId;
    p["type"] = accept ? "accept" : "reject";
    return Make("ARBR", std::move(p));
}

Request InviteList(const std::string& search) {
    Json p = Json::object();
    // An empty search sends an empty object, with no "search" key at all.
    if (!search.empty()) p["search"] = search;
    return Make("ITF", std::move(p));
}

Request InviteFriend(const std::string& buddyId, const std::string& tableId) {
    Json p = Json::object();
    p["BuId"] = buddyId;
    p["tbId"] = tableId;
    return Make("IFFP", std::move(p));
}

// ---- tournaments ----

Request TournamentList(bool chips) {
    Json p = Json::object();
    // Goes out as a JSON true or false, unlike the 1 or 0 of "_ip".
    p["chips"] = chips;
    p["userid"] = GS::Inst().myProfile->_id;
    return Make("TOURNAMENTLIST", std::move(p), Busy::Normal);
}

Request RegisterTournament(const std::string& tournamentListId) {
    return Make("REGISTER_TOURNAMENT", {{"tournament_list_id", tournamentListId}}, Busy::Normal);
}

Request CollectTournament(const Json& tournamentListId) {
    Json p = Json::object();
    // The key is "tournament_id" here, while registering uses "tournament_list_id".
    p["tournament_id"] = tournamentListId;
    return Make("TUC", std::move(p));
}

// ---- wallet ----

Request ShareBonus() {
    Request r = Make("CFSB");
    // Make leaves this false, so it has to be set on the finished request.
    r.waitsForSession = true;
    return r;
}

Request Purchase(const std::string& planId, const Json& purchase, int64_t diamonds) {
    Json p = Json::object();
    p["StoreType"] = "diamond_store";
    p["det"] = GS::Inst()._deviceType;
    p["PlanId"] = planId;
    // Nested as a JSON value, so the record keeps its own structure instead of becoming a quoted
    // text.
    p["Purchase"] = purchase;
    p["diamond"] = diamonds;
    Request r = Make("HP", std::move(p));
    r.waitsForSession = true;
    return r;
}

Request Redeem(const std::string& code) {
    return Make("REDEEM", {{"refercode", code}});
}

Request Cashout(int64_t amount) {
    return Make("CASHOUT", {{"amount", amount}});
}

}  // namespace Requests
