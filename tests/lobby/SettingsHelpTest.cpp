// The settings panel, the help pages and the spinners on fake services and the virtual clock:
// the slide and its tap guard, the switches (their marks, the store, the music, the click),
// the help's fade, swipes, scroll positions, dots, keys and wheel, and the back key with the
// dashboard's own rules.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "AlertQueries.h"
#include "AppUI.h"
#include "BuildSettings.h"
#include "DashboardUI.h"
#include "FakeServices.h"
#include "GS.h"
#include "HelpUI.h"
#include "LobbyScreens.h"
#include "Runtime.h"
#include "SettingUI.h"
#include "Spinners.h"

namespace {

// The length of one frame at 60 a second. Added to or taken from a duration it puts a check just
// past or just before the moment something ends, where an exact match would hang on rounding.
constexpr double kFrame = 1.0 / 60.0;

// The app's screens on fake services with the dashboard shown.
struct LobbyPopupFixture : ::testing::Test {
    Runtime rt;
    VirtualFrameDriver drive{rt};
    FakeServices fakes;
    std::unique_ptr<GS> gs;
    std::unique_ptr<AppUI> ui;
    DashboardUI* dashboard = nullptr;

    // Starting and stopping are functions of their own, so a test can restart the app in its
    // middle. The fakes are members and live on through that, the settings store among them.
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    // Goes to the dashboard directly, without splash or login. The list of played sounds is
    // emptied at the end, so a test hears only what it causes, but the music the dashboard started
    // keeps playing.
    void Start() {
        gs = std::make_unique<GS>(fakes.services(),
                                  BuildSettings::Load(BuildSettings::kDefaultPath));
        ScreenMakers makers;
        AddLobbyScreens(makers);
        ui = std::make_unique<AppUI>(*gs, makers);
        dashboard = qobject_cast<DashboardUI*>(ui->dashboard);
        GS::OpenScreenUI("Dashboard");
        drive.Frames(1);
        fakes.audio().ClearPlayed();
    }
    // The screens refer to *gs and so have to go before it. After this the dashboard pointer is
    // stale until Start sets it again.
    void Stop() {
        ui.reset();
        gs.reset();
    }

    // The runtime handles the key during a frame, so one is run here. Tests that count time to the
    // frame have to include it.
    void PressBack() {
        rt.input().PressBack();
        drive.Frames(1);
    }

