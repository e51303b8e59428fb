/*
 * Drives GS with server frames and player input and checks what comes out: handler calls, alert
 * dialogs, the busy indicator, the network warning and request frames. A frame enters as text
 * through Receive or as Json through OnReceiveData, and outgoing frames collect in sent. Time
 * moves through drive, so a delay is pinned by checking just before and just after it ends. Many
 * tests open a screen first, because the current screen affects where an alert appears and what
 * leaving does.
 */
#include <limits>

#include "CoreFixture.h"

namespace {

using DispatchTest = CoreFixture;

// A handler for GT is registered on purpose: handled stays 0 because the error status sends the
// frame to an alert, not because nobody listens for the code.
TEST_F(DispatchTest, AFailureShowsAnAlertOnTheDashboardAndRunsNoHandler) {
    int handled = 0;
    gs->RegisterHandler("GT", [&](const Json&) { ++handled; });
    Open("Dashboard");
    Receive(R"({"data":{"status":"error","en":"GT","message":"Table is full","data":{}}})");
    auto alerts = AlertsUnder(ui->dashboard);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->Title->text(), "Alert");
    EXPECT_EQ(alerts[0]->Msg->text(), "Table is full");
    // ShownButtons gives the indices of the visible buttons. An ordinary failure shows just button
    // 0, while a refused login further down shows button 5.
    EXPECT_EQ(ShownButtons(alerts[0]), std::vector<int>{0});
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(AlertUI::Inst(), alerts[0]);
}

TEST_F(DispatchTest, AHugeFailureMessageShowsABoundedText) {
    Open("Dashboard");
    // The letter is one UTF-16 unit and the card character a surrogate pair of two, so the passes
    // give 900,000 and 1,800,000 units. Only the second text can be cut in the middle of a
    // character.
    for (const std::string& unit : {std::string("x"), std::string("\U0001F0A1")}) {
        std::string message;
        for (int i = 0; i < 900000; ++i) message += unit;
        Json frame = {{"data", {{"status", "error"}, {"en", "GT"}, {"message", message}}}};
        gs->OnReceiveData(frame);
        AlertUI* alert = AlertUI::Inst();
        ASSERT_NE(alert, nullptr);
        const QString shown = alert->Msg->text();
        EXPECT_LE(shown.size(), Node::kMaxTextLength);
        // The ellipsis takes one unit of the limit, and a cut that would split a pair may give up
        // one more. With a limit of 100, the letters could keep 99 units plus the ellipsis, and
        // the pairs 98 plus the ellipsis.
        EXPECT_GE(shown.size(), Node::kMaxTextLength - 2);
        EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
        const QString kept = shown.chopped(1);
        // A lone half of a surrogate pair at the end would make the kept text invalid UTF-16. The
        // startsWith check then shows that nothing but the tail was dropped.
        EXPECT_TRUE(kept.isValidUtf16());
        EXPECT_TRUE(QString::fromStdString(message).startsWith(kept));
        // The next pass reads AlertUI::Inst() again, so this alert is removed and a frame is run
        // before the new message arrives.
        alert->Destroy();
        drive.Frames(1);
    }
}

TEST_F(DispatchTest, AFailureAtTheTableShowsItsAlertThere) {
    Open("Play");
    // The frame has no inner data object; the message alone is enough to build the alert.
    Receive(R"({"data":{"status":"error","en":"STAJ","message":"m"}})");
    EXPECT_EQ(AlertsUnder(ui->play).size(), 1u);
    EXPECT_TRUE(AlertsUnder(ui->dashboard).empty());
}

