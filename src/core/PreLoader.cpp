/*
 * Runs two overlays that start hidden: a loading screen that hides itself after a given time, and
 * a connection warning. The first is driven by EnablePreloader and DisablePreloader, with its
 * spinner routine following the active state. The second listens to the socket and screen state in
 * GS, so GS must exist before it is made, and shows only while disconnected on the Play screen.
 */
#include "PreLoader.h"

#include "GS.h"
#include "Runtime.h"

PreLoader* PreLoader::inst_ = nullptr;

PreLoader::PreLoader() : Controller("PreLoader") {
    normalLoader = AddNode("normalLoader");
    splashLoader = AddNode("splashLoader");
    spinner = AddNode("spinner");
    loadTxt = AddNode("loadTxt");
    setActive(false);
    inst_ = this;
    connect(this, &Node::activeChanged, this, [this] {
        if (active() && !spin_.IsRunning())
            spin_ = StartRoutine(Spin());
        else if (!active())
            spin_.Stop();
    });
}

PreLoader::~PreLoader() {
    // A newer instance may have taken over inst_, so only the current one clears it.
    if (inst_ == this) inst_ = nullptr;
}

PreLoader& PreLoader::Inst() {
    if (!inst_) qFatal("PreLoader used before it was created");
    return *inst_;
}

void PreLoader::EnablePreloader(double seconds, const std::string& message, bool normalStyle) {
    loadTxt->setText(QString::fromStdString(message.empty() ? loadindStr.front() : message));
    normalLoader->setActive(normalStyle);
    splashLoader->setActive(!normalStyle);
    setActive(true);
    Invoke("hide", seconds, [this] { DisablePreloader(); });
}

void PreLoader::DisablePreloader() {
    // Without this, a hide still pending from this showing could close a later one early.
    CancelInvoke("hide");
    setActive(false);
}

Routine PreLoader::Spin() {
    // The spinner turns on real time so a paused game still shows it working.
    for (;;) {
        co_await NextFrame();
        // One turn per real second: a frame of 0.02 s adds 7.2 degrees.
        spinner->setRotation(std::fmod(
            spinner->rotation() + 360.0 * Runtime::Current().clock().realDeltaTime(), 360.0));
    }
}

NetworkPreLoader* NetworkPreLoader::inst_ = nullptr;

NetworkPreLoader::NetworkPreLoader() : Controller("NetworkPreLoader") {
    NwTowerIcon = AddNode("NwTowerIcon");
    warningTxt = AddNode("warningTxt");
    warningTxt->setText("Connection lost. Reconnecting ...");
    setActive(false);
    inst_ = this;
    GS& gs = GS::Inst();
    disconnectWatch_ = gs.isSocketDisconnect.changed.Subscribe([this](bool) { Update(); });
    screenWatch_ = gs.currentState.changed.Subscribe([this](UIState) { Update(); });
    Update();
}

NetworkPreLoader::~NetworkPreLoader() {
    if (inst_ == this) inst_ = nullptr;
}

void NetworkPreLoader::Update() {
    const GS& gs = GS::Inst();
    const bool show = gs.isSocketDisconnect && gs.currentState == UIState::Play;
    // Acts only on a change, so repeated notices do not restart the animation.
    if (show && !active()) {
        setActive(true);
        NwTowerIcon->setFill(0);
        Tweens::Fill(NwTowerIcon, 1, 3)
            .SetEase(QEasingCurve::InOutSine)
            .SetPingPong()
            .SetUpdate(true);
    } else if (!show && active()) {
        Tweens::Kill(NwTowerIcon);
        NwTowerIcon->setFill(0);
        setActive(false);
    }
}
