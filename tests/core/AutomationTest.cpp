// The automation channel's commands on the real view model (fake services, virtual clock):
// paths, what a node reports, clicks and edits as a person makes them, and refusals.
#include "Automation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "CoreFixture.h"
#include "Routine.h"

namespace {

// A popup with a button, an input field and a nested element; it keeps what it was sent.
class ProbeUI : public Controller {
public:
    // The button and the input sit under the panel, so hiding the panel takes both out of sight
    // while the popup itself stays shown. The tests below rely on that difference.
    ProbeUI() : Controller("ProbeUI") {
        panel = AddNode("panel");
        okBtn = AddNode("okBtn", panel);
        nameInput = AddNode("nameInput", panel);
        // Edits are recorded from the signal, not read from the node's value, so a refused edit
        // shows up as a missing entry.
        QObject::connect(nameInput, &Node::valueEdited,
                         [this](const QVariant& v) { edits.push_back(v); });
    }
    // Repeated commands are kept, so the length of the list tells whether one more click got
    // through.
    void OnUIClick(const std::string& command) override { commands.push_back(command); }

    Node* panel;
    Node* okBtn;
    Node* nameInput;
    std::vector<std::string> commands;
    std::vector<QVariant> edits;
};

// Runs an Automation whose hooks only record or return fixed answers, so no picture is written and
// nothing quits. Each test gets a new one with empty records.
struct AutomationTest : CoreFixture {
    std::vector<QString> shots;
    int quits = 0;
    std::unique_ptr<Automation> automation;

    void SetUp() override {
        CoreFixture::SetUp();
        Automation::Hooks hooks;
        hooks.screenshot = [this](const QString& path) {
            shots.push_back(path);
            // Plays the part of a failed write for paths under /nowhere/, which lets a test see
            // the error reply without touching the disk.
            return !path.startsWith("/nowhere/");
        };
        hooks.quit = [this] { ++quits; };
        // A fixed count that the usage test expects back as "frames".
        hooks.framesShown = [] { return uint64_t(7); };
        automation = std::make_unique<Automation>(*gs, *ui, rt, std::move(hooks));
    }

