/*
 * Holds the client's global state and runs its startup, its handling of server frames and its
 * shared helpers. The constructor loads the stored settings, avatars, app icon and card pictures;
 * Start follows it, since the deck is built from those pictures. A received frame goes from
 * OnReceiveData through the OnSocketResponse event to SocketHandler_OnSocketResponse, which passes
 * it either to the dispatcher or to FailurePath. InternetCheck runs beside this as an endless
 * routine and keeps isReachable current.
 */
#include "GS.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <cmath>

#include "Aes.h"
#include "AlertUI.h"
#include "CardArt.h"
#include "Node.h"
#include "PreLoader.h"
#include "Runtime.h"
#include "ToastHelper.h"

Q_LOGGING_CATEGORY(lcGS, "quillora.gs")

GS* GS::inst_ = nullptr;

// The settings store must exist, while screenAwake, audio and lifecycle may be null and their
// steps are then skipped.
GS::GS(Services& svc, BuildSettings buildSettings)
    : services(svc), settings(std::move(buildSettings)) {
    // Inst() and Instance() answer from here on, even while the remaining steps of the constructor
    // run.
    inst_ = this;                                                     // 1
    if (services.screenAwake) services.screenAwake->KeepAwake(true);  // 2
    // 3: myProfile starts empty.
    auto& store = *services.settings;  // 4
    session = store.GetInt("session", 0);
    userSettings.Load(store);

    _internetCheckUrl = settings.internetCheckUrl;
    androidAppLink = settings.androidAppLink;
    shareLink = settings.shareLink;
    bonusAmountList = settings.bonusAmountList;
    playerProfileList = LoadAvatars(settings.avatarFolder);
    EncKeyString = settings.encKey;
    EncIvString = settings.encIv;
    debugLog = settings.debugLog;
    if (services.audio) {
        services.audio->LoadClips(settings.soundClips);
        services.audio->SetMusic(settings.music);
    }

    WriteGameIcon();          // 5
    LoadCardPictures();       // 6
    _deviceType = "Android";  // 7
    dispatchSubscription_ =   // 8
        OnSocketResponse.Subscribe(
            [this](const Json& frame) { SocketHandler_OnSocketResponse(frame); });
    if (services.lifecycle)
        lifecycleSubscription_ =
            services.lifecycle->Subscribe([this](AppLifecycle::Event) { SaveSettings(); });
}

GS::~GS() {
    if (services.lifecycle && lifecycleSubscription_)
        services.lifecycle->Unsubscribe(lifecycleSubscription_);
    // A GS built later has already taken over inst_, and its pointer must survive the end of an
    // older one.
    if (inst_ == this) inst_ = nullptr;
}

GS& GS::Inst() {
    if (!inst_) qFatal("GS used before it was created");
    return *inst_;
}

void GS::Start() {
    StartRoutine(InternetCheck());
    ShuffleCardAssign();
    firebase.Start();
}

// Leaves a PNG of the app icon in the cache folder and its path in GameIconPath. The path is set
// only once the file is known to hold the picture, so a failure leaves it unset.
void GS::WriteGameIcon() {
    const QString source = QString::fromStdString(settings.gameIcon);
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString path = QDir(dir).filePath("icon.png");
    // A PNG is written as it is; any other picture is decoded and encoded as PNG (which
    // loads the picture plugins, so it is left to that case).
    QByteArray png;
    QFile in(source);
    if (in.open(QIODevice::ReadOnly)) png = in.readAll();
    static const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);
    if (!png.startsWith(kPngSignature)) {
        const QImage icon = QImage::fromData(png);
        // Cleared first, so a picture that does not decode leaves png empty and ends in the
        // warning below instead of being written raw.
        png.clear();
        if (!icon.isNull()) {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            icon.save(&buffer, "PNG");
        }
    }
    // The same file from an earlier start stays as it is.
    if (QFile written(path); !png.isEmpty() && written.open(QIODevice::ReadOnly) &&
                             written.size() == png.size() && written.readAll() == png) {
        GameIconPath = path.toStdString();
        return;
    }
    // Written aside and renamed, so that a reader never sees half a picture.
    QSaveFile file(path);
    // The order matters: an empty picture stops before anything is created, the folder must exist
    // before the file opens, and without a commit QSaveFile leaves an earlier icon untouched.
    if (png.isEmpty() || !QDir().mkpath(dir) || !file.open(QIODevice::WriteOnly) ||
        file.write(png) != png.size() || !file.commit()) {
        qCWarning(lcGS) << "could not write the app icon to" << path;
        return;
    }
    GameIconPath = path.toStdString();
}

