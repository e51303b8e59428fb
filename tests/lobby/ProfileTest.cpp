// The profile popup on fake services and the virtual clock, without QML: what it shows for
// the own profile and another player's (on the dashboard and at the online table, for each
// login kind), the avatar steps, the name change, the buddy buttons following the server's
// answers, and the photo upload with what it posts and what the answers do.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

#include "AppUI.h"
#include "BuildSettings.h"
#include "DashboardUI.h"
#include "FakeServices.h"
#include "GS.h"
#include "IMGLoader.h"
#include "LobbyScreens.h"
#include "MailLoginUI.h"
#include "PreLoader.h"
#include "ProfileUI.h"
#include "Runtime.h"
#include "TableScreens.h"

namespace {

// This id goes out as "_id" in the login reply, so a popup opened for it must count as the
// player's own. The upload must later carry it back as the "uid" part. The other id below is what
// the buddy requests must name in "BuId".
constexpr const char* kMe = "me-1";
constexpr const char* kOther = "p-77";
// Handed over by the login reply only, so the upload test finding it in the X-Upload-Token header
// proves that it was kept from the login.
constexpr const char* kToken = "upload-token-abc";

// The buffer writes straight into the byte array and must be open for writing before the image is
// saved to it. The conversion to a string goes by length, so the zero bytes inside a PNG survive.
std::string PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Server frames go in through Receive and ReceiveError, clicks go in through OnUIClick on the
// popup, and the virtual clock lets routines and animations run. Results are read from three
// places: the frames caught in sent, the records of the fakes, and the fields of the nodes. rt
// stands before drive because the driver is built on it.
struct ProfileFixture : ::testing::Test {
    Runtime rt;
    VirtualFrameDriver drive{rt};
    FakeServices fakes;
    BuildSettings settings = BuildSettings::Load(BuildSettings::kDefaultPath);
    std::unique_ptr<GS> gs;
    std::unique_ptr<AppUI> ui;
    DashboardUI* dashboard = nullptr;
    // Filled by the sendData hook in the order the frames leave. SetUp empties it last, so a test
    // finds only what it caused itself.
    std::vector<Json> sent;
    // Removes its files when the fixture goes, so a picture written by a test stays readable for
    // the whole of that test.
    QTemporaryDir dir;

    // The hook is set before the screens are made and before the login arrives, so no frame goes
    // out unrecorded. A fatal failure in here makes gtest skip the test body, which is why tests
    // use dashboard without checking it for null.
    void SetUp() override {
        gs = std::make_unique<GS>(fakes.services(), settings);
        gs->sendData = [this](const Json& frame) { sent.push_back(frame); };
        ScreenMakers makers;
        AddLobbyScreens(makers);
        AddTableScreens(makers);
        ui = std::make_unique<AppUI>(*gs, makers);
        dashboard = qobject_cast<DashboardUI*>(ui->dashboard);
        ASSERT_NE(dashboard, nullptr);
        gs->isFromSplash = true;  // the dashboard loads the picture of the login
        Receive("GAME_LOGIN", {{"_id", kMe},
                               {"un", "Ada"},
                               {"chips", 1000},
                               {"diamonds", 20},
                               {"pp", "5"},
                               {"ult", "guest"},
                               {"uploadToken", kToken}});
        drive.Frames(1);
        ASSERT_EQ(gs->currentState, UIState::Dashboard);
        sent.clear();
    }
    // The screens were built on a reference to *gs, so they go first. In the opposite order they
    // would be torn down holding a dangling reference.
    void TearDown() override {
        ui.reset();
        gs.reset();
    }

