/*
 * Connects the push service to the global state. Start checks availability first and subscribes
 * only from that answer; from then on tokens go into gs_.firebaseTokenId, and messages pass
 * through ResultDetails, which picks out finished tournaments and reshapes them for the result
 * popup. The service's callbacks reach the object through a shared cell that the destructor
 * empties.
 */
#include "FireBaseInit.h"

#include <QLoggingCategory>

#include "GS.h"
#include "JsonText.h"

Q_LOGGING_CATEGORY(lcFireBase, "quillora.push")

FireBaseInit::FireBaseInit(GS& gs) : gs_(gs), self_(std::make_shared<FireBaseInit*>(this)) {}

// The cell is nulled before anything else, so a callback that still holds it finds null and
// returns. Empty callbacks then take the place of those given in Start.
FireBaseInit::~FireBaseInit() {
    *self_ = nullptr;
    if (gs_.services.push) gs_.services.push->Subscribe({}, {});
}

void FireBaseInit::Start() {
    PushService* push = gs_.services.push.get();
    if (!push) {
        qCWarning(lcFireBase) << "no push service: push notifications are off";
        return;
    }
    // The callbacks hold a weak pointer, not `this`. Each use tests twice: lock() fails once the
    // cell is gone, and the pointer inside is null once destruction has begun.
    std::weak_ptr<FireBaseInit*> weak = self_;
    push->CheckAvailability([weak, push](bool available, const std::string& status) {
        auto self = weak.lock();
        if (!self || !*self) return;
        if (!available) {
            qCWarning(lcFireBase).noquote()
                << "push notifications are not available:" << QString::fromStdString(status);
            return;
        }
        push->Subscribe(
            [weak](const std::string& token) {
                if (auto s = weak.lock(); s && *s) (*s)->OnTokenReceived(token);
            },
            [weak](const PushService::Data& data) {
                if (auto s = weak.lock(); s && *s) (*s)->OnMessageReceived(data);
            });
    });
}

void FireBaseInit::OnTokenReceived(const std::string& token) {
    gs_.firebaseTokenId = token;
}

std::optional<Json> FireBaseInit::ResultDetails(const PushService::Data& data) {
    const auto type = data.find("type");
    if (type == data.end() || type->second != "GameOver") return std::nullopt;
    // A missing key gives an empty text, so the result has all its fields even when the message
    // lacks some. A missing "tournament_type", for example, makes "ischips" false.
    auto text = [&data](const char* key) {
        const auto it = data.find(key);
        return it == data.end() ? std::string() : it->second;
    };
    std::string error;
    std::optional<Json> scores = JsonText::Parse(text("scores"), &error);
    // Unusable scores do not discard the result: an empty array replaces them, so the receiver can
    // rely on "scores" being an array.
    if (!scores || !scores->is_array()) {
        qCWarning(lcFireBase).noquote()
            << "a tournament result whose scores are not a list ("
            << (scores ? "not an array" : error.c_str()) << "): shown without scores";
        scores = Json::array();
    }
    Json details = Json::object();
    details["scores"] = std::move(*scores);
    details["tournament_list_id"] = text("tournament_list_id");
    details["players"] = text("total_player_played");
    details["tname"] = text("tournament_name");
    details["ischips"] = text("tournament_type") == "chips";
    return details;
}

void FireBaseInit::OnMessageReceived(const PushService::Data& data) {
    const std::optional<Json> details = ResultDetails(data);
    if (!details) return;
    if (gs_.seams.tournamentResult) {
        gs_.seams.tournamentResult(*details);
        return;
    }
    qCInfo(lcFireBase).noquote() << "tournament result (no result popup yet):"
                                 << QString::fromStdString(JsonText::Print(*details));
}