TEST_F(DispatchTest, FailedLoginResetsTheSessionUnlessOnTheDashboard) {
    struct Case {
        const char* screen;
        bool resets;
    } cases[] = {{"Login", true}, {"splash", true}, {"Dashboard", false}};
    for (const Case& c : cases) {
        // The stored and the running session are both set again in each pass, because a pass that
        // resets them leaves 0 behind.
        fakes.settings().SetInt("session", 2);
        gs->session = 2;
        Open(c.screen);
        // Read after Open and just before the frame, so the difference below counts the saves made
        // by the frame alone: one with a reset, none on the dashboard.
        int saves = fakes.settings().SaveCount();
        Receive(R"({"data":{"status":"error","en":"GAME_LOGIN","message":"Bad login"}})");
        auto alerts = AlertsUnder(ui->screens);  // above all screens
        ASSERT_EQ(alerts.size(), 1u) << c.screen;
        EXPECT_EQ(ShownButtons(alerts[0]), std::vector<int>{5});
        EXPECT_EQ(alerts[0]->Msg->text(), "Bad login");
        EXPECT_EQ(fakes.settings().GetInt("session", -1), c.resets ? 0 : 2) << c.screen;
        // the run's login kind with it: a re-login does not try the refused kind again
        EXPECT_EQ(gs->session.get(), c.resets ? 0 : 2) << c.screen;
        EXPECT_EQ(fakes.settings().SaveCount(), saves + (c.resets ? 1 : 0)) << c.screen;
        EXPECT_EQ(gs->currentState, c.resets ? UIState::Login : UIState::Dashboard) << c.screen;
        // Closing the dialog and letting its animation finish leaves no alert under ui->screens,
        // so the next pass can again expect exactly one.
        alerts[0]->OnAlertBtnClick("okay");
        drive.Advance(1);
    }
}

TEST_F(DispatchTest, TournamentRegistrationFailureWithShopOpensTheStoreAfterClosing) {
    std::vector<std::string> dashboardCommands;
    gs->seams.dashboardClick = [&](const std::string& c) { dashboardCommands.push_back(c); };
    Open("Dashboard");
    // The payloads are the flag itself, an object without it and a plain string. The last one
    // checks that data which is not an object is tolerated and not taken for the flag.
    for (const char* payload : {R"({"shop":true})", R"({})", R"("shop")"}) {
        dashboardCommands.clear();
        std::string frame =
            R"({"data":{"status":"error","en":"REGISTER_TOURNAMENT","message":"Buy diamonds","data":)";
        frame += payload;
        frame += "}}";
        Receive(frame.c_str());
        const bool shop = std::string(payload) == R"({"shop":true})";
        AlertUI* alert = AlertUI::Inst();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->isRedirectToStore, shop) << payload;
        drive.Advance(1);
        alert->OnAlertBtnClick("okay");
        // Closing takes 0.3 s, and the store opens when it ends. At 0.29 s the dialog is still the
        // current one and no command has gone out; at 0.31 s the dialog is gone and, for the shop
        // payload, the command has arrived.
        drive.Advance(0.29);
        EXPECT_TRUE(dashboardCommands.empty()) << "store opened before the dialog closed";
        EXPECT_EQ(AlertUI::Inst(), alert);
        drive.Advance(0.02);
        EXPECT_EQ(dashboardCommands,
                  shop ? std::vector<std::string>{"store"} : std::vector<std::string>{})
            << payload;
        EXPECT_EQ(AlertUI::Inst(), nullptr);
    }
}

// A missing status, a frame without data and a frame that is an array count as failures with an
// empty message. The alerts do not replace one another, so three frames leave three dialogs under
// the dashboard.
TEST_F(DispatchTest, FramesWithoutStatusOrDataAreFailures) {
    int dealer = 0;
    gs->RegisterHandler("DEALER", [&](const Json&) { ++dealer; });
    Open("Dashboard");
    Receive(R"({"data":{"en":"DEALER","data":{"cd":2}}})");
    Receive(R"({"other":1})");
    Receive(R"([1,2])");
    EXPECT_EQ(dealer, 0);
    auto alerts = AlertsUnder(ui->dashboard);
    ASSERT_EQ(alerts.size(), 3u);
    for (AlertUI* a : alerts) EXPECT_EQ(a->Msg->text(), "");
}

TEST_F(DispatchTest, SuccessCallsTheHandlerOfItsCodeWithTheEventFrame) {
    std::vector<std::string> calls;
    // The handler gets the object inside the outer data, so en is at its top level and f["data"]
    // is the event's own payload.
    gs->RegisterHandler("CALL", [&](const Json& f) {
        calls.push_back(f["en"].get<std::string>() + ":" + f["data"]["si"].dump());
    });
    gs->RegisterHandler("FOLD", [&](const Json&) { calls.push_back("fold"); });
    Receive(R"({"data":{"status":"success","en":"CALL","message":"","data":{"si":1}}})");
    // The status "ok" passes as success too, and ALLIN is delivered to the handler registered for
    // CALL. The frame keeps its own code, so the record reads ALLIN, and dump() keeps the quotes
    // that show si arrived as a string.
    Receive(R"({"data":{"status":"ok","en":"ALLIN","data":{"si":"2"}}})");
    Receive(R"({"data":{"status":"success","en":"fold"}})");  // codes are case-sensitive
    Receive(R"({"data":{"status":"success","en":"NOPE"}})");
    Receive(R"({"data":{"status":"success","en":""}})");
    EXPECT_EQ(calls, (std::vector<std::string>{"CALL:1", "ALLIN:\"2\""}));
    // Successful frames with an unknown or empty code are dropped quietly: no handler runs and no
    // alert appears.
    EXPECT_TRUE(AlertsUnder(ui->dashboard).empty());
    EXPECT_TRUE(AlertsUnder(ui->screens).empty());
}

