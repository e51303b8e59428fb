#include "HelpUI.h"

#include <QEasingCurve>
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

#include "GS.h"
#include "Runtime.h"
#include "Spinners.h"

Q_LOGGING_CATEGORY(lcHelp, "quillora.help")

std::vector<HelpUI::Page> HelpUI::PagesFromSettings(const Json& raw) {
    std::vector<Page> pages;
    const Json& list = JsonAccess::Child(JsonAccess::Child(raw, "help"), "pages");
    if (!list.is_array()) {
        qCWarning(lcHelp) << "build setting \"help\" / \"pages\" is missing: the help is empty";
        return pages;
    }
    for (const Json& entry : list) {
        Page page;
        page.title = JsonAccess::STRING_ParseAndGetValue(entry, "title", "");
        page.text = JsonAccess::STRING_ParseAndGetValue(entry, "text", "");
        page.picture = JsonAccess::STRING_ParseAndGetValue(entry, "picture", "");
        pages.push_back(std::move(page));
    }
    return pages;
}

HelpUI::HelpUI() : Controller("HelpUI") {
    _blurBG = AddNode("_blurBG");
    Title = AddNode("Title", _blurBG);
    Title->setText("HOW TO PLAY");
    coin = AddNode<Rotate>("coin", _blurBG);
    closeBtn = AddNode("closeBtn", _blurBG);
    closeBtn->setKind("secondary");
    swipeArea = AddNode<SwipeNode>("swipeArea", _blurBG);
    _scrolbar = AddNode<ScrollNode>("_scrolbar", swipeArea);
    Rounds = AddNode("Rounds", _blurBG);
    btnPrevious = AddNode("btnPrevious", _blurBG);
    btnPrevious->setText("Previous page");
    btnPrevious->setKind("secondary");
    btnNext = AddNode("btnNext", _blurBG);
    btnNext->setText("Next page");
    btnNext->setKind("secondary");

    const std::vector<Page> content = PagesFromSettings(GS::Inst().settings.raw);
    const int count = int(noOfPage) + 1;
    if (!content.empty() && int(content.size()) != count)
        qCWarning(lcHelp) << "the help has" << count << "pages; the build settings give"
                          << content.size();
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const Page page = i < int(content.size()) ? content[size_t(i)] : Page{};
        const QString n = QString::number(i);
        Node* view = AddNode("page" + n, _scrolbar);
        pageViews.push_back(view);
        pageTitles.push_back(AddNode("pageTitle" + n, view));
        pageTitles.back()->setText(QString::fromStdString(page.title));
        pageTexts.push_back(AddNode("pageText" + n, view));
        pageTexts.back()->setText(QString::fromStdString(page.text));
        pagePictures.push_back(AddNode("pagePicture" + n, view));
        pagePictures.back()->setSprite(QString::fromStdString(page.picture));
        dots.push_back(AddNode("dot" + n, Rounds));
        names << QString::fromStdString(page.title);
    }
    Rounds->setOptions(names);

    swipeArea->onPress = [this](double x) { OnPress(x); };
    swipeArea->onRelease = [this](double x) { OnRelease(x); };
    swipeArea->onWheel = [this](double degrees) { OnWheel(degrees); };
    swipeArea->onStep = [this](int step) { Turn(step); };
    // The view learns the pages' size after it is built: show the page it should.
    connect(_scrolbar, &ScrollNode::contentSizeChanged, this, [this] { ApplyScroll(); });
    connect(_scrolbar, &Node::layoutChanged, this, [this] { ApplyScroll(); });

    ShowPage();
    _blurBG->setOpacity(0);
    Tweens::Fade(_blurBG, 1, kFadeSeconds).SetEase(QEasingCurve::OutExpo).OnComplete([this] {
        isAnim = false;
    });
    StartRoutine(WatchBackKey());
}

void HelpUI::OnUIClick(const std::string& command) {
    if (isAnim) return;
    if (command == "close") {
        Close();
        return;
    }
    GS::Inst().PlaySFX(0);
    if (command == "next")
        Turn(1);
    else if (command == "previous")
        Turn(-1);
}

void HelpUI::OnPress(double x) {
    if (isAnim) return;
    touchPos = x;
    pressed_ = true;
}

void HelpUI::OnRelease(double x) {
    if (isAnim || !pressed_) return;
    pressed_ = false;
    const double d = x - touchPos;
    if (d < -kSwipePixels && page < noOfPage)
        page += 1;
    else if (d > kSwipePixels && page > 0)
        page -= 1;
    Slide();
}

void HelpUI::Turn(int step) {
    if (isAnim) return;
    if (step > 0 && page < noOfPage)
        page += 1;
    else if (step < 0 && page > 0)
        page -= 1;
    Slide();
}

void HelpUI::OnWheel(double degrees) {
    if (isAnim) return;
    // A change of direction starts over; every whole notch turns a page.
    if ((wheel_ > 0 && degrees < 0) || (wheel_ < 0 && degrees > 0)) wheel_ = 0;
    wheel_ += degrees;
    while (std::abs(wheel_) >= kWheelDegrees) {
        const int step = wheel_ > 0 ? 1 : -1;
        wheel_ -= step * kWheelDegrees;
        Turn(step);
    }
}

void HelpUI::Slide() {
    ShowPage();
    const double to = std::min(double(page) / double(noOfPage), 1.0);
    slide_.Kill();
    slide_ = Tweens::Value(this, scrollPosition_, to, kScrollSeconds, [this](double v) {
        scrollPosition_ = v;
        ApplyScroll();
    });
}

void HelpUI::ApplyScroll() {
    _scrolbar->setNormalizedX(scrollPosition_);
}

void HelpUI::ShowPage() {
    for (size_t i = 0; i < dots.size(); ++i) dots[i]->setKind(float(i) == page ? "selected" : "");
    btnPrevious->setActive(page > 0);
    btnNext->setActive(page < noOfPage);
}

void HelpUI::Close() {
    if (isAnim) return;
    isAnim = true;
    GS::Inst().PlaySFX(0);
    Tweens::Kill(_blurBG);
    _blurBG->setOpacity(1);
    Tweens::Fade(_blurBG, 0, kFadeSeconds).SetEase(QEasingCurve::OutExpo);
    Invoke("destroy", kFadeSeconds, [this] { Destroy(); });
}

Routine HelpUI::WatchBackKey() {
    for (;;) {
        co_await WaitForBackKey();
        if (!isAnim) Close();
    }
}