    // Wraps the payload in the envelope of a successful answer and hands it to GS directly, with
    // no socket between. Effects that need a frame, such as the popup of an "MP" reply, call for
    // drive.Frames(1) afterwards.
    void Receive(const std::string& code, const Json& data) {
        gs->OnReceiveData({{"data", {{"en", code}, {"status", "success"}, {"data", data}}}});
    }
    // The refusal form of the envelope: the status is "error" and the reason stands in "msg"
    // beside the code instead of in the payload.
    void ReceiveError(const std::string& code, const std::string& message) {
        gs->OnReceiveData(
            {{"data", {{"en", code}, {"status", "error"}, {"msg", message}, {"data", {}}}}});
    }
    // The "MP" reply for a player.
    static Json Profile(const std::string& id, bool buddy = false, bool blocked = false) {
        // The figures have more than three digits where grouping is to be seen: 123456 must show
        // as "123,456" and 4321 as "4,321", while 789 stays as it is. "pp" is an avatar number
        // sent as text, so "5" leads to qrc:/Avatars/5.png.
        return {{"_id", id},
                {"un", id == kMe ? "Ada" : "Bo"},
                {"pp", id == kMe ? "5" : "3"},
                {"chips", 123456},
                {"diamonds", 789},
                {"best_wining_hand", 7},
                {"total_hands_played", 4321},
                {"biggest_won", 98765},
                {"blocked", blocked},
                {"buddy", buddy}};
    }
    // The reply itself opens the popup, so no click is needed. Opening again replaces the popup
    // that is there, which makes a pointer from an earlier call unusable. The buddy and blocked
    // flags choose which button of each pair shows.
    ProfileUI* OpenProfile(const std::string& id, bool buddy = false, bool blocked = false) {
        Receive("MP", Profile(id, buddy, blocked));
        drive.Frames(1);
        return ProfileUI::Inst();
    }
    // The currency is set before the screen opens, so the table never starts with the one of an
    // earlier case. The function returns void because ASSERT needs that. A failed ASSERT leaves
    // only this helper, and the calling test goes on.
    void AtTable(TableMode currency) {
        gs->playType = currency;
        GS::OpenScreenUI("Play");
        drive.Frames(1);
        ASSERT_EQ(gs->currentState, UIState::Play);
    }
    // Gives copies of the payloads alone, in sending order, without the envelope. Each call builds
    // a new vector, so a result held in a variable does not grow with later requests.
    std::vector<Json> Sent(const std::string& code) const {
        std::vector<Json> out;
        for (const Json& f : sent)
            if (f.value("en", "") == code) out.push_back(f["data"]);
        return out;
    }
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (const auto& t : fakes.toast().ShownToasts()) out.push_back(t.message);
        return out;
    }
    // A picture file of the given size, its top half red and its lower half blue.
    std::string PictureFile(int width, int height, const char* format = "PNG") {
        // The two colours make a crop or a flip visible after the upload: whatever happens to the
        // size, red must stay above blue. The running number in the name keeps a second picture of
        // the same test from overwriting the first.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width; ++x) image.setPixelColor(x, y, Qt::red);
        const QString path = dir.filePath(QStringLiteral("pick%1.%2").arg(files_++).arg(format));
        // A format that cannot be written is reported here, at its cause, instead of showing up
        // later as an upload that never happened.
        EXPECT_TRUE(image.save(path, format));
        return path.toStdString();
    }
    // Plain joining, so the configured path has to bring its own closing slash. The fake HTTP
    // client is given its answers under this same string, and a popup posting elsewhere would not
    // get them.
    std::string UploadUrl() const { return settings.socket.uploadPaths[0] + "changeProfile"; }

private:
    int files_ = 0;
};

// ---- what the popup shows ----

struct Visibility {
    // Used for the trace, so a failed expectation names the row it belongs to.
    const char* what;
    bool own;
    bool atTable;
    GameSession session;
    TableMode currency;
    // Expected
    bool editable;  // btnSave, btnEditProfile, btnPre, btnNext
    bool social;    // btnFbLogIn, btnGoogle
    // The first two exclude each other: the own profile offers the mail login unless the player is
    // logged in by mail, and then it offers the logout. The last two belong to other players'
    // profiles, where buddies means that one button of each pair shows.
    bool mailIn, mailOut, statistics, buddies;
    // Null leaves the label uncompared, as for other players. At the table the labels are still
    // compared although their buttons are hidden.
    const char* fbLabel;
    const char* googleLabel;
    const char* wallet;  // the single balance's label at the table, else null (both balances)
};