TEST_F(DispatchTest, AHandlerThatStopsOnBadDataDoesNotStopTheNextFrame) {
    int ok = 0;
    gs->RegisterHandler("UC", [&](const Json& f) {
        if (f.at("data").contains("boom")) throw std::runtime_error("bad data");
        ++ok;
    });
    // The exception must stay inside the dispatch. If it escaped Receive, the test would end here
    // and the second frame would never raise ok to 1.
    Receive(R"({"data":{"status":"success","en":"UC","data":{"boom":true}}})");
    Receive(R"({"data":{"status":"success","en":"UC","data":{}}})");
    EXPECT_EQ(ok, 1);
}

TEST_F(DispatchTest, OnlyCodesOfTheTableTakeHandlers) {
    EXPECT_EQ(GS::DispatchCodes().size(), 37u);
    // A received ALLIN goes to whatever is registered for CALL, so a handler registered under
    // ALLIN itself is never reached. Registering for such a code is harmless but has no effect.
    int called = 0;
    gs->RegisterHandler("ALLIN", [&](const Json&) { ++called; });  // shares CALL's slot
    gs->RegisterHandler("STAJ", [&](const Json&) { ++called; });   // has no handler
    Receive(R"({"data":{"status":"success","en":"ALLIN"}})");
    Receive(R"({"data":{"status":"success","en":"STAJ"}})");
    EXPECT_EQ(called, 0);
}

TEST_F(DispatchTest, RequestFramesCarryCodeThenPayload) {
    Json payload = Json::object();
    // The key un is set before amount, which is not alphabetical, so the expected text shows that
    // the payload keeps its order of insertion. The amount is 2^53 + 1, which a double would round
    // to 9007199254740992.
    payload["un"] = "Zoë";
    payload["amount"] = int64_t(9007199254740993);  // above 2^53, exact
    gs->SocketHandler_OnSocketEmit("UMP", payload);
    // An empty payload still goes out as an empty object; the data key is not left out.
    gs->SocketHandler_OnSocketEmit("LT", Json::object());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].dump(), R"({"en":"UMP","data":{"un":"Zoë","amount":9007199254740993}})");
    EXPECT_EQ(sent[1].dump(), R"({"en":"LT","data":{}})");
}

// ---- busy indicator ----

TEST_F(DispatchTest, AnyEventHidesTheBusyIndicatorAndLeaveTableOneSecondLater) {
    PreLoader& loader = PreLoader::Inst();
    // The arguments are the limit in seconds, the text and the style. The 10 s limit is far longer
    // than this test, so a hide seen here comes from the event.
    loader.EnablePreloader(10, "", true);
    // No handler is registered for this code; the arrival of the event is what hides the
    // indicator.
    Receive(R"({"data":{"status":"success","en":"UNRELATED"}})");
    EXPECT_FALSE(loader.shown());

    loader.EnablePreloader(10, "", false);
    Receive(R"({"data":{"status":"success","en":"LT","data":{}}})");
    EXPECT_TRUE(loader.shown());
    drive.Advance(0.99);
    EXPECT_TRUE(loader.shown());
    drive.Advance(0.02);
    EXPECT_FALSE(loader.shown());
}