void GS::LoadCardPictures() {
    QString folder = QString::fromStdString(settings.cardFolder);
    OriginalCard = cardFacePictures(folder);
    if (OriginalCard.size() != Deck::kSize)
        qCWarning(lcGS) << "found" << OriginalCard.size() << "card pictures in" << folder
                        << "instead of" << Deck::kSize;
}

void GS::ShuffleCardAssign() {
    deck.ShuffleCardAssign(OriginalCard, random);
}

// ---- screens ----

void GS::OpenScreenUI(const std::string& name) {
    if (inst_) inst_->router.Open(name);
}

// ---- traffic ----

void GS::SocketHandler_OnSocketEmit(const std::string& eventCode, const Json& payload) {
    dispatcher.Emit(eventCode, payload);
}

void GS::OnReceiveData(const Json& serverFrame) {
    OnSocketResponse.Raise(serverFrame);
}

void GS::SocketHandler_OnSocketResponse(const Json& serverFrame) {
    const Json& event = JsonAccess::Child(serverFrame, "data");
    // A missing status counts as a failure, because the default is "error".
    const std::string status = JsonAccess::STRING_ParseAndGetValue(event, "status", "error");
    const bool failed = status == "error";
    const std::string en = JsonAccess::STRING_ParseAndGetValue(event, "en", "");
    const std::string message = JsonAccess::STRING_ParseAndGetValue(event, "message", "");

    // For "LT" the preloader stays one second longer. Its instance is looked up when the delay
    // ends, since it may be gone by then.
    if (en == "LT")
        Invoke("DisablePreloader", 1, [] {
            if (auto* p = PreLoader::Instance()) p->DisablePreloader();
        });
    else if (auto* p = PreLoader::Instance())
        p->DisablePreloader();

    if (failed) {
        FailurePath(en, message, JsonAccess::Child(event, "data"));
        return;
    }
    dispatcher.Dispatch(en, event);
}

void GS::FailurePath(const std::string& en, const std::string& message, const Json& payload) {
    AlertUI* alert = nullptr;
    if (en == "GAME_LOGIN") {
        alert = Instantiate<AlertUI>(screensLayer);
        alert->ShowButton(5);
        // Outside the dashboard a refused login also ends the session. Both the store and the live
        // value go to 0, so the next start does not read the old session back.
        if (currentState != UIState::Dashboard) {
            services.settings->SetInt("session", 0);
            services.settings->Save();
            session = 0;
            OpenScreenUI("Login");
        }
        if (seams.loginRefused) seams.loginRefused();
    } else if (en == "REGISTER") {
        // The registration is sent from the login screen as well: seen over any screen.
        alert = Instantiate<AlertUI>(screensLayer);
        alert->ShowButton(0);
    } else {
        // Every state other than Play maps to the dashboard. When the router gives no screen, the
        // alert goes on the common layer.
        Node* screen = router.Screen(currentState == UIState::Play ? "Play" : "Dashboard");
        alert = Instantiate<AlertUI>(screen ? screen : screensLayer);
        alert->ShowButton(0);
        if (en == "REGISTER_TOURNAMENT" && payload.is_object() && payload.contains("shop"))
            alert->isRedirectToStore = true;
    }
    alert->Init("Alert", message);
}

// The request is taken by value because the coroutine outlives the call: after the two seconds a
// reference could point to a request already destroyed.
Routine GS::CallPlayNow(Requests::Request stake) {
    co_await WaitForSeconds(2);
    SocketHandler_OnSocketEmit(stake.code, stake.payload);
}

void GS::CallCustomPlayNow(const Requests::Request& stake) {
    Requests::ShowBusy(stake);
    StartRoutine(CallPlayNow(stake));
}

std::optional<std::string> GS::AESEncrypt(std::string_view plain, std::string* error) const {
    return Aes::Encrypt(plain, EncKeyString, EncIvString, error);
}

std::optional<std::string> GS::AESDecrypt(std::string_view cipher, std::string* error) const {
    return Aes::Decrypt(cipher, EncKeyString, EncIvString, error);
}

// ---- services ----

void GS::PlaySFX(int id) {
    if (isSound && services.audio) services.audio->PlayEffect(id);
}

// Groups the digits in threes from the right, with the locale's separator or a comma for the C
// locale. 1234567 has seven digits, so a separator goes in before index 1 (six left) and index 4
// (three left), giving 1,234,567.
QString GS::FormatNumber(int64_t amount) {
    QLocale locale;
    QString separator =
        locale.language() == QLocale::C ? QStringLiteral(",") : locale.groupSeparator();
    // Magnitude as unsigned so that the smallest 64-bit amount formats too.
    uint64_t magnitude = amount < 0 ? uint64_t(0) - uint64_t(amount) : uint64_t(amount);
    QString digits = QString::number(magnitude);
    QString out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return amount < 0 ? "-" + out : out;
}