// Three rules stand behind the rows. Avatar and name can be changed only on the own profile, on
// the dashboard, and not with a Facebook login. The social buttons need the own profile on the
// dashboard, whatever the login kind. The mail button ignores the screen: the guest at the chips
// table still has it.
const Visibility kVisibility[] = {
    {"own, guest, dashboard", true, false, GameSession::Guest, TableMode::Chips, true, true, true,
     false, false, false, "LOG IN", "SIGN IN", nullptr},
    {"own, Facebook, dashboard", true, false, GameSession::fb, TableMode::Chips, false, true, true,
     false, false, false, "LOG OUT", "SIGN IN", nullptr},
    {"own, Google, dashboard", true, false, GameSession::gmail, TableMode::Chips, true, true, true,
     false, false, false, "LOG IN", "SIGN OUT", nullptr},
    {"own, e-mail, dashboard", true, false, GameSession::custom, TableMode::Chips, true, true,
     false, true, false, false, "LOG IN", "SIGN IN", nullptr},
    {"own, guest, chips table", true, true, GameSession::Guest, TableMode::Chips, false, false,
     true, false, false, false, "LOG IN", "SIGN IN", "CHIPS"},
    {"own, Facebook, diamond table", true, true, GameSession::fb, TableMode::Diamonds, false, false,
     true, false, false, false, "LOG OUT", "SIGN IN", "DIAMONDS"},
    {"other, dashboard", false, false, GameSession::Guest, TableMode::Chips, false, false, false,
     false, true, true, nullptr, nullptr, nullptr},
    {"other, diamond table", false, true, GameSession::fb, TableMode::Diamonds, false, false, false,
     false, true, true, nullptr, nullptr, "DIAMONDS"},
};

TEST_F(ProfileFixture, OwnAndOtherProfilesShowTheirElementsByLoginKindAndScreen) {
    for (const Visibility& c : kVisibility) {
        SCOPED_TRACE(c.what);
        // Written directly instead of logging in anew for each row. It has to happen before the
        // popup opens, because the expected labels and buttons depend on it.
        gs->session = int32_t(c.session);
        if (c.atTable)
            AtTable(c.currency);
        else
            GS::OpenScreenUI("Dashboard");
        ProfileUI* p = OpenProfile(c.own ? kMe : kOther);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->isOwn(), c.own);
        // The popup hangs under the screen that is showing, so at the table it must not end up on
        // the hidden dashboard.
        EXPECT_EQ(p->parentNode(), gs->router.Screen(c.atTable ? "Play" : "Dashboard"));
        for (Node* n : {p->btnSave, p->btnEditProfile, p->btnPre, p->btnNext})
            EXPECT_EQ(n->active(), c.editable) << n->name().toStdString();
        EXPECT_EQ(p->btnFbLogIn->active(), c.social);
        EXPECT_EQ(p->btnGoogle->active(), c.social);
        EXPECT_EQ(p->btnPokerLogIn->active(), c.mailIn);
        EXPECT_EQ(p->btnPokerLogOut->active(), c.mailOut);
        EXPECT_EQ(p->statasticsObj->active(), c.statistics);
        // Only the presence of one button of the pair matters here. Which of the two it is depends
        // on the flags of the reply and is checked in the next test.
        EXPECT_EQ(p->btnAdd->active() || p->btnRemove->active(), c.buddies);
        EXPECT_EQ(p->btnBlock->active() || p->btnUnblock->active(), c.buddies);
        if (c.fbLabel) {
            EXPECT_EQ(p->txtFB->text(), c.fbLabel);
        }
        if (c.googleLabel) {
            EXPECT_EQ(p->txtGoogle->text(), c.googleLabel);
        }
        // One balance or two, never both forms: at the table the single wallet replaces the chips
        // and diamonds boxes, and it shows the currency being played. A diamond table therefore
        // reads "789" and a chips table "123,456".
        EXPECT_EQ(p->walleteObj->active(), c.wallet != nullptr);
        EXPECT_EQ(p->chipsObj->active(), c.wallet == nullptr);
        EXPECT_EQ(p->dimondsObj->active(), c.wallet == nullptr);
        if (c.wallet) {
            EXPECT_EQ(p->walletLbl->text(), c.wallet);
            EXPECT_EQ(p->walletTxt->text(), c.currency == TableMode::Diamonds ? "789" : "123,456");
        } else {
            EXPECT_EQ(p->chipsText->text(), "123,456");
            EXPECT_EQ(p->dimondsText->text(), "789");
        }
        EXPECT_EQ(p->usernameTxt->text(), c.own ? "Ada" : "Bo");
        EXPECT_EQ(p->handsPlayedTxt->text(), "4,321");
        EXPECT_EQ(p->biggestPotWonTxt->text(), "98,765");
        EXPECT_EQ(p->bestWinningHandTxt->text(), "7");
        // Removed without its closing animation, and a frame is run, so the next row starts on a
        // screen with no popup left over.
        p->Destroy();
        drive.Frames(1);
    }
}

