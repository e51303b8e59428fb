/*
 * Wraps outgoing requests in the frame that the socket session sends, and routes each received
 * event code to one registered handler. Handlers sit in a map keyed by code: registration checks
 * the code against a fixed table, and lookup folds "ALLIN" onto "CALL" first. Registration
 * therefore has to come before the first event of a code, since an event that finds no handler is
 * not kept for later.
 */
#include "Dispatcher.h"

#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcTraffic, "quillora.traffic")

void Dispatcher::Emit(const std::string& eventCode, const Json& payload) {
    Json frame = Json::object();
    frame["en"] = eventCode;
    frame["data"] = payload;
    if (sendData)
        sendData(frame);
    else
        qCDebug(lcTraffic) << "no socket session; dropped" << eventCode.c_str();
}

const std::vector<std::string>& Dispatcher::DispatchCodes() {
    static const std::vector<std::string> codes{"GAME_LOGIN", "GT",    "TOURNAMENTLIST",
                                                "JT",         "RTS",   "DEALER",
                                                "BLIND",      "SDC",   "UTS",
                                                "TUT",        "LT",    "UC",
                                                "CFSB",       "CALL",  "ALLIN",
                                                "CHECK",      "FOLD",  "DEALERPOT",
                                                "ADJUSTPOT",  "WD",    "RML",
                                                "COR",        "MP",    "UMP",
                                                "AB",         "RB",    "BU",
                                                "UBU",        "ABR",   "BL",
                                                "BUL",        "RBL",   "SUPPORTLIST",
                                                "ITF",        "IFFPR", "REDEEM",
                                                "CASHOUT"};
    return codes;
}

// "ALLIN" is handled by the handler of "CALL".
static const std::string& HandlerCodeOf(const std::string& code) {
    static const std::string call = "CALL";
    return code == "ALLIN" ? call : code;
}

// Registering a code again replaces its earlier handler. "ALLIN" is refused although the table
// lists it, because Dispatch looks it up under "CALL" and would never find an entry of its own.
void Dispatcher::RegisterHandler(const std::string& eventCode, Handler handler) {
    const auto& codes = DispatchCodes();
    if (eventCode == "ALLIN" || std::find(codes.begin(), codes.end(), eventCode) == codes.end()) {
        qCWarning(lcTraffic) << "no handler slot for" << eventCode.c_str();
        return;
    }
    handlers_[eventCode] = std::move(handler);
}

// A result of true means that a handler was found and called, not that it finished: one that threw
// a std::exception still counts as having taken the event.
bool Dispatcher::Dispatch(const std::string& eventCode, const Json& event) {
    if (eventCode.empty()) return false;
    auto it = handlers_.find(HandlerCodeOf(eventCode));
    if (it == handlers_.end()) return false;
    try {
        it->second(event);
    } catch (const std::exception& e) {
        // A handler met data it could not take; what it did stands, the next frame goes on.
        qCWarning(lcTraffic) << "handler of" << eventCode.c_str() << "stopped:" << e.what();
    }
    return true;
}