// Resizes by bilinear filtering, each axis on its own, so the aspect ratio is not kept. An empty
// source or a size below 1 gives a null image. Going from 4 rows to 2, output row 1 samples at 1 /
// 2 * 4 - 0.5 = 1.5 and mixes source rows 1 and 2 equally, while row 0 lands at -0.5 and is
// clamped to 0.
QImage GS::ScaleTexture(const QImage& source, int width, int height) {
    if (source.isNull() || width <= 0 || height <= 0) return {};
    QImage src = source.convertToFormat(QImage::Format_ARGB32);
    QImage dst(width, height, QImage::Format_ARGB32);
    const int sw = src.width(), sh = src.height();
    for (int y = 0; y < height; ++y) {
        // Sample point in source pixels, pixel centres at +0.5, clamped at the edges.
        double v = double(y) / height * sh - 0.5;
        double fy = std::clamp(v, 0.0, double(sh - 1));
        int y0 = int(std::floor(fy)), y1 = std::min(y0 + 1, sh - 1);
        double ty = fy - y0;
        const QRgb* r0 = reinterpret_cast<const QRgb*>(src.constScanLine(y0));
        const QRgb* r1 = reinterpret_cast<const QRgb*>(src.constScanLine(y1));
        QRgb* out = reinterpret_cast<QRgb*>(dst.scanLine(y));
        for (int x = 0; x < width; ++x) {
            double u = double(x) / width * sw - 0.5;
            double fx = std::clamp(u, 0.0, double(sw - 1));
            int x0 = int(std::floor(fx)), x1 = std::min(x0 + 1, sw - 1);
            double tx = fx - x0;
            // Blends along x within the two rows, then along y between them. The weights add up to
            // 1, so a channel stays within 0 to 255.
            auto mix = [&](int (*channel)(QRgb)) {
                double top = channel(r0[x0]) * (1 - tx) + channel(r0[x1]) * tx;
                double bottom = channel(r1[x0]) * (1 - tx) + channel(r1[x1]) * tx;
                return int(std::lround(top * (1 - ty) + bottom * ty));
            };
            out[x] = qRgba(mix(qRed), mix(qGreen), mix(qBlue), mix(qAlpha));
        }
    }
    return dst.convertToFormat(source.format());
}

void GS::ShowToastMsg(const std::string& message, int durationCode) {
    ToastHelper::ShowToast(message, durationCode);
}

bool GS::internetAvail() const {
    return services.reachability && services.reachability->HasNetwork();
}

// Sets isReachable from the network state at first, then from the result of a real request, over
// and over. A new request starts only after the previous one has answered, so checks do not pile
// up.
Routine GS::InternetCheck() {
    isReachable = internetAvail();
    bool lastOk = true;  // what the log said last: only a change is logged
    for (;;) {
        struct Answer {
            bool done = false, ok = false;
            std::string error;
        };
        // Shared with the callback, which may come after this routine has stopped.
        auto answer = std::make_shared<Answer>();
        services.http->Get(_internetCheckUrl,
                           [answer](bool ok, const std::string&, const std::string& error) {
                               *answer = Answer{true, ok, error};
                           });
        // The wait condition can hold a plain pointer because the routine keeps its own share of
        // the answer while it waits.
        const Answer* a = answer.get();
        co_await WaitUntil([a] { return a->done; });
        isReachable = a->ok;
        if (a->ok != lastOk) {
            if (a->ok)
                qCInfo(lcGS) << "internet check: reachable again";
            else
                qCWarning(lcGS).noquote()
                    << "internet check:" << QString::fromStdString(_internetCheckUrl)
                    << "failed:" << QString::fromStdString(a->error) << "(retrying every second)";
            lastOk = a->ok;
        }
        // Three seconds pass after a success and one after a failure, so a returning connection is
        // noticed sooner.
        co_await WaitForSecondsRealtime(isReachable ? 3 : 1);
    }
}

void GS::SaveSettings() {
    userSettings.Save(*services.settings);
}

// Replaces the whole configuration and the withdrawal switch, while bootList keeps its present
// stakes when the reply brought none.
void GS::ApplyConfig(const ConfigBuild& build) {
    _config = build.config;
    isWithdraw = build.withdraw;
    if (build.stacks) bootList = *build.stacks;
}