TEST_F(ProfileFixture, TheOwnProfileTakesTheRepliedBalancesAndTheDashboardsPicture) {
    ProfileUI* p = OpenProfile(kMe);
    // The login had brought 1000 chips and 20 diamonds, so these values can only come from the
    // "MP" reply.
    EXPECT_EQ(gs->myProfile->userchips, 123456);
    EXPECT_EQ(gs->myProfile->userdiamonds, 789);
    EXPECT_EQ(dashboard->userchipsTxt->text(), "123,456") << "the dashboard is refreshed";
    EXPECT_EQ(p->profileImg->icon->sprite(), dashboard->profileImg->icon->sprite());
    EXPECT_EQ(p->profileImg->icon->sprite(), "qrc:/Avatars/5.png");

    // Another player's picture is their own; their balances are not ours.
    OpenProfile(kOther, true, true);
    // Opening the second profile has replaced the first popup, so the pointer must be fetched
    // again before it is used.
    p = ProfileUI::Inst();
    EXPECT_EQ(p->profileImg->icon->sprite(), "qrc:/Avatars/3.png");
    EXPECT_EQ(gs->myProfile->userchips, 123456);
    EXPECT_TRUE(p->btnRemove->active());
    EXPECT_FALSE(p->btnAdd->active());
    EXPECT_TRUE(p->btnUnblock->active());
    EXPECT_FALSE(p->btnBlock->active());
}

TEST_F(ProfileFixture, OnePopupAtATimeAndItScalesInAndClosesByBackKey) {
    ProfileUI* first = OpenProfile(kOther);
    ProfileUI* second = OpenProfile(kMe);
    // The first popup is already gone here, so its pointer is only compared and never followed.
    ASSERT_NE(second, first);
    int profiles = 0;
    for (Node* child : dashboard->dynamicChildren())
        if (qobject_cast<ProfileUI*>(child)) ++profiles;
    EXPECT_EQ(profiles, 1) << "the first one went at once";
    drive.Advance(0.35);
    EXPECT_DOUBLE_EQ(second->popupObj->scaleX(), 1);
    EXPECT_FALSE(dashboard->NothingOpen());

    // The key goes in through the runtime's input like a real one, and the 0.4 seconds cover the
    // closing animation, after which both the instance and the dashboard's open state must be
    // clear.
    rt.input().PressBack();
    drive.Advance(0.4);
    EXPECT_EQ(ProfileUI::Inst(), nullptr);
    EXPECT_TRUE(dashboard->NothingOpen());
}

// ---- built-in avatars ----

TEST_F(ProfileFixture, AvatarStepsStayInTheListAndTheFirstNextSelectsOne) {
    const int avatars = int(gs->playerProfileList.size());
    // The list has an entry 0 that the steps never select, so the avatars run from 1 to size - 1.
    // With three entries the last step back, to size - 2, still lands on a valid avatar.
    ASSERT_GE(avatars, 3);
    ProfileUI* p = OpenProfile(kMe);  // the player has avatar 5
    // Stepping counts from its own position and not from the avatar in use. With avatar 5 set,
    // "pre" therefore finds nothing before it, and the first "next" selects 1, not 6.
    p->OnUIClick("pre");
    EXPECT_TRUE(Sent("UA").empty()) << "nothing before the first";
    EXPECT_EQ(gs->myProfile->profileUrl, "5");

    p->OnUIClick("next");
    ASSERT_EQ(Sent("UA").size(), 1u);
    // Comparing the dumped text also fixes the type: the number must travel as the string "1".
    EXPECT_EQ(Sent("UA")[0].dump(), R"({"AvatarImage":"1"})");
    // No answer was fed in, so an avatar is taken over as soon as it is requested, unlike the
    // name, which waits for the server.
    EXPECT_EQ(gs->myProfile->profileUrl, "1");
    EXPECT_EQ(p->profileImg->icon->sprite(), "qrc:/Avatars/1.png");
    EXPECT_EQ(dashboard->profileImg->icon->sprite(), "qrc:/Avatars/1.png");

    // Presses on past the end. With 10 entries this loop makes 11 presses after the first one, but
    // picCount stops at 9 and just 9 requests have left in all.
    for (int i = 2; i < avatars + 3; ++i) p->OnUIClick("next");
    EXPECT_EQ(p->picCount, avatars - 1);
    EXPECT_EQ(int(Sent("UA").size()), avatars - 1) << "nothing past the last";
    EXPECT_EQ(Sent("UA").back()["AvatarImage"], std::to_string(avatars - 1));

    p->OnUIClick("pre");
    EXPECT_EQ(gs->myProfile->profileUrl, std::to_string(avatars - 2));
    EXPECT_EQ(Sent("UA").back()["AvatarImage"], std::to_string(avatars - 2));
}

