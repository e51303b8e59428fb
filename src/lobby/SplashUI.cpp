#include "SplashUI.h"

#include <QEasingCurve>
#include <QLoggingCategory>

#include "EarlyPictures.h"
#include "GS.h"
#include "LoginUI.h"
#include "PreLoader.h"
#include "Tween.h"

Q_LOGGING_CATEGORY(lcSplash, "quillora.splash")

namespace {

std::optional<QPointF> PointOf(const Json& value) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return std::nullopt;
    return QPointF(value[0].get<double>(), value[1].get<double>());
}

}  // namespace

// ---- the practice button ----

SplashPractice::SplashPractice() : Controller("SplashPractice") {
    btn = AddNode("btn");
    btn->setText("Practice offline");
    setActive(false);
}

void SplashPractice::OnUIClick(const std::string& command) {
    if (auto* splash = SplashUI::Instance()) splash->OnUIBtnCLick(command);
}

// ---- the splash ----

SplashUI* SplashUI::inst_ = nullptr;

namespace {

// A compiled-in picture (a "qrc:" address) as an early picture, its decode started now: the
// icons wait above the window, and the first frame need not decode them one by one.
QString EarlyPicture(const QString& picture) {
    if (!picture.startsWith("qrc:/")) return picture;
    const QString path = picture.mid(3);
    EarlyPictures::Start({path});
    return EarlyPictures::Url(path).toString();
}

}  // namespace

SplashUI::SplashUI() : ScreenUI("SplashUI", "splash", UIState::Splash) {
    inst_ = this;
    GS& gs = GS::Inst();
    titleTxt->setActive(false);  // the still picture carries the title
    splashUI = AddNode("splashUI");
    defaultSpalsh = AddNode("defaultSpalsh", splashUI);
    defaultSpalsh->setSprite(EarlyPictures::Url(kLogo).toString());
    defaultSpalsh->setActive(false);
    refs = AddNode("refs", splashUI);
    icons = AddNode("icons", splashUI);

    layout_ = IconsFromSettings(gs.settings.raw);
    for (size_t i = 0; i < layout_.size(); ++i) {
        const QString n = QString::number(i);
        Node* ref = AddNode("ref" + n, refs);
        ref->setPosition(layout_[i].to);
        refList.push_back(ref);
        Node* icon = AddNode("icon" + n, icons);
        icon->setSprite(EarlyPicture(layout_[i].picture));
        icon->setPosition(layout_[i].from);
        IconsList.push_back(icon);
    }
    icons->setValue(int(IconsList.size()));
    refs->setValue(int(refList.size()));

    practiceBtn = new SplashPractice;

    // The automatic login: once per run, as soon as the session reports a connection.
    connectionWatch_ = gs.connection.isSocketOpen.changed.Subscribe(
        [this](const bool& open) { OnConnection(open); });
    // The practice button belongs to the dashboard the splash ended on.
    screenWatch_ = gs.OnOpenUI.Subscribe([this](const std::string& name) {
        if (name != "Dashboard" && practiceBtn) practiceBtn->setActive(false);
    });

    // The splash shows itself when it is created.
    GS::OpenScreenUI("splash");
}

SplashUI::~SplashUI() {
    if (practiceBtn && !practiceBtn->parentNode()) delete practiceBtn.data();
    if (inst_ == this) inst_ = nullptr;
}

std::vector<SplashUI::Icon> SplashUI::IconsFromSettings(const Json& raw) {
    std::vector<Icon> out;
    const Json& list = JsonAccess::Child(JsonAccess::Child(raw, "splash"), "icons");
    if (!list.is_array()) {
        qCWarning(lcSplash) << "build setting \"splash\" / \"icons\" is missing: no flying icons";
        return out;
    }
    for (const Json& entry : list) {
        const auto from = PointOf(JsonAccess::Child(entry, "from"));
        const auto to = PointOf(JsonAccess::Child(entry, "to"));
        const Json& picture = JsonAccess::Child(entry, "picture");
        const Json& sound = JsonAccess::Child(entry, "sound");
        if (!from || !to || !picture.is_string() || !sound.is_number_integer()) {
            qCWarning(lcSplash) << "a splash icon of the build settings is malformed; skipped";
            continue;
        }
        out.push_back(
            {QString::fromStdString(picture.get<std::string>()), sound.get<int>(), *from, *to});
    }
    return out;
}

std::vector<double> SplashUI::FlightDelays(size_t icons) {
    std::vector<double> delays;
    double d = kFirstDelay;
    for (size_t i = 0; i < icons; ++i) {
        if (i + 1 == icons) d += kLastExtra;
        delays.push_back(d);
        d += kStep;
    }
    return delays;
}

double SplashUI::EndTime(size_t icons) {
    const std::vector<double> delays = FlightDelays(icons);
    return kEndFactor * (delays.empty() ? kFirstDelay : delays.back() + kStep);
}

void SplashUI::OnOpened() {
    // The animation runs once per run, the first time the splash shows.
    if (animated_) return;
    animated_ = true;
    Animate();
}

void SplashUI::Animate() {
    splashUI->setScale(0);
    GS::Inst().currentState = UIState::Splash;
    splashUI->setScale(1);
    defaultSpalsh->setActive(true);

    const std::vector<double> delays = FlightDelays(IconsList.size());
    for (size_t i = 0; i < delays.size(); ++i)
        Invoke("flight" + std::to_string(i), delays[i], [this, i] { Fly(i); });
    // The end and the gate are timed from the start, so that frame steps do not add up.
    const double end = EndTime(IconsList.size());
    Invoke("splashEnd", end, [this] { defaultSpalsh->setActive(false); });
    Invoke("OpenLogin", end + kGatePause, [this] { OpenLogin(); });
}

void SplashUI::Fly(size_t icon) {
    onStartSound(int(icon));
    // The reference element's place is read when the flight starts: the layout is there.
    Tweens::Move(IconsList[icon], refList[icon]->worldPosition(), kFlight, Tweens::Space::World)
        .SetEase(QEasingCurve::OutBounce);
}

void SplashUI::onStartSound(int icon) {
    if (icon >= 0 && size_t(icon) < layout_.size()) GS::Inst().PlaySFX(layout_[size_t(icon)].sound);
}

void SplashUI::OpenLogin() {
    GS& gs = GS::Inst();
    isSplashLoaded = true;
    if (gs.internetAvail() || gs.INTERNETAvail()) {
        // A stored login kind: the automatic login brings the dashboard.
        if (gs.session == 0) GS::OpenScreenUI("Login");
        return;
    }
    GS::OpenScreenUI("Dashboard");
    if (auto* loader = PreLoader::Instance()) loader->DisablePreloader();
    if (!practiceBtn) return;
    if (!practiceBtn->parentNode()) {
        Node* layer = parentNode() ? parentNode() : gs.screensLayer;
        if (layer) layer->AddChild(practiceBtn);
    } else {
        practiceBtn->SetSiblingIndex(int(practiceBtn->parentNode()->dynamicChildren().size()) - 1);
    }
    practiceBtn->setActive(true);
}

void SplashUI::OnConnection(bool open) {
    if (!open || isLogin) return;
    isLogin = true;
    GS& gs = GS::Inst();
    // A connection that a reconnection run brought back is followed by the session's own
    // re-login: logging in here too would send the stored login twice.
    if (gs.onceTry) return;
    if (gs.session != 0)
        if (auto* login = LoginUI::Instance()) login->LoginUser();
}

void SplashUI::OnUIBtnCLick(const std::string& command) {
    GS::Inst().PlaySFX(0);
    if (command == "practice") GS::OpenScreenUI("OfflinePlay");
}