TEST_F(DispatchTest, TheFirstScheduledHideWins) {
    PreLoader& loader = PreLoader::Inst();
    loader.EnablePreloader(10, "", true);
    drive.Advance(5);
    // The second call takes over the text but not the deadline. Time stands at 5 s here, so the
    // 4.99 s below lead to 9.99 s.
    loader.EnablePreloader(10, "Joining", true);
    EXPECT_EQ(loader.loadTxt->text(), "Joining");
    drive.Advance(4.99);
    EXPECT_TRUE(loader.shown());
    drive.Advance(0.02);
    EXPECT_FALSE(loader.shown());  // 10 s after the first, though the second is only 5 s old

    // The hide that fell due took the later ones with it: a new indicator keeps its time.
    drive.Advance(1);
    // This call comes at 11.01 s and the check at 20.91 s. A hide left over from the second call
    // would have fallen due at 15 s and hidden the new indicator, whose own limit ends at 21.01 s.
    loader.EnablePreloader(10, "", true);
    drive.Advance(9.9);
    EXPECT_TRUE(loader.shown());
}

TEST_F(DispatchTest, BusyIndicatorStylesAndDefaultText) {
    PreLoader& loader = PreLoader::Inst();
    loader.EnablePreloader(2, "", false);
    // An empty text selects the default one. The last argument picks the loader, false for the
    // splash one and true for the normal one, and each choice turns the other loader off.
    EXPECT_EQ(loader.loadTxt->text(), "Loading ...");
    EXPECT_TRUE(loader.splashLoader->active());
    EXPECT_FALSE(loader.normalLoader->active());
    loader.EnablePreloader(2, "", true);
    EXPECT_FALSE(loader.splashLoader->active());
    EXPECT_TRUE(loader.normalLoader->active());
    loader.DisablePreloader();
    drive.Advance(3);
    EXPECT_FALSE(loader.shown());
}

// ---- alert dialog ----

TEST_F(DispatchTest, AlertAppearsAfterAFifthOfARealSecond) {
    auto* alert = Instantiate<AlertUI>(ui->dashboard);
    // The driver counts real seconds. The 0.2 s wait ignores the time scale, while the opening
    // animation runs on game time and so takes twice as long here.
    rt.clock().setTimeScale(0.5);
    drive.Advance(0.19);
    EXPECT_EQ(alert->_rect->scaleX(), 0);
    drive.Advance(0.01 + 1.0);  // 0.5 s of game time after the real-time delay
    EXPECT_EQ(alert->_rect->scaleX(), 1);
    EXPECT_DOUBLE_EQ(alert->_blurBG->opacity(), 0.7);
}