// ---- the name ----

TEST_F(ProfileFixture, TheNameIsEditedSentOnlyWhenNotEmptyAndTakenOverWhenTheServerSaysSo) {
    ProfileUI* p = OpenProfile(kMe);
    EXPECT_FALSE(p->nameField->active());
    EXPECT_EQ(p->editBtnText->text(), "EDIT");

    // One command does two jobs: with the field closed it opens it, with the field open it sends
    // the name.
    p->OnUIClick("editname");
    EXPECT_TRUE(p->nameField->active());
    EXPECT_FALSE(p->usernameTxt->active()) << "the field takes the name's place";
    EXPECT_EQ(p->nameField->value().toString(), "Ada") << "to edit";
    EXPECT_EQ(p->editBtnText->text(), "SAVE");
    EXPECT_TRUE(Sent("UMP").empty()) << "the first press only opens the field";

    // A name of spaces counts as empty too, so a test for a zero length alone would not be enough.
    for (const char* blank : {"", "   "}) {
        p->nameField->edit(QString(blank));
        p->OnUIClick("editname");
        EXPECT_TRUE(Sent("UMP").empty()) << "an empty name is never sent";
        EXPECT_TRUE(p->nameField->active()) << "the field stays open";
    }

    p->nameField->edit(QStringLiteral("Grace"));
    p->OnUIClick("editname");
    ASSERT_EQ(Sent("UMP").size(), 1u);
    EXPECT_EQ(Sent("UMP")[0].dump(), R"({"un":"Grace"})");
    EXPECT_EQ(gs->myProfile->username, "Ada") << "not before the server agrees";

    // The refusal leaves the field open, so the player can try another name without starting over.
    ReceiveError("UMP", "Name taken");
    EXPECT_EQ(gs->myProfile->username, "Ada");
    EXPECT_TRUE(p->nameField->active());

    // The accepted answer carries no name. "Grace" must therefore come from what was kept when the
    // request left, and it has to reach the profile data, the popup and the dashboard.
    Receive("UMP", Json::object());
    EXPECT_EQ(gs->myProfile->username, "Grace");
    EXPECT_EQ(p->usernameTxt->text(), "Grace");
    EXPECT_EQ(dashboard->usernameTxt->text(), "Grace");
    EXPECT_FALSE(p->nameField->active());
    EXPECT_TRUE(p->usernameTxt->active());
    EXPECT_EQ(p->editBtnText->text(), "EDIT");
}

// ---- buddies ----

TEST_F(ProfileFixture, BuddyAndBlockButtonsSendTheirRequestsAndFollowTheAnswers) {
    ProfileUI* p = OpenProfile(kOther);
    ASSERT_TRUE(p->btnAdd->active());
    ASSERT_TRUE(p->btnBlock->active());
    // The commands go straight to the popup, so each request is checked even where its button is
    // hidden, as "remove" is for a player who is no buddy. No answer arrives in between, so the
    // buttons have not changed yet.
    const std::pair<const char*, const char*> requests[] = {
        {"add", "AB"}, {"remove", "RB"}, {"block", "BU"}, {"unblock", "UBU"}};
    for (const auto& [command, code] : requests) {
        p->OnUIClick(command);
        ASSERT_EQ(Sent(code).size(), 1u) << code;
        EXPECT_EQ(Sent(code)[0].dump(), std::string(R"({"BuId":"p-77"})")) << code;
    }
    EXPECT_FALSE(PreLoader::Inst().shown()) << "the profile's buddy requests show no indicator";

    // Asking someone is not yet having them as a buddy: the add button stays visible but locked.
    // Only the "RB" answer frees it again.
    Receive("AB", Json::object());
    EXPECT_TRUE(p->btnAdd->active());
    EXPECT_FALSE(p->btnAdd->interactable()) << "a request was sent";
    Receive("RB", Json::object());
    EXPECT_TRUE(p->btnAdd->active());
    EXPECT_TRUE(p->btnAdd->interactable());
    EXPECT_FALSE(p->btnRemove->active());
    Receive("BU", Json::object());
    EXPECT_FALSE(p->btnBlock->active());
    EXPECT_TRUE(p->btnUnblock->active());
    Receive("UBU", Json::object());
    EXPECT_TRUE(p->btnBlock->active());
    EXPECT_FALSE(p->btnUnblock->active());

    // A refusal changes nothing.
    ReceiveError("BU", "Player not found");
    EXPECT_TRUE(p->btnBlock->active());
}