    // Looks only at the dashboard's direct children, not deeper. That is enough for popups, since
    // they are opened as its children.
    template <class T>
    std::vector<T*> Children() const {
        std::vector<T*> out;
        for (Node* child : dashboard->dynamicChildren())
            if (auto* c = qobject_cast<T*>(child)) out.push_back(c);
        return out;
    }
};

// ---- the settings panel ----

struct SettingsFixture : LobbyPopupFixture {
    // The panel as the dashboard opens it, laid out as its view lays it out: closed beyond the
    // right edge of the canvas, its reference in the middle.
    SettingUI* OpenPanel() {
        // With a canvas 1280 wide, x = 1320 lies outside and (1280 - 640) / 2 = 320 is the middle,
        // so the slide covers 1000. Both layouts are reported before Init, so the start and the
        // goal are known when it begins.
        auto* panel = Instantiate<SettingUI>(dashboard);
        panel->panelRect->reportLayout(1320, 90, 640, 540);
        panel->panelRectRef->reportLayout(320, 90, 640, 540);
        panel->Init();
        return panel;
    }
    // Open, past the tap guard.
    SettingUI* OpenedPanel() {
        // Taps count only once the guard is over, so tests of the switches start from here. One
        // frame more makes sure that the limit has been passed.
        SettingUI* panel = OpenPanel();
        drive.Advance(SettingUI::kTapGuardSeconds + kFrame);
        fakes.audio().ClearPlayed();
        return panel;
    }
};

TEST_F(SettingsFixture, TheDashboardOpensThePanelAsItsChildAndItShowsTheVersion) {
    dashboard->OnUIClick("setting");
    ASSERT_EQ(Children<SettingUI>().size(), 1u);
    SettingUI* panel = Children<SettingUI>()[0];
    EXPECT_TRUE(panel->resetTap) << "opened with Init";
    EXPECT_EQ(panel->_blurBG->opacity(), 0);
    drive.Advance(kFrame);
    EXPECT_GT(panel->_blurBG->opacity(), 0);
    // Without a view yet the panel has nowhere to be; it follows the layout when it comes,
    // through the sizes a view reports on the way.
    EXPECT_FALSE(panel->isOriginal);
    // A view may report sizes before it has its final positions. The first pair is already enough
    // for the panel to start, but the second pair has to replace it, or the panel would slide
    // between the wrong points.
    panel->panelRect->reportLayout(0, 0, 640, 540);
    panel->panelRectRef->reportLayout(-320, 0, 640, 540);
    EXPECT_TRUE(panel->isOriginal);
    panel->panelRect->reportLayout(1320, 90, 640, 540);
    panel->panelRectRef->reportLayout(320, 90, 640, 540);
    EXPECT_EQ(panel->originalPos, QPointF(1320, 90));
    EXPECT_EQ(panel->refPos, QPointF(320, 90));
    drive.Advance(SettingUI::kSlideSeconds);
    EXPECT_EQ(panel->panelRect->worldPosition(), QPointF(320, 90));
    EXPECT_EQ(panel->versionText->text(), "Version 1.0.0");
    EXPECT_TRUE(fakes.toast().ShownToasts().empty()) << "no \"Coming soon\" any more";
}

TEST_F(SettingsFixture, SlidesInOntoItsReferenceAndOutAgainThenIsGone) {
    SettingUI* panel = OpenPanel();
    EXPECT_EQ(panel->originalPos, QPointF(1320, 90));
    EXPECT_EQ(panel->refPos, QPointF(320, 90));
    drive.Advance(0.1);
    // The whole way is 1320 - 320 = 1000, so the panel has to be left of 520 after 0.1 seconds but
    // must not have reached 320 yet.
    const double x = panel->panelRect->worldPosition().x();
    EXPECT_LT(x, 1320 - 0.8 * 1000) << "easing out: most of the way after a third";
    EXPECT_GT(x, 320);
    drive.Advance(SettingUI::kSlideSeconds - 0.1);
    EXPECT_EQ(panel->panelRect->worldPosition(), QPointF(320, 90));
    EXPECT_NEAR(panel->_blurBG->opacity(), 0.6, 1e-9);

    // A close within the tap guard would be ignored, so the slide in is left fully behind first.
    drive.Advance(kFrame);
    panel->OnSettingBtnClick("close");
    // Becomes null when the panel is deleted, so its end can be checked without touching the dead
    // object.
    QPointer<SettingUI> alive(panel);
    // One frame before the end the panel must still exist and be almost back at 1320. It is
    // deleted at the end of the slide and not at the click.
    drive.Advance(SettingUI::kSlideSeconds - kFrame);
    ASSERT_TRUE(alive);
    EXPECT_GT(panel->panelRect->worldPosition().x(), 1300);
    drive.Advance(2 * kFrame);
    EXPECT_FALSE(alive) << "destroyed when the slide ends";
    EXPECT_TRUE(Children<SettingUI>().empty());
    EXPECT_TRUE(dashboard->NothingOpen());
}

TEST_F(SettingsFixture, TapsWithinTheGuardOfOpeningOrClosingDoNothing) {
    SettingUI* panel = OpenPanel();
    const bool sound = gs->isSound, vibrate = gs->isVibrate, music = gs->isMusic;
    // One frame short of the limit, the latest moment at which every command still has to be
    // ignored, the close included.
    drive.Advance(SettingUI::kTapGuardSeconds - kFrame);
    for (const char* command : {"sound", "vibrate", "music", "close"})
        panel->OnSettingBtnClick(command);
    EXPECT_EQ(gs->isSound, sound);
    EXPECT_EQ(gs->isVibrate, vibrate);
    EXPECT_EQ(gs->isMusic, music);
    EXPECT_TRUE(fakes.audio().Played().empty()) << "not even the click";
    EXPECT_EQ(fakes.settings().SaveCount(), 0);

    drive.Advance(2 * kFrame);  // past the guard
    panel->OnSettingBtnClick("vibrate");
    EXPECT_EQ(gs->isVibrate, !vibrate);

    // Closing starts the guard again. Both taps that follow, one at once and one just before the
    // limit, must leave the switch as the earlier tap set it.
    panel->OnSettingBtnClick("close");
    panel->OnSettingBtnClick("vibrate");  // the closing slide has begun
    drive.Advance(SettingUI::kTapGuardSeconds - kFrame);
    panel->OnSettingBtnClick("vibrate");
    EXPECT_EQ(gs->isVibrate, !vibrate) << "taps while it slides out change nothing";
}

TEST_F(SettingsFixture, EachSwitchTogglesItsMarkAndIsSavedAtOnce) {
    SettingUI* panel = OpenedPanel();
    const struct {
        const char* command;
        const char* key;
        // A reference and not a copy, so each check in the loop reads the state as it is after the
        // click.
        Watched<bool>& flag;
        Node* mark;
    } cases[] = {{"sound", "sound", gs->isSound, panel->SoundOnObj},
                 {"vibrate", "vibrate", gs->isVibrate, panel->VibrateOnObj},
                 {"music", "music", gs->isMusic, panel->musicObj}};
    // Counts on from here, and each click must add exactly one. This catches a switch that is not
    // saved as well as one that is saved twice.
    int saves = fakes.settings().SaveCount();
    for (const auto& c : cases) {
        ASSERT_TRUE(c.flag) << "on by default: " << c.command;
        EXPECT_TRUE(c.mark->active()) << c.command;
        panel->OnSettingBtnClick(c.command);
        EXPECT_FALSE(c.flag) << c.command;
        EXPECT_FALSE(c.mark->active()) << c.command;
        // The fallback of -1 tells a switch stored as off from one that was never written.
        EXPECT_EQ(fakes.settings().GetInt(c.key, -1), 0) << c.command;
        EXPECT_EQ(fakes.settings().SaveCount(), ++saves) << c.command;
        panel->OnSettingBtnClick(c.command);
        EXPECT_TRUE(c.flag) << c.command;
        EXPECT_TRUE(c.mark->active()) << c.command;
        EXPECT_EQ(fakes.settings().GetInt(c.key, -1), 1) << c.command;
        EXPECT_EQ(fakes.settings().SaveCount(), ++saves) << c.command;
    }
    // The other switches are left alone by each.
    panel->OnSettingBtnClick("music");
    // The rounds above left all three switches on, so after this one click only the music may read
    // 0.
    EXPECT_EQ(fakes.settings().GetInt("sound", -1), 1);
    EXPECT_EQ(fakes.settings().GetInt("vibrate", -1), 1);
    EXPECT_EQ(fakes.settings().GetInt("music", -1), 0);
}

TEST_F(SettingsFixture, TheSwitchesSurviveARestart) {
    SettingUI* panel = OpenedPanel();
    panel->OnSettingBtnClick("sound");
    panel->OnSettingBtnClick("music");
    // Destroys the state while the store in fakes stays. The values read after the restart can
    // only come from what each click had written.
    Stop();  // no pause, no quit: the toggles alone were saved
    Start();
    EXPECT_FALSE(gs->isSound);
    EXPECT_TRUE(gs->isVibrate);
    EXPECT_FALSE(gs->isMusic);
    dashboard->OnUIClick("setting");
    // With at, a missing panel throws and fails the test, where plain indexing would be undefined.
    SettingUI* again = Children<SettingUI>().at(0);
    EXPECT_FALSE(again->SoundOnObj->active());
    EXPECT_TRUE(again->VibrateOnObj->active());
    EXPECT_FALSE(again->musicObj->active());
}

TEST_F(SettingsFixture, MusicStopsAndStartsWithItsSwitch) {
    ASSERT_TRUE(fakes.audio().IsMusicPlaying()) << "the dashboard started it";
    SettingUI* panel = OpenedPanel();
    panel->OnSettingBtnClick("music");
    EXPECT_FALSE(fakes.audio().IsMusicPlaying());
    // Switches the sound off while the music is already off. Music and sound effects are separate,
    // so this must not start the music again.
    panel->OnSettingBtnClick("sound");
    EXPECT_FALSE(fakes.audio().IsMusicPlaying()) << "only the music switch moves the music";
    panel->OnSettingBtnClick("music");
    EXPECT_TRUE(fakes.audio().IsMusicPlaying());
}

TEST_F(SettingsFixture, TurningSoundOnIsSilentAndTurningItOffClicks) {
    SettingUI* panel = OpenedPanel();
    // The click sound goes by the setting as it was before the press. That is why switching off is
    // heard, switching on is not, and the four presses of this test make two clicks.
    panel->OnSettingBtnClick("sound");  // off: heard, as it was still on
    EXPECT_EQ(fakes.audio().Played(), std::vector<int>{0});
    panel->OnSettingBtnClick("vibrate");  // sound off: silent
    panel->OnSettingBtnClick("sound");    // on: silent for this press
    EXPECT_EQ(fakes.audio().Played(), std::vector<int>{0});
    panel->OnSettingBtnClick("vibrate");  // heard again
    EXPECT_EQ(fakes.audio().Played(), (std::vector<int>{0, 0}));
}

TEST_F(SettingsFixture, TheBackKeyClosesThePanelAndAsksNothingOfTheDashboard) {
    SettingUI* panel = OpenedPanel();
    QPointer<SettingUI> alive(panel);
    EXPECT_FALSE(dashboard->NothingOpen());
    PressBack();
    // The panel still exists here, since it is deleted only when its slide out has ended.
    // Following the pointer is therefore allowed at this point.
    EXPECT_TRUE(panel->resetTap) << "closing";
    EXPECT_TRUE(AlertsUnder(dashboard).empty()) << "the key was the panel's";
    drive.Advance(SettingUI::kSlideSeconds);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(dashboard->NothingOpen());
    // The same key now brings up the dashboard's alert, which shows that the earlier press was
    // taken by the panel and not simply lost.
    PressBack();  // now the dashboard's
    EXPECT_EQ(AlertsUnder(dashboard).size(), 1u);
}

// ---- the help ----

struct HelpFixture : LobbyPopupFixture {
    // The help as the dashboard opens it, its pages laid out five canvas widths wide.
    HelpUI* OpenHelp() {
        // Takes the newest help because an earlier one may still be open, as in the fade test
        // below. The check is an EXPECT, since ASSERT cannot be used in a function that returns a
        // value.
        dashboard->OnUIClick("info");
        EXPECT_FALSE(Children<HelpUI>().empty());
        HelpUI* help = Children<HelpUI>().back();
        help->_scrolbar->reportLayout(0, 0, 1280, 548);
        // Five pages in a window one page wide leave four widths to scroll, so page n rests at n /
        // 4, for instance page 3 at 0.75.
        help->_scrolbar->reportContentSize(5 * 1280, 548);
        return help;
    }
    // Open and faded in.
    HelpUI* OpenedHelp() {
        HelpUI* help = OpenHelp();
        drive.Advance(HelpUI::kFadeSeconds + kFrame);
        fakes.audio().ClearPlayed();
        return help;
    }
    // A swipe from x = 640 by dx window pixels, then the slide to its page.
    void Swipe(HelpUI* help, double dx) {
        // Only the distance counts, not the starting point. Waiting out the slide lets the callers
        // compare the position exactly, and a frame more covers the rounding.
        help->swipeArea->press(640);
        help->swipeArea->release(640 + dx);
        drive.Advance(HelpUI::kScrollSeconds + kFrame);
    }
    // Returns -1 when no dot is selected and -2 when several are. Neither is a page number, so a
    // comparison with the expected page fails in both cases.
    static int SelectedDot(const HelpUI* help) {
        int selected = -1;
        for (size_t i = 0; i < help->dots.size(); ++i)
            if (help->dots[i]->kind() == "selected") {
                if (selected >= 0) return -2;  // more than one
                selected = int(i);
            }
        return selected;
    }
};

TEST_F(HelpFixture, FadesInAndTakesNoInputUntilTheFadeIsOver) {
    HelpUI* help = OpenHelp();
    EXPECT_TRUE(help->isAnim);
    EXPECT_EQ(help->_blurBG->opacity(), 0);
    // The number of the last page and not the count: pages go from 0 to 4, so there are five
    // views.
    EXPECT_EQ(help->noOfPage, 4);
    EXPECT_EQ(help->pageViews.size(), 5u);
    EXPECT_EQ(help->pageTitles[0]->text(), "How a hand is played");
    EXPECT_EQ(help->pagePictures[4]->sprite(), "qrc:/Art/help_modes.png");
    for (Node* text : help->pageTexts) EXPECT_FALSE(text->text().isEmpty());

    // Stops two frames before the end. PressBack runs one and the Advance after it the other, so
    // the check for the end falls exactly on kFadeSeconds.
    drive.Advance(HelpUI::kFadeSeconds - 2 * kFrame);
    // 800 pixels are far beyond what a swipe needs, so only the running fade can be what stops the
    // page from turning.
    help->swipeArea->press(900);
    help->swipeArea->release(100);
    help->swipeArea->step(1);
    help->swipeArea->wheel(90);
    help->OnUIClick("next");
    PressBack();
    EXPECT_EQ(help->page, 0) << "nothing turns while it fades in";
    EXPECT_TRUE(help->isAnim);
    drive.Advance(kFrame);
    EXPECT_FALSE(help->isAnim) << "the fade is over at half a second";
    EXPECT_EQ(help->_blurBG->opacity(), 1);
    EXPECT_EQ(Children<HelpUI>().size(), 1u) << "nor did the back key close it";
    EXPECT_TRUE(AlertsUnder(dashboard).empty()) << "and the dashboard did not ask to quit";

    // A release whose press came during the fade is not a swipe.
    HelpUI* again = OpenHelp();
    // Both halves of a swipe have to come after the fade. The release alone, though it is in time,
    // must not be measured from this press.
    again->swipeArea->press(900);
    drive.Advance(HelpUI::kFadeSeconds + kFrame);
    again->swipeArea->release(100);
    drive.Advance(HelpUI::kScrollSeconds);
    EXPECT_EQ(again->page, 0);
}

TEST_F(HelpFixture, SwipesOfMoreThan200PixelsTurnThePageWithinTheEnds) {
    HelpUI* help = OpenedHelp();
    // The limit is strict: 201 pixels turn the page and 200 do not. A negative distance goes on to
    // the next page and a positive one goes back. However long a swipe is, it turns one page, and
    // at the ends none.
    const struct {
        float from;
        double dx;
        float to;
    } cases[] = {
        {0, -201, 1}, {0, -200, 0}, {0, -199, 0}, {0, 200, 0},  {0, 900, 0},
        {2, 201, 1},  {2, 200, 2},  {2, -200, 2}, {2, -250, 3}, {3, -201, 4},
        {4, -900, 4}, {4, -201, 4}, {4, 201, 3},  {1, 201, 0},  {1, 0, 1},
    };
    for (const auto& c : cases) {
        // Sets only the number and leaves the pages where the case before put them. The swipe must
        // slide to the right position from there, even when the page does not change.
        help->page = c.from;
        Swipe(help, c.dx);
        EXPECT_EQ(help->page, c.to) << "from " << c.from << " by " << c.dx;
        EXPECT_DOUBLE_EQ(help->ScrollPosition(), c.to / 4.0) << "from " << c.from << " by " << c.dx;
        EXPECT_EQ(SelectedDot(help), int(c.to)) << "from " << c.from << " by " << c.dx;
    }
}

TEST_F(HelpFixture, ThePagesSlideToFivePositionsAndTheEndsOnlyReSnap) {
    HelpUI* help = OpenedHelp();
    EXPECT_EQ(SelectedDot(help), 0);
    EXPECT_EQ(help->ScrollPosition(), 0);
    Swipe(help, 300);  // the first page: a right swipe only re-snaps
    EXPECT_EQ(help->ScrollPosition(), 0);
    // The last value stands twice: the fifth swipe is made on the last page and may only snap back
    // to 1.
    const double positions[] = {0.25, 0.5, 0.75, 1, 1};
    for (double expected : positions) {
        help->swipeArea->press(1000);
        help->swipeArea->release(700);
        drive.Advance(0.1);
        // Checked in mid-slide: the pages may lag behind their goal but must not overshoot it.
        EXPECT_LE(help->ScrollPosition(), expected);
        drive.Advance(HelpUI::kScrollSeconds - 0.1 + kFrame);
        EXPECT_DOUBLE_EQ(help->ScrollPosition(), expected);
        EXPECT_NEAR(help->_scrolbar->normalizedX(), expected, 1e-9) << "the view follows";
        EXPECT_EQ(SelectedDot(help), int(std::lround(expected * 4)));
    }
    EXPECT_EQ(help->page, 4);
    EXPECT_FALSE(help->btnNext->active());
    EXPECT_TRUE(help->btnPrevious->active());

    // A swipe in the middle of a slide starts from where the pages are.
    help->swipeArea->press(100);
    help->swipeArea->release(400);
    drive.Advance(0.05);
    // The page number is already 3 while the pages are still on their way from 1 to 0.75. The
    // second swipe counts from that 3, so it ends on page 2 at 0.5.
    const double between = help->ScrollPosition();
    EXPECT_LT(between, 1);
    EXPECT_GT(between, 0.75);
    help->swipeArea->press(100);
    help->swipeArea->release(400);
    drive.Advance(HelpUI::kScrollSeconds + kFrame);
    EXPECT_EQ(help->page, 2);
    EXPECT_DOUBLE_EQ(help->ScrollPosition(), 0.5);
}

TEST_F(HelpFixture, ArrowKeysTheWheelAndTheSideButtonsTurnOnePageAtATime) {
    HelpUI* help = OpenedHelp();
    // The page number changes at once and only the slide takes time, so steps can follow one
    // another without waiting.
    help->swipeArea->step(1);
    help->swipeArea->step(1);
    EXPECT_EQ(help->page, 2);
    help->swipeArea->step(-1);
    EXPECT_EQ(help->page, 1);

    help->swipeArea->wheel(7);
    EXPECT_EQ(help->page, 1) << "less than a notch";
    // Small movements add up: 7 + 8 = 15 makes one notch, and so does -5 - 10 in the other
    // direction.
    help->swipeArea->wheel(8);
    EXPECT_EQ(help->page, 2) << "a whole notch";
    help->swipeArea->wheel(-5);  // turning back forgets the forward part
    help->swipeArea->wheel(-10);
    EXPECT_EQ(help->page, 1);
    // Nine notches from page 1 would lead to page 10, but the turning stops at 4.
    help->swipeArea->wheel(15 * 9);  // a long spin stops at the last page
    EXPECT_EQ(help->page, 4);
    help->swipeArea->step(1);
    EXPECT_EQ(help->page, 4);

    help->OnUIClick("previous");
    help->OnUIClick("previous");
    EXPECT_EQ(help->page, 2);
    // Only two clicks are in the list although pages were turned many times before, so steps and
    // wheel are silent and just the buttons are heard.
    EXPECT_EQ(fakes.audio().Played(), (std::vector<int>{0, 0})) << "the buttons click";
    help->OnUIClick("next");
    drive.Advance(HelpUI::kScrollSeconds + kFrame);
    EXPECT_EQ(help->page, 3);
    EXPECT_DOUBLE_EQ(help->ScrollPosition(), 0.75);
    EXPECT_EQ(SelectedDot(help), 3);
}

TEST_F(HelpFixture, TheBackKeyFadesTheHelpOutAndItIsGoneHalfASecondLater) {
    HelpUI* help = OpenedHelp();
    QPointer<HelpUI> alive(help);
    EXPECT_FALSE(dashboard->NothingOpen());
    PressBack();
    EXPECT_TRUE(help->isAnim);
    EXPECT_EQ(fakes.audio().Played(), std::vector<int>{0});
    EXPECT_TRUE(AlertsUnder(dashboard).empty());
    help->swipeArea->step(1);
    EXPECT_EQ(help->page, 0) << "closing, it takes no input";
    // Halfway through the fade the opacity is already below 0.1. A linear fade would still be at
    // 0.5 here.
    drive.Advance(0.25);
    EXPECT_GT(help->_blurBG->opacity(), 0);
    EXPECT_LT(help->_blurBG->opacity(), 0.1) << "easing out";
    // Together with the frame run by PressBack this makes exactly kFadeSeconds since the key. The
    // help must still be there and must go within the next two frames.
    drive.Advance(HelpUI::kFadeSeconds - 0.25 - kFrame);
    ASSERT_TRUE(alive);
    drive.Advance(2 * kFrame);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(dashboard->NothingOpen());

    // The close button does the same.
    HelpUI* again = OpenedHelp();
    QPointer<HelpUI> second(again);
    again->OnUIClick("close");
    // The first close has started the fade, during which commands are ignored. The second one must
    // neither click nor start the fade again.
    again->OnUIClick("close");
    EXPECT_EQ(fakes.audio().Played(), std::vector<int>{0}) << "one close, one click";
    drive.Advance(HelpUI::kFadeSeconds + kFrame);
    EXPECT_FALSE(second);
}

TEST(HelpPagesTest, PagesComeFromTheBuildSettingsAndAMalformedOneIsEmpty) {
    // One whole page, one with a title of the wrong type and no text, and one entry that is no
    // object at all.
    const Json raw = Json::parse(R"({"help":{"pages":[
        {"title":"One","text":"First","picture":"qrc:/Art/a.png"},
        {"title":7},
        "nonsense"]}})");
    const std::vector<HelpUI::Page> pages = HelpUI::PagesFromSettings(raw);
    // A malformed entry keeps its place as an empty page. Dropping it would shift the pages behind
    // it.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].title, "One");
    EXPECT_EQ(pages[0].text, "First");
    EXPECT_EQ(pages[0].picture, "qrc:/Art/a.png");
    EXPECT_EQ(pages[1].text, "");
    EXPECT_EQ(pages[2].title, "");
    // Settings without a "help" section give no pages and no error.
    EXPECT_TRUE(HelpUI::PagesFromSettings(Json::object()).empty());
}

