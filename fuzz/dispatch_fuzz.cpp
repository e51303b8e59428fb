// A whole "res" payload through the session and the dispatcher, as the app runs them: the
// payload decrypted when it is an encrypted envelope ({"data": text}), parsed, logged (the
// debug log is on), dispatched to handlers that read it, and failures shown as alerts. The
// table's events reach the online table's own handlers, with its screen there: one table
// lives on from input to input, as a long session would have it; the other codes reach a
// handler that reads a few keys.
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <string_view>

#include "AlertUI.h"
#include "AppUI.h"
#include "BuildSettings.h"
#include "FakeServices.h"
#include "FakeSocketIo.h"
#include "GS.h"
#include "JsonText.h"
#include "LobbyScreens.h"
#include "Runtime.h"
#include "ScreenUI.h"
#include "SocketHandler.h"
#include "TableScreens.h"

namespace {

// The codes the table's handlers take.
const std::vector<std::string> kTableCodes{"GT",   "JT",    "RTS",  "DEALER",    "BLIND",
                                           "SDC",  "UTS",   "TUT",  "LT",        "CALL",
                                           "ALLIN", "CHECK", "FOLD", "DEALERPOT", "ADJUSTPOT",
                                           "WD"};

struct App {
    Runtime rt;
    VirtualFrameDriver drive{rt};
    FakeServices fakes;
    std::unique_ptr<GS> gs;
    std::unique_ptr<AppUI> ui;
    std::unique_ptr<SocketHandler> session;
    int64_t sink = 0;

    App() {
        BuildSettings settings = BuildSettings::Load(BuildSettings::kDefaultPath);
        settings.debugLog = true;
        gs = std::make_unique<GS>(fakes.services(), settings);
        gs->ShuffleCardAssign();
        gs->myProfile.Modify([](PlayerDetail& me) { me._id = "me"; });
        ScreenMakers makers;
        AddLobbyScreens(makers);
        AddTableScreens(makers);
        ui = std::make_unique<AppUI>(*gs, makers);
        session = std::make_unique<SocketHandler>(*gs, std::make_unique<FakeSocketIo>());
        for (const std::string& code : GS::DispatchCodes()) {
            if (std::count(kTableCodes.begin(), kTableCodes.end(), code)) continue;
            gs->RegisterHandler(code, [this](const Json& frame) {
                const Json& data = JsonAccess::Child(frame, "data");
                const auto si = JsonAccess::RequiredInt(data, "si");
                if (!si) return;
                sink += *si + JsonAccess::LONG_ParseAndGetValue(data, "ba", 0) +
                        JsonAccess::STRING_ParseAndGetValue(data, "msg", "").size();
                for (const Json& c : JsonAccess::Child(data, "cc"))
                    sink += JsonAccess::TextOf(c).size();
            });
        }
    }

    // The alerts of the last input go, as a player would close them; the table's routines
    // and flights run a little.
    void Clear() {
        for (Node* layer : {ui->screens, static_cast<Node*>(ui->dashboard),
                            static_cast<Node*>(ui->play)})
            for (Node* child : layer->dynamicChildren())
                if (qobject_cast<AlertUI*>(child)) child->Destroy();
        drive.Frames(3);
    }
};

App* app = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.info=false;*.warning=false");
    static QGuiApplication qapp(*argc, *argv);
    app = new App;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto payload = JsonText::Parse(text);
    if (!payload) return 0;
    const Json& inner = JsonAccess::Child(*payload, "data");
    app->session->isEncrypt = inner.is_string();
    app->session->TestResponse(*payload);
    app->Clear();
    return 0;
}