// ---- login methods ----

TEST_F(ProfileFixture, SigningOutOfGoogleOrTheMailAccountLandsOnTheLoginScreenWithNoLoginKind) {
    for (GameSession kind : {GameSession::gmail, GameSession::custom}) {
        // The kind is put both in the store and in the running state, because the sign-out has to
        // reset both. Resetting only one would bring the old login back at the next start or keep
        // it alive in this one.
        fakes.settings().SetInt("session", int(kind));
        gs->session = int32_t(kind);
        // The first round ended on the login screen, so the second has to go back to the dashboard
        // before a profile is opened.
        GS::OpenScreenUI("Dashboard");
        ProfileUI* p = OpenProfile(kMe);
        p->OnUIClick(kind == GameSession::gmail ? "google" : "instalogout");
        drive.Advance(0.4);
        EXPECT_EQ(gs->currentState, UIState::Login);
        // The fallback of -1 tells a stored 0 from a key that is missing.
        EXPECT_EQ(fakes.settings().GetInt("session", -1), 0);
        EXPECT_EQ(gs->session, 0);
        EXPECT_EQ(ProfileUI::Inst(), nullptr) << "the popup closed";
    }
}

TEST_F(ProfileFixture, TheMailLoginOpensOverTheScreenAndThePopupCloses) {
    ProfileUI* p = OpenProfile(kMe);
    p->OnUIClick("insta");
    drive.Advance(0.4);
    EXPECT_EQ(ProfileUI::Inst(), nullptr);
    int mail = 0;
    // The mail login must be a child of the dashboard and not of the popup, or it would vanish
    // when the popup closes.
    for (Node* child : dashboard->dynamicChildren())
        if (qobject_cast<MailLoginUI*>(child)) ++mail;
    EXPECT_EQ(mail, 1);
}

// ---- the photo ----

