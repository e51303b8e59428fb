// Push notifications in the client: the registration at start, the token in the next login,
// and the tournament result a "GameOver" message brings.
#include "CoreFixture.h"
#include "FireBaseInit.h"
#include "LogCapture.h"
#include "Requests.h"

namespace {

using FireBaseTest = CoreFixture;

// Builds a guest login request and reads the token straight out of its payload, so a test sees
// what the next login would carry. The field must be a text even before a token has arrived, since
// get<std::string>() throws on a null.
std::string LoginToken() {
    return Requests::Login(GameSession::Guest, Requests::Busy::None)
        .payload["firebaseTokenId"]
        .get<std::string>();
}

TEST_F(FireBaseTest, TheTokenReachesTheNextLoginAndNoneBefore) {
    EXPECT_EQ(LoginToken(), "");
    gs->Start();
    EXPECT_EQ(fakes.push().Checks(), 1);
    ASSERT_TRUE(fakes.push().Subscribed());
    EXPECT_EQ(LoginToken(), "");  // no token yet: sent empty

    // DeliverToken reaches the client through the subscription made in Start(), hence the ASSERT
    // on Subscribed() before it.
    fakes.push().DeliverToken("tok-A");
    EXPECT_EQ(gs->firebaseTokenId, "tok-A");
    EXPECT_EQ(LoginToken(), "tok-A");
    fakes.push().DeliverToken("tok-B");  // a new registration replaces it
    EXPECT_EQ(LoginToken(), "tok-B");
}

TEST_F(FireBaseTest, AnUnavailableServiceIsLoggedWithItsStatusAndNotSubscribed) {
    // The capture has to exist before Start(), because the line it looks for is written while
    // Start() checks the service.
    LogCapture log("quillora.push");
    fakes.push().available = false;
    fakes.push().status = "no push server: \"ftp://x\" is not an http or https address";
    gs->Start();
    EXPECT_FALSE(fakes.push().Subscribed());
    EXPECT_TRUE(log.lines().join('\n').contains("not available: no push server"))
        << log.lines().join('\n').toStdString();
}

TEST_F(FireBaseTest, AClientThatIsGoneIgnoresALateAnswer) {
    gs->Start();
    // The screens are dropped before GS, the same order the other tests keep when they take GS
    // down by hand.
    ui.reset();
    gs.reset();  // the push service outlives GS
    fakes.push().DeliverToken("late");
    fakes.push().DeliverMessage({{"type", "GameOver"}});
    // Destroying GS must end its subscription; a callback left behind would run on freed memory in
    // the two deliveries above.
    EXPECT_FALSE(fakes.push().Subscribed());
}

TEST_F(FireBaseTest, AGameOverMessageBuildsTheResultDetailsForTheResultPopup) {
    std::vector<Json> shown;
    // This hook stands where the popup would be and collects what it is given. It is set before
    // any message is delivered.
    gs->seams.tournamentResult = [&](const Json& details) { shown.push_back(details); };
    gs->Start();
    gs->currentState = UIState::Play;  // at a table: the result still goes to the popup
    // The scores travel as JSON text inside a text value and have to be parsed. The amount is 2^53
    // + 1, which a double would round to 9007199254740992, so it survives only if it stays an
    // integer all the way.
    const std::string scores =
        R"([{"_id":"u1","username":"Ann","pp":"3","wining_amount":9007199254740993}])";
    struct Case {
        const char* name;
        PushService::Data data;
        const char* details;  // nullptr: nothing shown
    } cases[] = {
        {"diamonds",
         {{"type", "GameOver"},
          {"scores", scores},
          {"tournament_list_id", "T-42"},
          {"total_player_played", "12"},
          {"tournament_name", "Sunday Special"},
          {"tournament_type", "diamonds"}},
         R"({"scores":[{"_id":"u1","username":"Ann","pp":"3","wining_amount":9007199254740993}],)"
         R"("tournament_list_id":"T-42","players":"12","tname":"Sunday Special","ischips":false})"},
        {"chips",
         {{"type", "GameOver"},
          {"scores", "[]"},
          {"tournament_list_id", "7"},
          {"total_player_played", "2"},
          {"tournament_name", "Quick"},
          {"tournament_type", "chips"}},
         R"({"scores":[],"tournament_list_id":"7","players":"2","tname":"Quick","ischips":true})"},
        {"scores that are not a list, keys missing",
         {{"type", "GameOver"}, {"scores", "{broken"}},
         R"({"scores":[],"tournament_list_id":"","players":"","tname":"","ischips":false})"},
        {"another type", {{"type", "Promotion"}, {"scores", "[]"}}, nullptr},
        {"no type", {{"scores", "[]"}, {"tournament_type", "chips"}}, nullptr},
        {"the type in another case", {{"type", "gameover"}}, nullptr},
        {"no data", {}, nullptr},
    };
    for (const Case& c : cases) {
        // Each case must count only its own message, so the results of the case before are
        // dropped.
        shown.clear();
        fakes.push().DeliverMessage(c.data);
        if (!c.details) {
            EXPECT_TRUE(shown.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(shown.size(), 1u) << c.name;
        // The comparison is on the dumped text, so key order and types count too:
        // total_player_played "12" becomes players "12", still a text, while tournament_type turns
        // into the boolean ischips, true for "chips" and false for "diamonds" or an absent type.
        EXPECT_EQ(shown[0].dump(), c.details) << c.name;
    }
    EXPECT_EQ(gs->currentState, UIState::Play);  // the message changes no screen by itself
}

// No tournamentResult hook is set here, so the same details end up in the log, where
// tournament_name appears under its new key tname.
TEST_F(FireBaseTest, WithoutTheResultPopupTheDetailsAreLogged) {
    LogCapture log("quillora.push");
    gs->Start();
    fakes.push().DeliverMessage({{"type", "GameOver"}, {"tournament_name", "Sunday Special"}});
    EXPECT_TRUE(log.lines().join('\n').contains("\"tname\":\"Sunday Special\""))
        << log.lines().join('\n').toStdString();
}

}  // namespace