    // Requests and replies pass through Handle as text, so the tests cover the serialised form.
    // The overload below takes raw text, which also allows lines that are not JSON.
    Json Ask(const Json& request) { return Json::parse(automation->Handle(request.dump())); }
    Json Ask(const char* text) { return Json::parse(automation->Handle(text)); }
};

// Checks Resolve against a table of paths, where a null node means the path must be refused, then
// PathOf in the other direction.
TEST_F(AutomationTest, PathsNameScreensElementsAndDynamicChildren) {
    Open("Dashboard");
    // Two popups of one template under one parent: the plain name and #0 must both give the first,
    // #1 the second, and #2 nothing.
    auto* first = Instantiate<ProbeUI>(ui->dashboard);
    auto* second = Instantiate<ProbeUI>(ui->dashboard);
    auto* alert = Instantiate<AlertUI>(ui->screens);
    struct Case {
        const char* path;
        Node* node;
    } cases[] = {
        {"", ui.get()},
        {"Dashboard", ui->dashboard},
        {"Dashboard/titleTxt", ui->dashboard->titleTxt},
        {"Dashboard/ProbeUI", first},
        {"Dashboard/ProbeUI#0", first},
        {"Dashboard/ProbeUI#1", second},
        {"Dashboard/#1", second},
        // A declared element is named under its controller, however deep it sits.
        {"Dashboard/ProbeUI#1/okBtn", second->okBtn},
        {"Dashboard/ProbeUI#1/panel", second->panel},
        {"overlays/PreLoader", ui->preLoader},
        {"screens/AlertUI", alert},
        {"Dashboard/ProbeUI#2", nullptr},
        {"Dashboard/nope", nullptr},
        {"Dashboard/ProbeUI/panel/okBtn", nullptr},  // declared names are not nested paths
        {"nowhere", nullptr},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(automation->Resolve(c.path, &error), c.node) << c.path;
        if (!c.node) {
            EXPECT_TRUE(error.startsWith("no node ")) << c.path;
        }
    }
    // PathOf adds the number only where it is needed: the second popup gets #1, while the lone
    // alert gets a bare name.
    EXPECT_EQ(automation->PathOf(second->okBtn), "Dashboard/ProbeUI#1/okBtn");
    EXPECT_EQ(automation->PathOf(alert), "screens/AlertUI");
}

// Every node the view model holds has a path that leads back to it.
TEST_F(AutomationTest, EveryNodesPathLeadsBackToIt) {
    // Twins of one template, with another template beside them, make a path that leaves out the
    // number lead to the wrong node. No screen is opened, so the paths must work for hidden nodes
    // as well.
    Instantiate<ProbeUI>(ui->dashboard);
    Instantiate<ProbeUI>(ui->dashboard);
    Instantiate<AlertUI>(ui->dashboard)->Init("Alert", "Hello");
    int checked = 0;
    // A std::function because the lambda calls itself. It walks the QObject children, which takes
    // in declared elements and dynamic popups alike, and skips objects that are not nodes.
    std::function<void(Node*)> visit = [&](Node* node) {
        const QString path = automation->PathOf(node);
        EXPECT_EQ(automation->Resolve(path), node) << path.toStdString();
        ++checked;
        for (QObject* obj : node->children())
            if (auto* child = qobject_cast<Node*>(obj)) visit(child);
    };
    visit(ui.get());
    // Guards against a walk that finds hardly any nodes and so passes without proving much.
    EXPECT_GT(checked, 20);
}

TEST_F(AutomationTest, NodeReportsWhatItShowsAndItsDynamicChildren) {
    Open("Dashboard");
    auto* probe = Instantiate<ProbeUI>(ui->dashboard);
    // This is 2^53 + 1, which a double would round to a number ending in 992; the reply must carry
    // the text digit for digit.
    probe->okBtn->setText("9,007,199,254,740,993");
    probe->okBtn->setInteractable(false);
    probe->nameInput->setValue(true);

    Json button = Ask({{"id", 1}, {"cmd", "node"}, {"path", "Dashboard/ProbeUI/okBtn"}});
    EXPECT_EQ(button["ok"], true);
    EXPECT_EQ(button["id"], 1);
    EXPECT_EQ(button["text"], "9,007,199,254,740,993");
    // Disabled and shown are reported apart: this button cannot be used but is still in view.
    EXPECT_EQ(button["interactable"], false);
    EXPECT_EQ(button["shown"], true);
    EXPECT_EQ(Ask({{"cmd", "node"}, {"path", "Dashboard/ProbeUI/nameInput"}})["value"], true);

    Json dashboard = Ask({{"cmd", "node"}, {"path", "Dashboard"}});
    // The popup made at run time is listed under "children", the declared title under "nodes", and
    // neither appears in the other list.
    ASSERT_EQ(dashboard["children"].size(), 1u);
    EXPECT_EQ(dashboard["children"][0]["template"], "ProbeUI");
    EXPECT_EQ(dashboard["nodes"], Json::array({"titleTxt"}));

    // A screen the router hid takes everything on it out of sight; so does an inactive parent.
    Open("Login");
    // The button's own active flag has not changed; "shown" depends on what stands above it.
    EXPECT_EQ(Ask({{"cmd", "node"}, {"path", "Dashboard/ProbeUI/okBtn"}})["shown"], false);
    Open("Dashboard");
    probe->panel->setActive(false);
    EXPECT_EQ(Ask({{"cmd", "node"}, {"path", "Dashboard/ProbeUI/okBtn"}})["shown"], false);
    // Hiding the panel affects what is below it, not the popup that holds it.
    EXPECT_EQ(Ask({{"cmd", "node"}, {"path", "Dashboard/ProbeUI"}})["shown"], true);
}

TEST_F(AutomationTest, StateFollowsTheRouterAndFindListsTemplatesInDrawingOrder) {
    // Before a screen is opened the name is empty, not absent.
    EXPECT_EQ(Ask(R"({"cmd":"state"})")["screen"], "");
    Open("Login");
    Json state = Ask(R"({"cmd":"state"})");
    EXPECT_EQ(state["screen"], "Login");
    EXPECT_EQ(state["state"], int(UIState::Login));

    // Made before the alert on the login screen, so a list in order of creation would put it first
    // and fail below.
    Instantiate<AlertUI>(ui->screens);
    Instantiate<AlertUI>(ui->login);
    auto* gone = Instantiate<AlertUI>(ui->login);
    // No frame runs between this and the search, so a destroyed popup must drop out of the answer
    // at once.
    gone->Destroy();
    EXPECT_EQ(Ask(R"({"cmd":"find","template":"AlertUI"})")["paths"],
              Json::array({"Login/AlertUI", "screens/AlertUI"}))
        << "in drawing order: the alert above every screen comes last";
    EXPECT_EQ(Ask(R"({"cmd":"find","template":"NoSuchUI"})")["paths"], Json::array());
}

TEST_F(AutomationTest, ClicksAndEditsGoWhereAPersonsWould) {
    Open("Dashboard");
    auto* probe = Instantiate<ProbeUI>(ui->dashboard);
    auto click = [&](const char* path) {
        return Ask({{"cmd", "click"}, {"path", path}, {"command", "ok"}});
    };

    // A click on the popup and one on its button both end in the popup's OnUIClick, with the
    // command taken from the request.
    EXPECT_EQ(click("Dashboard/ProbeUI")["ok"], true);
    EXPECT_EQ(click("Dashboard/ProbeUI/okBtn")["ok"], true);
    EXPECT_EQ(probe->commands, (std::vector<std::string>{"ok", "ok"}));

    // Refused: the button is disabled or hidden, the popup is disabled, its screen is hidden.
    struct Case {
        const char* name;
        std::function<void()> arrange, undo;
        const char* path;
        const char* error;
    } cases[] = {
        {"disabled button", [&] { probe->okBtn->setInteractable(false); },
         [&] { probe->okBtn->setInteractable(true); }, "Dashboard/ProbeUI/okBtn",
         "Dashboard/ProbeUI/okBtn is not interactable"},
        {"hidden panel", [&] { probe->panel->setActive(false); },
         [&] { probe->panel->setActive(true); }, "Dashboard/ProbeUI/okBtn",
         "Dashboard/ProbeUI/okBtn is not interactable"},
        {"disabled popup", [&] { probe->setInteractable(false); },
         [&] { probe->setInteractable(true); }, "Dashboard/ProbeUI",
         "Dashboard/ProbeUI is not interactable"},
        {"hidden screen", [&] { Open("Login"); }, [&] { Open("Dashboard"); },
         "Dashboard/ProbeUI/okBtn", "Dashboard/ProbeUI/okBtn is not interactable"},
        {"hidden screen, the popup itself", [&] { Open("Login"); }, [&] { Open("Dashboard"); },
         "Dashboard/ProbeUI", "Dashboard/ProbeUI is not shown"},
    };
    // Each case spoils one condition, asks, and undoes it, so the next starts from a usable
    // button. With the screen hidden the two targets fail differently: the button is "not
    // interactable", the popup "not shown".
    for (const Case& c : cases) {
        c.arrange();
        Json reply = click(c.path);
        EXPECT_EQ(reply["ok"], false) << c.name;
        EXPECT_EQ(reply["error"], c.error) << c.name;
        c.undo();
    }
    // The two are the accepted clicks from the start of the test.
    EXPECT_EQ(probe->commands.size(), 2u) << "a refused click reached the controller";

    EXPECT_EQ(
        Ask({{"cmd", "edit"}, {"path", "Dashboard/ProbeUI/nameInput"}, {"value", "Ann"}})["ok"],
        true);
    ASSERT_EQ(probe->edits.size(), 1u);
    EXPECT_EQ(probe->edits[0].toString(), "Ann");
    // The same input that has just taken "Ann" now refuses "Bo", and the list of edits stays at
    // one.
    probe->nameInput->setInteractable(false);
    EXPECT_EQ(
        Ask({{"cmd", "edit"}, {"path", "Dashboard/ProbeUI/nameInput"}, {"value", "Bo"}})["ok"],
        false);
    EXPECT_EQ(probe->edits.size(), 1u);
}

TEST_F(AutomationTest, BackKeyScreenshotAndQuit) {
    bool back = false;
    // The flag is passed as a parameter, not captured: parameters are copied into the coroutine's
    // frame, while the captures of this temporary lambda would be gone by the time the routine
    // resumes.
    ui->StartRoutine([](bool* seen) -> Routine {
        co_await WaitForBackKey();
        *seen = true;
    }(&back));
    EXPECT_EQ(Ask(R"({"cmd":"back"})")["ok"], true);
    // The routine resumes in the runtime's frames, not inside the command, so some must run before
    // the flag is read.
    drive.Frames(2);
    EXPECT_TRUE(back);

    EXPECT_EQ(Ask(R"({"cmd":"screenshot","path":"/tmp/shot.png"})")["ok"], true);
    Json failed = Ask(R"({"cmd":"screenshot","path":"/nowhere/shot.png"})");
    EXPECT_EQ(failed["error"], "could not write /nowhere/shot.png");
    // The failed path is here too: the error comes from the hook's answer, not from a check made
    // ahead of it.
    EXPECT_EQ(shots, (std::vector<QString>{"/tmp/shot.png", "/nowhere/shot.png"}));

    // Compares the whole reply, so a plain success holds nothing but the id, here a string, and
    // "ok".
    EXPECT_EQ(Ask(R"({"id":"last","cmd":"quit"})"), Json({{"id", "last"}, {"ok", true}}));
    EXPECT_EQ(quits, 1);
}

// A thread that slept and ended during the count is in it: the benchmarks count every thread.
TEST_F(AutomationTest, UsageCountsTheSwitchesOfThreadsThatEnded) {
    // Only the difference between two readings is tested, as the process has switched threads
    // before this. Each of the 20 sleeps gives up the processor at least once, hence the lower
    // bound of 20.
    const Json before = Ask(R"({"cmd":"usage"})");
    std::thread sleeper([] {
        for (int i = 0; i < 20; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // The thread must have ended before the second reading, or the test would not cover finished
    // threads.
    sleeper.join();
    const Json after = Ask(R"({"cmd":"usage"})");
    EXPECT_GE(after["switches"].get<int64_t>() - before["switches"].get<int64_t>(), 20);
    EXPECT_GE(after["guiSwitches"].get<int64_t>(), 0);
    EXPECT_EQ(after["frames"], 7);
    EXPECT_EQ(after["runtimeFrames"], 0) << "no hook: nothing counted";
}

TEST_F(AutomationTest, BadRequestsAreRefusedWithAReason) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"state", "not JSON (syntax error at byte 1)"},
        {"[1,2]", "a request is a JSON object"},
        {R"({"id":3})", "unknown command \"\""},
        {R"({"id":3,"cmd":"fly"})", "unknown command \"fly\""},
        {R"({"cmd":"find"})", "find needs a \"template\""},
        {R"({"cmd":"click","path":"splash"})", "click needs a \"command\""},
        {R"({"cmd":"edit","path":"splash/titleTxt"})", "edit needs a \"value\""},
        {R"({"cmd":"screenshot"})", "screenshot needs a \"path\""},
        {R"({"cmd":"node","path":"splash/x"})", "no node splash/x (splash has titleTxt)"},
    };
    // Messages are compared in full, so a change of wording has to be made here too. A request
    // without "cmd" is treated as an unknown command with an empty name, and a wrong path is
    // answered with the names that do exist there.
    for (const Case& c : cases) {
        Json reply = Ask(c.line);
        EXPECT_EQ(reply["ok"], false) << c.line;
        EXPECT_EQ(reply["error"], c.error) << c.line;
    }
    // The reply carries the request's id whatever went wrong with the rest.
    EXPECT_EQ(Ask(R"({"id":[7],"cmd":"fly"})")["id"], Json::array({7}));
}

}  // namespace