TEST_F(ProfileFixture, APhotoIsPostedAsTheFormWithTheTokenAndShownWhenAccepted) {
    const std::string address = "http://127.0.0.1:7300/pictures/new.png";
    // The JSON sits inside a pre element, and the value of "pp" has quotation marks of its own.
    // The profile is expected to hold the bare address, so both the wrapper and the inner quotes
    // have to be stripped.
    fakes.http().Respond(UploadUrl(),
                         {true, "<pre>{\"pp\":\"\\\"" + address + "\\\"\"}</pre>", ""});
    // Green occurs nowhere in the camera picture, so finding it on the dashboard proves a download
    // and not a reuse of the local image.
    QImage served(64, 64, QImage::Format_RGB32);
    served.fill(Qt::green);
    fakes.http().Respond(address, {true, PngBytes(served), ""});
    fakes.camera().SetResult(PictureFile(1200, 800));

    ProfileUI* p = OpenProfile(kMe);
    p->OnUIClick("updatepicture");
    drive.Advance(0.35);
    EXPECT_DOUBLE_EQ(p->profileSelectionRect->scaleX(), 1) << "the chooser opened";
    // Drops the sounds of opening the chooser, so that only those of the camera command are
    // counted.
    fakes.audio().ClearPlayed();
    p->OnUIClick("camera");
    EXPECT_EQ(fakes.audio().Played(), (std::vector<int>{0, 0})) << "a second click to open";
    EXPECT_EQ(fakes.camera().Captures(), std::vector<int>{512});
    EXPECT_TRUE(PreLoader::Inst().shown());
    EXPECT_TRUE(fakes.http().Posts().empty()) << "posted at the end of the frame";
    drive.Frames(2);

    ASSERT_EQ(fakes.http().Posts().size(), 1u);
    const auto& post = fakes.http().Posts()[0];
    EXPECT_EQ(post.url, UploadUrl());
    EXPECT_EQ(post.Header("X-Upload-Token"), kToken);
    ASSERT_EQ(post.parts.size(), 3u);
    EXPECT_EQ(post.parts[0].name, "method");
    EXPECT_EQ(post.parts[0].value, "post");
    EXPECT_TRUE(post.parts[0].fileName.empty());
    EXPECT_EQ(post.parts[1].name, "pp");
    EXPECT_EQ(post.parts[1].contentType, "image/png");
    EXPECT_TRUE(
        QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.png$")
            .match(QString::fromStdString(post.parts[1].fileName))
            .hasMatch())
        << post.parts[1].fileName;
    // The format is named, so a body in another format would give a null image instead of being
    // recognised by its content.
    const QImage sentPicture =
        QImage::fromData(QByteArray::fromStdString(post.parts[1].value), "PNG");
    ASSERT_FALSE(sentPicture.isNull()) << "a PNG";
    // From 1200 by 800 the middle 800 by 800 is cut out and scaled to 512, which puts the colour
    // border at row 256. Rows 40 and 470 lie far enough from it that smoothing cannot change their
    // colour.
    EXPECT_EQ(sentPicture.size(), QSize(512, 512));
    // The centred square of a wide picture: red above, blue below.
    EXPECT_EQ(sentPicture.pixelColor(256, 40), QColor(Qt::red));
    EXPECT_EQ(sentPicture.pixelColor(256, 470), QColor(Qt::blue));
    EXPECT_EQ(post.parts[2].name, "uid");
    EXPECT_EQ(post.parts[2].value, kMe);

    EXPECT_FALSE(PreLoader::Inst().shown()) << "taken down";
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Profile update successfully"});
    EXPECT_EQ(gs->myProfile->profileUrl, address);
    // The popup shows the very picture that was sent, without waiting for a download, while the
    // dashboard goes by the address in the answer.
    EXPECT_EQ(gs->defaultProfile.size(), QSize(512, 512));
    EXPECT_TRUE(p->profileImg->loadedPic().image == gs->defaultProfile);
    // The dashboard downloads the new address.
    EXPECT_EQ(fakes.http().Requests().back(), address);
    EXPECT_EQ(dashboard->profileImg->loadedPic().image.pixelColor(1, 1), QColor(Qt::green));
    drive.Advance(0.35);
    EXPECT_DOUBLE_EQ(p->profileSelectionRect->scaleX(), 0) << "the chooser closed";
}

TEST_F(ProfileFixture, TheGalleryPickComesBackAsACommandAndAJpegIsSentAsPng) {
    // An answer without the wrapper is accepted as well. A bare number in place of an address
    // means a built-in avatar, so nothing has to be downloaded for it.
    fakes.http().Respond(UploadUrl(), {true, R"({"pp":"7"})", ""});
    ProfileUI* p = OpenProfile(kMe);
    p->OnUIClick("updatepicture");
    p->OnUIClick("gallery");
    EXPECT_TRUE(p->filePicker->active()) << "the view opens its dialog";
    EXPECT_EQ(p->filePicker->text(), "Select Profile Image");
    const std::string file = PictureFile(300, 300, "JPG");
    // The view reports a file URL behind the "picked:" prefix, and the popup has to turn it back
    // into a local path.
    p->OnUIClick("picked:" +
                 QUrl::fromLocalFile(QString::fromStdString(file)).toString().toStdString());
    EXPECT_FALSE(p->filePicker->active());
    drive.Frames(2);
    ASSERT_EQ(fakes.http().Posts().size(), 1u);
    // The pick is a JPEG of 300 by 300, so it has been converted and also enlarged to the fixed
    // upload size.
    const QImage sent = QImage::fromData(
        QByteArray::fromStdString(fakes.http().Posts()[0].Part("pp")->value), "PNG");
    EXPECT_EQ(sent.size(), QSize(512, 512));
    EXPECT_EQ(gs->myProfile->profileUrl, "7");
    EXPECT_EQ(dashboard->profileImg->icon->sprite(), "qrc:/Avatars/7.png");
}

