/*
 * Runs GS against the fakes of CoreFixture and checks its settings, screens, internet check, table
 * join, deck, app icon, sounds, toasts and configuration; a few plain tests cover number
 * formatting, picture scaling and the validation of BuildSettings. GS reads its stored settings
 * and services at creation, so a test that changes them first calls Create() afterwards to build
 * GS again. The internet check and the deck begin with Start(), which the tests call themselves.
 * The fakes record requests, saves and sounds, and drive moves the time between checks.
 */
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <limits>

#include <sys/stat.h>

#include "CoreFixture.h"
#include "DesktopToast.h"
#include "HostileText.h"
#include "LogCapture.h"

namespace {

using GSTest = CoreFixture;

TEST_F(GSTest, FirstRunHasEverythingOnAndNoSession) {
    // Nothing is stored yet, so the three switches fall back to on and the session to 0. No screen
    // has been opened, hence UIState::None, while the request to keep the screen awake is already
    // made at creation.
    EXPECT_TRUE(gs->isSound);
    EXPECT_TRUE(gs->isVibrate);
    EXPECT_TRUE(gs->isMusic);
    EXPECT_EQ(gs->session, 0);
    EXPECT_EQ(gs->_deviceType, "Android");
    EXPECT_EQ(gs->currentState, UIState::None);
    EXPECT_EQ(gs->myProfile->si, -1);
    EXPECT_TRUE(fakes.screenAwake().IsKeptAwake());
}

TEST_F(GSTest, StoredSettingsAreReadAtCreation) {
    // The fixture's GS has already read an empty store, so the values are written first and
    // Create() then builds a GS that sees them.
    fakes.settings().SetInt("session", 3);
    fakes.settings().SetInt("sound", 0);
    fakes.settings().SetInt("vibrate", 1);
    fakes.settings().SetInt("music", 2);  // only 1 means on
    Create();
    EXPECT_EQ(gs->session, 3);
    EXPECT_FALSE(gs->isSound);
    EXPECT_TRUE(gs->isVibrate);
    EXPECT_FALSE(gs->isMusic);
}

TEST_F(GSTest, SettingsArePersistedOnPauseResumeAndQuit) {
    struct Case {
        const char* name;
        void (FakeAppLifecycle::*raise)();
    } cases[] = {{"pause", &FakeAppLifecycle::RaisePaused},
                 {"resume", &FakeAppLifecycle::RaiseResumed},
                 {"quit", &FakeAppLifecycle::RaiseAboutToQuit}};
    bool music = true;
    for (const Case& c : cases) {
        // The value runs false, true, false over the three events, so one left in the store by the
        // event before would fail the check.
        music = !music;
        gs->isMusic = music;  // toggled just before the event
        gs->isSound = false;
        int saves = fakes.settings().SaveCount();
        (fakes.lifecycle().*c.raise)();
        EXPECT_EQ(fakes.settings().GetInt("music", -1), music ? 1 : 0) << c.name;
        EXPECT_EQ(fakes.settings().GetInt("sound", -1), 0) << c.name;
        // A result of -1 would mean that the key was never written. Vibrate is not touched in this
        // test, so its default of 1 shows that unchanged switches are written too, in the same
        // single save.
        EXPECT_EQ(fakes.settings().GetInt("vibrate", -1), 1) << c.name;
        EXPECT_EQ(fakes.settings().SaveCount(), saves + 1) << c.name;
    }
}

TEST(FormatNumberTest, GroupsThousandsWithoutDecimals) {
    // -999 has three digits, so its sign must not earn a separator, as in "-,999". The lowest
    // int64_t has no positive counterpart, so it cannot be formatted by negating it first.
    struct Case {
        int64_t amount;
        const char* text;
    } cases[] = {{0, "0"},
                 {999, "999"},
                 {1000, "1,000"},
                 {1234567, "1,234,567"},
                 {-2500, "-2,500"},
                 {-999, "-999"},
                 {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
                 {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"}};
    for (const Case& c : cases) EXPECT_EQ(GS::FormatNumber(c.amount), c.text) << c.amount;
}

TEST(ScaleTextureTest, SamplesBilinearlyAndKeepsThePixelFormat) {
    QImage src(2, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(0, 0, 0));
    src.setPixel(1, 0, qRgb(200, 100, 40));
    // Pixel centres lie at 0.5 and 1.5 in the source. Target x = 2 samples at 1.0, midway between
    // them, which gives (0 + 200) / 2 = 100 for red.
    QImage out = GS::ScaleTexture(src, 4, 2);
    ASSERT_EQ(out.size(), QSize(4, 2));
    EXPECT_EQ(out.format(), QImage::Format_RGB32);
    // Target x samples the source at x / width: 0, 0.5, 1, 1.5 source pixels.
    EXPECT_EQ(QColor(out.pixel(0, 0)), QColor(0, 0, 0));       // clamped to the first
    EXPECT_EQ(QColor(out.pixel(1, 0)), QColor(0, 0, 0));       // first pixel centre
    EXPECT_EQ(QColor(out.pixel(2, 0)), QColor(100, 50, 20));   // half way
    EXPECT_EQ(QColor(out.pixel(3, 0)), QColor(200, 100, 40));  // second pixel centre
    EXPECT_EQ(out.pixel(2, 0), out.pixel(2, 1));               // one source row

    QImage photo(640, 480, QImage::Format_ARGB32);
    // With one colour throughout, a mix of neighbours must return that same colour, with its alpha
    // of 128 intact. Pixel 511 checks the right edge, where there is no further neighbour to mix
    // in.
    photo.fill(qRgba(10, 20, 30, 128));
    QImage avatar = GS::ScaleTexture(photo, 512, 512);
    EXPECT_EQ(avatar.size(), QSize(512, 512));
    EXPECT_EQ(avatar.pixel(511, 0), qRgba(10, 20, 30, 128));
    // A null picture comes back as a null picture, not as an empty canvas of the asked size.
    EXPECT_TRUE(GS::ScaleTexture(QImage(), 512, 512).isNull());
}

TEST_F(GSTest, OpeningAScreenShowsItAndHidesTheOthers) {
    GS::OpenScreenUI("Dashboard");
    EXPECT_EQ(gs->currentState, UIState::Dashboard);
    // A screen is shown with a scale of 1 and hidden with a scale of 0, so exactly one of the five
    // may be at 1.
    for (ScreenUI* s : {ui->splash, ui->login, ui->dashboard, ui->play, ui->offlinePlay})
        EXPECT_EQ(s->scaleX(), s == ui->dashboard ? 1 : 0) << s->screenName();

    // A name no screen answers (the names are case-sensitive) leaves the dashboard showing.
    for (const char* unknown : {"Nowhere", "dashboard", ""}) {
        // The capture is made anew in each pass, so each unknown name has to log exactly one line
        // of its own.
        LogCapture log("quillora.screens");
        GS::OpenScreenUI(unknown);
        EXPECT_EQ(gs->currentState, UIState::Dashboard) << unknown;
        for (ScreenUI* s : {ui->splash, ui->login, ui->dashboard, ui->play, ui->offlinePlay})
            EXPECT_EQ(s->scaleX(), s == ui->dashboard ? 1 : 0) << unknown << s->screenName();
        EXPECT_EQ(log.lines().size(), 1) << unknown;
    }
}

TEST_F(GSTest, PartsAnnounceChangesOnlyWhenTheValueChanges) {
    std::vector<bool> flags;
    auto flagSub =
        gs->connection.isSocketDisconnect.changed.Subscribe([&](bool v) { flags.push_back(v); });
    gs->isSocketDisconnect = true;
    gs->isSocketDisconnect = true;  // same value: nothing to announce
    // Clear puts the flag back to false, and that counts as a change. The repeated true before it
    // adds nothing, so the list ends with two entries.
    gs->connection.Clear();
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));

    std::vector<int64_t> chips;
    auto profileSub = gs->player.myProfile.changed.Subscribe(
        [&](const PlayerDetail& p) { chips.push_back(p.userchips); });
    // Modify announces the profile as a whole: two fields set in one call give one entry. The
    // second Modify leaves the profile equal to what it was and stays silent.
    gs->myProfile.Modify([](PlayerDetail& p) {
        p.userchips = 500;
        p.username = "ann";
    });
    gs->myProfile.Modify([](PlayerDetail& p) { p.userchips = 500; });
    EXPECT_EQ(chips, std::vector<int64_t>{500});
    EXPECT_EQ(gs->myProfile->username, "ann");
}

TEST_F(GSTest, ADestroyedScreenNoLongerAnswersTheRouter) {
    EXPECT_TRUE(gs->router.Knows("Play"));
    EXPECT_EQ(gs->router.Screen("Play"), ui->play);
    GS::OpenScreenUI("Play");
    // A screen leaves the router when it is destroyed, even while it is the current one. The
    // pointer is cleared so that later uses of ui do not reach the deleted screen.
    delete ui->play;
    ui->play = nullptr;
    EXPECT_FALSE(gs->router.Knows("Play"));
    EXPECT_EQ(gs->router.Screen("Play"), nullptr);
    // Changing screens must work without touching the deleted one, which was current until now.
    GS::OpenScreenUI("Dashboard");
    EXPECT_EQ(gs->currentState, UIState::Dashboard);
}

TEST_F(GSTest, InternetCheckRetriesEverySecondWhenFailingAndEveryThreeWhenReachable) {
    const std::string url = gs->_internetCheckUrl;
    fakes.http().Respond(url, {false, "", "Connection refused"});
    fakes.reachability().SetHasNetwork(true);
    gs->Start();
    drive.Frames(1);
    // These two getters differ only in case. internetAvail() follows the presence of a network,
    // INTERNETAvail() the result of the HTTP check; here the network is there but the request is
    // refused.
    EXPECT_TRUE(gs->internetAvail());
    EXPECT_FALSE(gs->INTERNETAvail());
    EXPECT_EQ(fakes.http().Requests().size(), 1u);
    drive.Advance(1);
    EXPECT_EQ(fakes.http().Requests().size(), 2u);

    // The check at 2 s is the first to get this answer. It succeeds and makes the next wait 3 s,
    // so there is no request at 4.9 s and the fourth comes at 5 s.
    fakes.http().Respond(url, {true, "pong", ""});
    drive.Advance(1);
    EXPECT_EQ(fakes.http().Requests().size(), 3u);
    EXPECT_TRUE(gs->INTERNETAvail());
    drive.Advance(2.9);
    EXPECT_EQ(fakes.http().Requests().size(), 3u);
    drive.Advance(0.1);
    EXPECT_EQ(fakes.http().Requests().size(), 4u);

    // The waits are wall-clock time: a frozen game clock does not stretch them.
    rt.clock().setTimeScale(0);
    drive.Advance(3);
    EXPECT_EQ(fakes.http().Requests().size(), 5u);
}

TEST_F(GSTest, InternetCheckLogsOnlyWhenItsResultChanges) {
    LogCapture log("quillora.gs");
    const std::string url = gs->_internetCheckUrl;
    fakes.http().Respond(url, {false, "", "Connection refused"});
    gs->Start();
    drive.Advance(10);  // ten failed checks
    ASSERT_EQ(log.lines().size(), 1);
    // The line carries the error text of the request, so the log tells why the check failed.
    EXPECT_TRUE(log.lines()[0].contains("Connection refused")) << log.lines()[0].toStdString();

    fakes.http().Respond(url, {true, "pong", ""});
    // Ten seconds is longer than either wait between checks, so each new answer is picked up
    // within its block. The log grows by one line at each turn: failed, reachable, failed.
    drive.Advance(10);
    EXPECT_EQ(log.lines().size(), 2);
    fakes.http().Respond(url, {false, "", "timed out"});
    drive.Advance(10);
    EXPECT_EQ(log.lines().size(), 3);
}

TEST_F(GSTest, InternetCheckWaitsForASlowAnswer) {
    // While the fake holds the answer back, the check must not send another request; with a retry
    // each second there would be about ten by now. The next check has to wait for the result of
    // this one.
    fakes.http().SetHolding(true);
    gs->Start();
    drive.Advance(10);
    EXPECT_EQ(fakes.http().Requests().size(), 1u);
    fakes.http().Respond(gs->_internetCheckUrl, {true, "", ""});
    fakes.http().ReleaseAll();
    drive.Frames(1);
    EXPECT_TRUE(gs->INTERNETAvail());
}

TEST_F(GSTest, DelayedTableJoinShowsItsBusyIndicatorAtOnceAndSendsTwoSecondsLater) {
    // Owned by GS: the calling popup may close at once.
    gs->CallCustomPlayNow(Requests::StakeTable(TableMode::Chips, 250, false, 5, PlayMode::Online));
    EXPECT_TRUE(PreLoader::Inst().shown());
    EXPECT_TRUE(PreLoader::Inst().splashLoader->active());
    // Nothing may go out during the wait: sent is empty at 1.9 s and holds the frame at 2.0 s.
    drive.Advance(1.9);
    EXPECT_TRUE(sent.empty());
    drive.Advance(0.1);
    ASSERT_EQ(sent.size(), 1u);
    // The arguments of StakeTable show up as fields: 250 becomes bv, false becomes _ip 0 and 5
    // becomes ms, while a Chips table goes out with the game type "free". The comparison is by
    // text, so the order of the keys counts too.
    EXPECT_EQ(
        sent[0].dump(),
        R"({"en":"STAJ","data":{"game_type":"free","bv":250,"_ip":0,"ms":5,"table_mode":"Online"}})");
}

TEST_F(GSTest, StartBuildsTheDeckFromTheCardPictures) {
    // The 52 pictures are there right after creation; Start() then makes the cards of the deck
    // from them.
    EXPECT_EQ(gs->OriginalCard.size(), 52u);
    gs->Start();
    ASSERT_EQ(gs->totalCards().size(), 52u);
    // The lookup takes "l-1" and finds the card named "L-1", so the case of the name does not
    // matter here, unlike that of screen names and event codes.
    CardPtr ace = gs->deck.getCardFromDeck("l-1");
    EXPECT_EQ(ace->card_name, "L-1");
    EXPECT_EQ(ace->card_sprite.source, ":/Cards/L-1.png");
    // Assigning the shuffled cards puts a different object behind the same name, so a CardPtr
    // taken earlier no longer matches the deck.
    gs->ShuffleCardAssign();
    EXPECT_NE(gs->deck.getCardFromDeck("l-1"), ace);
}

TEST_F(GSTest, AppIconIsWrittenToTheCache) {
    // A cache of its own: every test process of the machine writes the icon into the shared
    // one (the cache is under the home folder).
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // A failed ASSERT returns from the test at once. Restoring HOME in a destructor covers that
    // path as well, so later tests do not inherit a folder that has been deleted.
    struct RestoreHome {
        QByteArray path = qgetenv("HOME");
        ~RestoreHome() { qputenv("HOME", path); }
    } restoreHome;
    // The icon path is worked out while GS is created, so HOME has to change before Create(). The
    // check after it makes sure that the icon really went under the temporary home.
    qputenv("HOME", QFile::encodeName(home.path()));
    Create();
    ASSERT_TRUE(QString::fromStdString(gs->GameIconPath).startsWith(home.path()))
        << gs->GameIconPath;

    // A file that cannot be opened reads as empty bytes.
    auto bytes = [](const std::string& path) {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The built-in PNG is written as it is, and a later start leaves the same file alone.
    ASSERT_FALSE(gs->GameIconPath.empty());
    EXPECT_EQ(bytes(gs->GameIconPath), bytes(gs->settings.gameIcon));
    // Equal contents would not reveal a rewrite, so the file's inode number is compared: a file
    // put in place of the old one would have another number. 0 stands for a file that cannot be
    // examined.
    auto inode = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t first = inode(gs->GameIconPath);
    Create();
    EXPECT_EQ(inode(gs->GameIconPath), first);

    // Another kind of picture is converted; a missing one is reported and the start goes on.
    QTemporaryDir dir;
    const QString bmp = dir.filePath("icon.bmp");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(qRgb(200, 10, 10));
    ASSERT_TRUE(picture.save(bmp, "BMP"));
    // The settings are loaded again in each pass and differ from the shipped ones in the icon
    // alone, so the outcome depends on the picture.
    for (const QString& source : {bmp, dir.filePath("missing.png")}) {
        BuildSettings settings = BuildSettings::Load(BuildSettings::kDefaultPath);
        settings.gameIcon = source.toStdString();
        // The UI goes first because its screens are registered with the router of GS and leave it
        // when they are destroyed, which needs a GS that still exists.
        ui.reset();
        gs.reset();
        gs = std::make_unique<GS>(fakes.services(), settings);
        if (source == bmp) {
            ASSERT_FALSE(gs->GameIconPath.empty());
            // The bytes must begin with the PNG signature, so the BMP was converted and not just
            // copied under another name. PNG is lossless, so the pixel keeps its exact colour.
            EXPECT_TRUE(bytes(gs->GameIconPath).startsWith("\x89PNG"));
            EXPECT_EQ(QImage(QString::fromStdString(gs->GameIconPath)).pixel(3, 3),
                      qRgb(200, 10, 10));
        } else {
            EXPECT_TRUE(gs->GameIconPath.empty());
            EXPECT_EQ(gs->OriginalCard.size(), 52u);  // the other creation steps still ran
        }
    }
}

TEST_F(GSTest, SoundEffectsPlayOnlyWhenSoundIsOn) {
    EXPECT_EQ(fakes.audio().ClipCount(), 13);  // the shared effects 0..11 and the chip sound
    gs->PlaySFX(9);
    // The switch is read at each call: effect 9 was played before the change, and effect 8 is
    // dropped without a trace in the list.
    gs->isSound = false;
    gs->PlaySFX(8);
    EXPECT_EQ(fakes.audio().Played(), std::vector<int>{9});
}

TEST_F(GSTest, ToastsShowInTheOverlayForTheirDuration) {
    // The real toast service takes the place of the fake before Create(), so the new GS shows its
    // toasts in the overlay of the UI.
    fakes.services().toast = std::make_unique<DesktopToast>();
    Create();
    rt.clock().setTimeScale(0);  // toasts run on real time
    // The 2 is not the number of seconds on screen: the second toast below is still there after 3
    // s and gone after 3.6 s.
    gs->ShowToastMsg("Copied to clipboard", 2);
    EXPECT_TRUE(ui->toast->active());
    EXPECT_EQ(ui->toast->text(), "Copied to clipboard");
    drive.Advance(3);
    gs->ShowToastMsg("Second", 2);  // replaces the first and restarts its time
    // This is 6 s after the first toast. Had the second one not restarted the time, the overlay
    // would have closed at about 3.6 s.
    drive.Advance(3);
    EXPECT_EQ(ui->toast->text(), "Second");
    EXPECT_TRUE(ui->toast->active());
    drive.Advance(0.6);
    EXPECT_FALSE(ui->toast->active());
}

TEST_F(GSTest, ConfigurationSetsWithdrawalAndStakes) {
    // The %s marks where build inserts further config keys. They begin with a comma because they
    // follow IV inside the same object.
    const char* base = R"({"host":"h","port":"1","config":{"AV":1,"IV":1%s}})";
    auto build = [&](const char* extra) {
        std::string text = base;
        text.replace(text.find("%s"), 2, extra);
        std::string error;
        auto b = Config::FromDiscovery(Json::parse(text), &error);
        EXPECT_TRUE(b) << error;
        gs->ApplyConfig(*b);
    };
    std::vector<int64_t> defaults = gs->bootList;
    // An empty list does not wipe the stakes: bootList keeps the values it had before. Without a
    // WITHDRAWAL key, withdrawal is off.
    build(R"(,"STACKS":[])");
    EXPECT_EQ(gs->bootList, defaults);
    EXPECT_FALSE(gs->isWithdraw);
    // Stakes may arrive as texts. "10" is read as 10, and "x", which is not a number, becomes 0
    // and keeps its place in the list.
    build(R"(,"STACKS":["10","x"],"WITHDRAWAL":true)");
    EXPECT_EQ(gs->bootList, (std::vector<int64_t>{10, 0}));
    EXPECT_TRUE(gs->isWithdraw);
    ASSERT_TRUE(gs->_config);
    EXPECT_EQ(gs->_config->host, "h");
}

TEST(BuildSettingsTest, AMissingOrMistypedSettingNamesItsKey) {
    // The shipped settings are complete; each case breaks one key of them.
    Json good = BuildSettings::Load(BuildSettings::kDefaultPath).raw;
    // The unchanged settings have to pass first; otherwise a failure below could come from
    // something other than the key that the case breaks.
    EXPECT_NO_THROW(BuildSettings::FromJson(good));
    struct Case {
        const char* pointer;
        Json value;  // null: remove the key
        const char* message;
    } cases[] = {
        {"/debugLog", nullptr, "build setting \"debugLog\" is missing"},
        {"/debugLog", "yes", "build setting \"debugLog\" must be true or false"},
        {"/encryption/key", nullptr, "build setting \"encryption.key\" is missing"},
        {"/encryption/enabled", 1, "build setting \"encryption.enabled\" must be true or false"},
        {"/encryption/key", "Qu1ll0raKey2026!0000",
         "build setting \"encryption.key\" must be 16, 24 or 32 bytes long for AES (it is 20)"},
        {"/encryption/key", "",
         "build setting \"encryption.key\" must be 16, 24 or 32 bytes long for AES (it is 0)"},
        {"/encryption/iv", "Qu1ll0raIv2026!",
         "build setting \"encryption.iv\" must be 16 bytes long for AES-CBC (it is 15)"},
        {"/bonusAmountList", Json::parse("[1, \"2\"]"),
         "build setting \"bonusAmountList\" must be a list of whole numbers"},
        {"/soundClips", "one", "build setting \"soundClips\" must be a list of texts"},
        {"/cardFolder", 3, "build setting \"cardFolder\" must be a text"},
        {"/socket/serverURL", nullptr, "build setting \"socket.serverURL\" is missing"},
        {"/socket/serverURL", Json::parse(R"(["ws://a"])"),
         "build setting \"socket.serverURL\" must be as long as socket.chooseServer"},
        {"/socket/pushServers", Json::parse(R"(["http://a/push/"])"),
         "build setting \"socket.pushServers\" must be as long as socket.chooseServer"},
        {"/socket/serverType", 2,
         "build setting \"socket.serverType\" must be the index of an entry of "
         "socket.chooseServer"},
        {"/socket/serverType", 0.5,
         "build setting \"socket.serverType\" must be the index of an entry of "
         "socket.chooseServer"},
        {"/socket/connectTimeoutSeconds", 0,
         "build setting \"socket.connectTimeoutSeconds\" must be a positive number"},
        {"/pictures/stallTimeoutSeconds", nullptr,
         "build setting \"pictures.stallTimeoutSeconds\" is missing"},
        {"/pictures/totalTimeoutSeconds", 0,
         "build setting \"pictures.totalTimeoutSeconds\" must be a positive number"},
    };
    for (const Case& c : cases) {
        Json doc = good;
        // The pointer names one key, also inside a nested object. To remove a key, the erase has
        // to be done on its parent: for /encryption/key the parent is /encryption and the last
        // part is key.
        Json::json_pointer ptr(c.pointer);
        if (c.value.is_null())
            doc[ptr.parent_pointer()].erase(ptr.back());
        else
            doc[ptr] = c.value;
        try {
            BuildSettings::FromJson(doc);
            // Reached when FromJson does not throw. ADD_FAILURE records that and lets the
            // remaining cases run.
            ADD_FAILURE() << c.pointer << " accepted";
        } catch (const BuildSettingsError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The refused keys above had 20 and 0 bytes; these have 24 and 32, the two longer lengths that
    // the message allows.
    for (const char* key : {"0123456789abcdefghijklmn", "0123456789abcdefghijklmnopqrstuv"}) {
        Json doc = good;
        doc["encryption"]["key"] = key;  // AES-192 and AES-256
        EXPECT_NO_THROW(BuildSettings::FromJson(doc)) << key;
    }
    EXPECT_THROW(BuildSettings::FromText("{not json", "x.json"), BuildSettingsError);
    try {
        // The text is nested far beyond the limit of 128 levels. It has to end in an ordinary
        // BuildSettingsError that names the file, not in a stack used up by recursion.
        BuildSettings::FromText(HostileText::DeepObject(100000), "deep.json");
        ADD_FAILURE() << "a settings file nested 100,000 deep was accepted";
    } catch (const BuildSettingsError& e) {
        EXPECT_STREQ(e.what(), "deep.json is nested deeper than 128 levels");
    }
    // A file that is not there raises the same exception type as bad contents, so a caller needs
    // one catch for both.
    EXPECT_THROW(BuildSettings::Load("/nonexistent/client.json"), BuildSettingsError);
}

}  // namespace
