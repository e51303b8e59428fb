#include "GameLogin.h"

#include <QPointer>

#include "AlertUI.h"
#include "DashboardUI.h"
#include "GS.h"
#include "LoginUI.h"
#include "PreLoader.h"
#include "Requests.h"

namespace {

using J = JsonAccess;

// Popups of a handler go on the online table while it is the screen, else on the dashboard.
Node* PopupParent(GS& gs) {
    Node* screen = gs.router.Screen(gs.currentState == UIState::Play ? "Play" : "Dashboard");
    // Falls back to the layer above when the router has no such screen.
    return screen ? screen : gs.screensLayer;
}

// The daily bonus's alert while it is open: a reply that comes meanwhile (a burst of them,
// a re-login) tells its amount in the same alert instead of stacking another one on it.
QPointer<AlertUI> bonusAlert;

void ShowDailyBonus(GS& gs, const Json& data) {
    const Json& bonus = J::Child(data, "bonus");
    if (!bonus.is_object()) return;
    const int64_t amount = J::LONG_ParseAndGetValue(bonus, "bonusAmount", 0);
    if (amount <= 0) return;
    if (!bonusAlert || bonusAlert->destroyPending()) {
        bonusAlert = Instantiate<AlertUI>(PopupParent(gs));
        bonusAlert->ShowButton(0);
    }
    bonusAlert->Init("DailyBonus",
                     "You got " + GS::FormatNumber(amount).toStdString() + " daily bonus chips!");
}

// The dashboard opened, unless it is the screen already: opening it again would run its
// opening once more for every reply (the refresh of step 6 has shown the new profile).
void OpenDashboard(const GS& gs) {
    if (gs.currentState != UIState::Dashboard) GS::OpenScreenUI("Dashboard");
}

// The login kind of the reply, with the identity that goes with it, into the settings store.
// The store is written only when a value changes: a re-login, or a burst of replies, costs no
// write of the settings file each.
void StoreLoginKind(GS& gs, const Json& data) {
    SettingsStore& store = *gs.services.settings;
    bool changed = false;
    const auto setText = [&](const char* key, const std::string& value) {
        if (store.HasKey(key) && store.GetText(key, "") == value) return;
        store.SetText(key, value);
        changed = true;
    };
    const std::string ult = J::STRING_ParseAndGetValue(data, "ult", "guest");
    const PlayerDetail& me = gs.myProfile;
    // An empty "ue" says nothing of the e-mail: the one stored stays.
    const bool hasEmail = !J::STRING_ParseAndGetValue(data, "ue", "").empty();
    GameSession kind = GameSession::Guest;
    if (ult == "fb") {
        kind = GameSession::fb;
        setText("_un", me.username);
        if (hasEmail) setText("_email", me.useremail);
        setText("_fid", me.fb_id);
    } else if (ult == "gmail") {
        kind = GameSession::gmail;
        setText("gun", me.username);
        if (hasEmail) setText("gemail", me.useremail);
    } else if (ult == "custom") {
        kind = GameSession::custom;
        // The typed login or the registration it answers is right: kept from now on.
        if (LoginUI* login = LoginUI::Instance())
            login->MailLoginSucceeded(J::STRING_ParseAndGetValue(data, "ue", ""));
    }
    if (!store.HasKey("session") || store.GetInt("session", 0) != int(kind)) {
        store.SetInt("session", int(kind));
        changed = true;
    }
    if (changed) store.Save();
    gs.session = store.GetInt("session", 0);
}

void RefreshDashboard() {
    if (DashboardUI* dashboard = DashboardUI::Instance()) dashboard->DashboardDataUI();
}

}  // namespace

void OnGameLogin(const Json& eventFrame) {
    GS& gs = GS::Inst();
    const Json& data = J::Child(eventFrame, "data");

    gs.connection.Clear();     // 1
    ShowDailyBonus(gs, data);  // 2

    const std::optional<std::string> id = J::RequiredString(data, "_id");  // 3
    if (!id) return;
    gs.myProfile.Modify([&](PlayerDetail& me) {
        me._id = *id;
        me.fb_id = J::STRING_ParseAndGetValue(data, "fid", "");
        me.username = J::STRING_ParseAndGetValue(data, "un", "guest");
        me.userchips = J::LONG_ParseAndGetValue(data, "chips", 0);
        me.userdiamonds = J::LONG_ParseAndGetValue(data, "diamonds", 0);
        me.bonus_diamonds = J::LONG_ParseAndGetValue(data, "bonus_diamonds", 0);
        me.profileUrl = J::STRING_ParseAndGetValue(data, "pp", "1");
        // The e-mail the server holds; without one, the one of this login kind stored here
        // (never another account's).
        const std::string ult = J::STRING_ParseAndGetValue(data, "ult", "guest");
        const std::string ue = J::STRING_ParseAndGetValue(data, "ue", "");
        const char* storedKey = ult == "fb" ? "_email" : ult == "gmail" ? "gemail" : nullptr;
        if (!ue.empty())
            me.useremail = ue;
        else if (storedKey)
            me.useremail = gs.services.settings->GetText(storedKey, "");
        me.best_wining_hand = J::INT_ParseAndGetValue(data, "best_wining_hand", 0);
        me.total_hands_played = J::INT_ParseAndGetValue(data, "total_hands_played", 0);
        me.biggest_won = J::INT_ParseAndGetValue(data, "biggest_won", 0);
    });
    gs.uploadToken = J::STRING_ParseAndGetValue(data, "uploadToken", "");
    gs.isKYC = J::BOOL_ParseAndGetValue(data, "kyc", false);  // 4
    gs.isFillkyc = J::BOOL_ParseAndGetValue(data, "fillkyc", false);
    gs.isNew = J::BOOL_ParseAndGetValue(data, "new", false);
    gs.refercode = J::STRING_ParseAndGetValue(data, "refercode", "");

    StoreLoginKind(gs, data);  // 5
    // The server's own token of a Facebook or Google login: the next logins carry it.
    const std::string ult = J::STRING_ParseAndGetValue(data, "ult", "guest");
    const std::string loginToken = J::STRING_ParseAndGetValue(data, "loginToken", "");
    if ((ult == "fb" || ult == "gmail") && !loginToken.empty()) LoginUI::KeepLoginToken(loginToken);
    RefreshDashboard();  // 6

    const UIState state = gs.currentState;  // 7
    const bool rejoin = !J::STRING_ParseAndGetValue(data, "rejoinID", "").empty();
    if (rejoin) {
        Requests::Send(Requests::RejoinTable());
        if (state != UIState::Play && state != UIState::OfflinePlay) OpenDashboard(gs);
    } else if (state == UIState::Play) {
        if (gs.seams.playClearResetTable) gs.seams.playClearResetTable();
        OpenDashboard(gs);
    } else if (state != UIState::OfflinePlay) {
        OpenDashboard(gs);
    }
}

void RegisterGameLogin(GS& gs) {
    gs.RegisterHandler("GAME_LOGIN", [](const Json& frame) { OnGameLogin(frame); });
}