// ---- the spinners ----

struct SpinnerFixture : ::testing::Test {
    // The spinners need no app state, only the clock and a parent node. The root stands last and
    // is therefore destroyed first, while the runtime is still there.
    Runtime rt;
    VirtualFrameDriver drive{rt};
    Node root{"root"};
};

TEST_F(SpinnerFixture, CustomizeRotateTurnsItsAxesBySpeedTimesFrameTime) {
    auto* coin = new CustomizeRotate("coin", &root);
    drive.Advance(0.5);
    EXPECT_NEAR(coin->angle.y(), 50, 1e-3) << "100 degrees a second about Y by default";
    EXPECT_EQ(coin->angle.x(), 0);
    EXPECT_EQ(coin->angle.z(), 0);
    // The turn is drawn flat: turning about Y by 50 degrees narrows the width to cos 50°, about
    // 0.64, and leaves the height alone.
    EXPECT_NEAR(coin->scaleX(), std::cos(50 * std::numbers::pi / 180), 1e-5)
        << "a coin on its edge";
    EXPECT_EQ(coin->scaleY(), 1);
    EXPECT_EQ(coin->rotation(), 0);

    coin->isXAxis = true;
    coin->isZAxis = true;
    // The speed multiplies the 100 degrees a second, so a quarter of a second adds 200 * 0.25 =
    // 50. X and Z start from 0 and reach 50, while Y goes on from 50 to 100. X squeezes the
    // height, and only Z is a real rotation on the screen.
    coin->speed = 2;
    drive.Advance(0.25);
    EXPECT_NEAR(coin->angle.x(), 50, 1e-3);
    EXPECT_NEAR(coin->angle.y(), 100, 1e-3);
    EXPECT_NEAR(coin->angle.z(), 50, 1e-3);
    EXPECT_NEAR(coin->rotation(), 50, 1e-3);
    EXPECT_NEAR(coin->scaleY(), std::cos(50 * std::numbers::pi / 180), 1e-5);

    rt.clock().setTimeScale(0);  // game time stands still, and so does the coin
    drive.Advance(1);
    EXPECT_NEAR(coin->angle.y(), 100, 1e-3);
}

TEST_F(SpinnerFixture, RotateTurnsAboutYAtAHundredDegreesASecondAndWraps) {
    auto* spinner = new Rotate("spinner", &root);
    // 4.5 seconds at 100 degrees make 450, and 450 - 360 = 90. At 90 degrees the node is seen edge
    // on, so its width is 0.
    drive.Advance(4.5);
    EXPECT_NEAR(spinner->angle.y(), 90, 1e-3) << "450 degrees, kept below 360";
    EXPECT_NEAR(spinner->scaleX(), 0, 1e-5);
    EXPECT_EQ(spinner->angle.x(), 0);
    EXPECT_EQ(spinner->angle.z(), 0);
    delete spinner;  // its routine goes with it
    // Has no expectation after it: that the clock runs on without reaching the deleted node is the
    // check.
    drive.Advance(1);
}

}  // namespace