TEST_F(ProfileFixture, AFailedOrUnreadableUploadAnswerChangesNothingAndSaysSo) {
    // The first two rows fail at the request, the others succeed there but bring no usable
    // picture. "pp" must be non-empty text: the number 12 is refused, while the text "7" is
    // accepted in the test above.
    const struct {
        const char* what;
        FakeHttpClient::Response answer;
    } cases[] = {
        {"a refusal", {false, R"({"error":"The upload token is not valid."})", "Forbidden"}},
        {"a transport error", {false, "", "Connection refused"}},
        {"not JSON", {true, "<html>oops</html>", ""}},
        {"no picture", {true, R"({"ok":true})", ""}},
        {"an empty picture", {true, R"({"pp":""})", ""}},
        {"a picture that is no text", {true, R"({"pp":12})", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fakes.http().Respond(UploadUrl(), c.answer);
        // The fake keeps the toasts of all rounds, so each round checks for exactly one more.
        const size_t toasts = fakes.toast().ShownToasts().size();
        const QString before = dashboard->profileImg->icon->sprite();
        ProfileUI* p = OpenProfile(kMe);
        // Skips the chooser and enters where a chosen file's path is handed on. The popup is
        // opened anew in each round.
        p->OnPicturePath(PictureFile(600, 600));
        drive.Frames(2);
        EXPECT_FALSE(PreLoader::Inst().shown());
        ASSERT_EQ(fakes.toast().ShownToasts().size(), toasts + 1);
        EXPECT_EQ(fakes.toast().ShownToasts().back().message, "Upload error!");
        EXPECT_EQ(fakes.toast().ShownToasts().back().durationCode, 2);
        EXPECT_EQ(gs->myProfile->profileUrl, "5");
        // The picture may be kept only after the server has accepted it, so it must still be null
        // after a refusal.
        EXPECT_TRUE(gs->defaultProfile.isNull());
        EXPECT_EQ(p->profileImg->icon->sprite(), "qrc:/Avatars/5.png") << "the old picture stays";
        EXPECT_EQ(dashboard->profileImg->icon->sprite(), before);
    }
}

TEST_F(ProfileFixture, TheUploadOutlivesThePopupAndTakesTheIndicatorDown) {
    fakes.http().Respond(UploadUrl(), {true, R"({"pp":"8"})", ""});
    // Holds the answers back until ReleaseAll, which leaves time to close the popup while the
    // upload is still under way.
    fakes.http().SetHolding(true);
    ProfileUI* p = OpenProfile(kMe);
    p->OnPicturePath(PictureFile(600, 600));
    drive.Frames(2);
    p->OnUIClick("close");
    drive.Advance(0.4);
    ASSERT_EQ(ProfileUI::Inst(), nullptr);
    // Nobody is left to take the indicator down but the upload itself. Its end must therefore not
    // depend on the popup, and it still has to update the profile and the dashboard.
    EXPECT_TRUE(PreLoader::Inst().shown());
    fakes.http().ReleaseAll();
    drive.Frames(2);
    EXPECT_FALSE(PreLoader::Inst().shown());
    EXPECT_EQ(gs->myProfile->profileUrl, "8");
    EXPECT_EQ(dashboard->profileImg->icon->sprite(), "qrc:/Avatars/8.png");
}

TEST_F(ProfileFixture, ACancelledOrUnreadablePickChangesNothingAndUploadsNothing) {
    ProfileUI* p = OpenProfile(kMe);
    p->OnUIClick("updatepicture");
    fakes.camera().SetResult("");  // no camera, or the player cancelled
    p->OnUIClick("camera");
    p->OnUIClick("gallery");
    p->OnUIClick("pickcancel");
    EXPECT_FALSE(p->filePicker->active());
    // A stray answer with no dialog open, a file that is no picture, one that is missing.
    const std::string picture = PictureFile(100, 100);
    // The picture is a good one, but "pickcancel" has closed the dialog, and a pick counts only
    // while the dialog is open.
    p->OnUIClick("picked:" +
                 QUrl::fromLocalFile(QString::fromStdString(picture)).toString().toStdString());
    const QString text = dir.filePath("notes.png");
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    // The name ends in .png, but the content is text, so the file has to be judged by decoding it.
    notes.write("not a picture");
    notes.close();
    p->OnPicturePath(text.toStdString());
    p->OnPicturePath(dir.filePath("missing.png").toStdString());
    drive.Frames(3);
    EXPECT_TRUE(fakes.http().Posts().empty());
    EXPECT_FALSE(PreLoader::Inst().shown());
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(gs->myProfile->profileUrl, "5");
    // Only a few frames have passed since the chooser was asked to open, so its scale is still
    // growing and cannot be expected to be 1.
    EXPECT_GT(p->profileSelectionRect->scaleX(), 0) << "the chooser stays open";
}

}  // namespace