TEST_F(DispatchTest, AlertCommands) {
    std::vector<std::string> seamCalls;
    // Both seams write to one list with a prefix, so a command that reached the wrong seam, or
    // both, would show in the comparison.
    gs->seams.dashboardClick = [&](const std::string& c) { seamCalls.push_back("dashboard:" + c); };
    gs->seams.openKyc = [&] { seamCalls.push_back("kyc"); };
    struct Case {
        const char* command;
        std::vector<std::string> seams;
        int quits;
    } cases[] = {
        {"login", {"dashboard:profile"}, 0},
        {"kyc", {"kyc"}, 0},
        {"quit", {}, 1},
        {"okay", {}, 0},
        {"cancel", {}, 0},
        {"whatever", {}, 0},
    };
    Open("Dashboard");
    for (const Case& c : cases) {
        seamCalls.clear();
        fakes.audio().ClearPlayed();
        // Quits add up over the cases, so each case compares with the count before its own clicks;
        // sounds and seam calls are cleared instead.
        int quits = fakes.lifecycle().QuitCount();
        auto* alert = Instantiate<AlertUI>(ui->dashboard);
        alert->click(c.command);
        alert->click(c.command);  // a second press while closing does nothing
        EXPECT_EQ(seamCalls, c.seams) << c.command;
        EXPECT_EQ(fakes.lifecycle().QuitCount() - quits, c.quits) << c.command;
        EXPECT_EQ(fakes.audio().Played(), std::vector<int>{0}) << c.command;
        // A QPointer turns null when its object is destroyed, so the closed alert can be tested
        // without touching freed memory.
        QPointer<AlertUI> watch(alert);
        drive.Advance(0.31);
        EXPECT_TRUE(watch.isNull()) << c.command << " did not close";
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(DispatchTest, AButtonPastTheRowShowsNothing) {
    auto* alert = Instantiate<AlertUI>(ui->dashboard);
    alert->ShowButton(0);
    auto states = [alert] {
        std::vector<bool> out;
        // The cast gives the first element the type of the others, since a braced list in a
        // range-for needs one element type.
        for (Node* n : {static_cast<Node*>(alert), alert->_rect, alert->_blurBG, alert->playBG,
                        alert->Title, alert->Msg, alert->ButtonObjs})
            out.push_back(n->active());
        return out;
    };
    const std::vector<bool> before = states();
    // The list takes the neighbours of the row on both sides, a distant value and the limits of
    // int, where arithmetic on the index could overflow.
    for (int index : {-1, AlertUI::kButtons, AlertUI::kButtons + 1, 1000,
                      std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        alert->ShowButton(index);
        EXPECT_EQ(ShownButtons(alert), std::vector<int>{0}) << index;
    }
    // The flags of the other nodes are compared as well: a bad index must not switch another part
    // of the dialog on or off.
    EXPECT_EQ(states(), before);
    EXPECT_FALSE(alert->isExitPopup);
    EXPECT_FALSE(alert->isRedirectToStore);
    EXPECT_TRUE(alert->tournament_list_id.empty());
}

TEST_F(DispatchTest, TheBackKeyLeavesAnOrdinaryAlertAndTheTableAlone) {
    int cleared = 0;
    gs->seams.offlineClearResetTable = [&](bool) { ++cleared; };
    const struct {
        const char* screen;
        UIState state;
        Node* node;
    } cases[] = {
        {"Play", UIState::Play, ui->play},
        {"OfflinePlay", UIState::OfflinePlay, ui->offlinePlay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        Open(c.screen);
        auto* alert = Instantiate<AlertUI>(c.node);
        alert->ShowButton(0);
        drive.Advance(0.6);  // fully open
        rt.input().PressBack();
        drive.Frames(2);
        // Leaving the online table would send LT, and leaving the practice table would call the
        // clear seam. Neither may happen for an alert that was not made an exit popup.
        EXPECT_TRUE(sent.empty()) << "sent " << testing::PrintToString(SentCodes());
        EXPECT_EQ(cleared, 0);
        EXPECT_EQ(gs->currentState, c.state);
        EXPECT_FALSE(PreLoader::Inst().shown());
        EXPECT_EQ(AlertUI::Inst(), alert);
        // Inst() still gives a dialog during its closing animation, so interactable() is what
        // tells that no close has begun.
        EXPECT_TRUE(alert->interactable()) << "the back key closed an ordinary alert";
        alert->click("okay");
        drive.Advance(0.5);
    }
}

TEST_F(DispatchTest, PlayTournamentJoinsThroughTheDelayedTableJoin) {
    auto* alert = Instantiate<AlertUI>(ui->dashboard);
    // The id set on the alert travels into the request as tournament_list_id. The busy indicator
    // covers the 2 s between the click and the frame.
    alert->tournament_list_id = "T42";
    alert->click("playtournament");
    EXPECT_TRUE(PreLoader::Inst().shown());
    EXPECT_TRUE(PreLoader::Inst().splashLoader->active());
    drive.Advance(2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].dump(),
              R"({"en":"STAJ","data":{"game_type":"premium","bv":0,"_ip":0,"ms":9,)"
              R"("table_mode":"Tournament","tournament":1,"tournament_list_id":"T42"}})");
}

TEST_F(DispatchTest, ExitConfirmationLeavesTheOnlineTableOnceForTwoBackPresses) {
    Open("Play");
    auto* alert = Instantiate<AlertUI>(ui->play);
    // MakeExitPopup swaps the blurred background for the table's own and makes the back key
    // confirm the exit.
    alert->MakeExitPopup();
    EXPECT_FALSE(alert->_blurBG->active());
    EXPECT_TRUE(alert->playBG->active());
    rt.input().PressBack();
    drive.Frames(1);
    // The second press arrives while the dialog is still closing from the first, and it must not
    // send another LT.
    rt.input().PressBack();
    drive.Frames(1);
    EXPECT_EQ(SentCodes(), std::vector<std::string>{"LT"});
    EXPECT_TRUE(PreLoader::Inst().shown());
    EXPECT_TRUE(fakes.audio().Played().empty());  // the back key makes no click sound
    drive.Advance(0.5);
    EXPECT_EQ(AlertUI::Inst(), nullptr);
}

TEST_F(DispatchTest, BackKeyAfterCancellingTheExitConfirmationStaysAtTheTable) {
    Open("Play");
    auto* alert = Instantiate<AlertUI>(ui->play);
    alert->MakeExitPopup();
    // After cancel the dialog still exists for its closing animation. A back key in that time must
    // not turn the cancelled exit into a real one.
    alert->click("cancel");
    rt.input().PressBack();
    drive.Frames(1);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(gs->currentState, UIState::Play);
}

TEST_F(DispatchTest, ExitFromThePracticeTableClearsItAndOpensTheDashboard) {
    std::vector<bool> cleared;
    gs->seams.offlineClearResetTable = [&](bool all) { cleared.push_back(all); };
    Open("OfflinePlay");
    auto* alert = Instantiate<AlertUI>(ui->offlinePlay);
    alert->MakeExitPopup();
    alert->click("exit");
    // The practice table is cleared through the seam, once and with true, and no request is sent,
    // where the online table sends LT.
    EXPECT_EQ(cleared, std::vector<bool>{true});
    EXPECT_EQ(gs->currentState, UIState::Dashboard);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(PreLoader::Inst().shown());
    drive.Advance(2.01);
    EXPECT_FALSE(PreLoader::Inst().shown());  // the 2 s limit
}

// ---- network warning ----

TEST_F(DispatchTest, NetworkWarningShowsOnlyAtTheOnlineTable) {
    NetworkPreLoader* warning = ui->networkPreLoader;
    gs->isSocketDisconnect = true;
    Open("Dashboard");
    // Being disconnected is not enough: on the dashboard the warning stays inactive, and it
    // appears as soon as Play opens, without waiting for a frame.
    drive.Advance(1);
    EXPECT_FALSE(warning->active());

    Open("Play");
    EXPECT_TRUE(warning->active());
    rt.clock().setTimeScale(0);  // the animation runs on real time
    drive.Advance(1.5);
    // The fill goes from 0 to 1 in 3 s and back again: 0.5 at 1.5 s, 1.0 at 3 s and 0.5 at 4.5 s.
    // The tolerance allows for time moving in frames.
    EXPECT_NEAR(warning->NwTowerIcon->fill(), 0.5, 0.02);
    drive.Advance(1.5);
    EXPECT_NEAR(warning->NwTowerIcon->fill(), 1.0, 0.02);
    drive.Advance(1.5);
    EXPECT_NEAR(warning->NwTowerIcon->fill(), 0.5, 0.02);  // and back down

    gs->isSocketDisconnect = false;
    drive.Frames(1);
    EXPECT_FALSE(warning->active());
    EXPECT_EQ(warning->NwTowerIcon->fill(), 0);
    // A tween that kept running after the warning was hidden would move the fill away from 0
    // during this second.
    drive.Advance(1);
    EXPECT_EQ(warning->NwTowerIcon->fill(), 0);
}

TEST_F(DispatchTest, NetworkWarningLeavesWithTheOnlineTable) {
    // It lives on the online table's screen, so it can never cover another one.
    NetworkPreLoader* warning = ui->networkPreLoader;
    EXPECT_EQ(warning->parentNode(), ui->play);
    Open("Play");
    gs->isSocketDisconnect = true;
    EXPECT_TRUE(warning->active());
    for (const char* screen : {"Dashboard", "Login", "OfflinePlay"}) {
        Open(screen);  // still disconnected
        EXPECT_FALSE(warning->active()) << screen;
        // Leaving the table must also end the icon's tween, or it would go on working on a hidden
        // node. The flag is still true, so returning to Play shows the warning again.
        EXPECT_EQ(rt.tweens().Count(warning->NwTowerIcon), 0u) << screen;
        Open("Play");
        EXPECT_TRUE(warning->active()) << screen;
    }
}

TEST_F(DispatchTest, HiddenOverlaysRunNothingEachFrame) {
    // This is the baseline: nothing is scheduled or tweened after creation, so a zero at the end
    // means the indicator has taken its per-frame work away again.
    EXPECT_EQ(rt.scheduler().Count(), 0u);
    EXPECT_EQ(rt.tweens().Count(), 0u);
    PreLoader::Inst().EnablePreloader(10, "", true);
    drive.Frames(2);
    EXPECT_NE(ui->preLoader->spinner->rotation(), 0);  // spinning while shown
    PreLoader::Inst().DisablePreloader();
    drive.Frames(1);
    EXPECT_EQ(rt.scheduler().Count(), 0u);
}

}  // namespace
