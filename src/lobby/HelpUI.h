#pragma once

#include <string>
#include <vector>

#include "Controller.h"
#include "JsonAccess.h"
#include "ScrollNode.h"
#include "SwipeNode.h"
#include "Tween.h"

class Rotate;

// The help screen: pages turned by horizontal swipes (more than kSwipePixels window pixels),
// with a row of page dots. It fades in, and takes no input until the fade is over (isAnim);
// the back key closes it: a fade out, then it is destroyed. On the desktop the arrow keys,
// the mouse wheel and the arrow buttons at its sides turn the pages too. The pages' content
// comes from the build settings ("help" / "pages": title, text, picture).
//
//     Instantiate<HelpUI>(dashboard);   // fades in at once
class HelpUI : public Controller {
    Q_OBJECT
public:
    static constexpr double kFadeSeconds = 0.5;
    static constexpr double kScrollSeconds = 0.2;
    static constexpr double kSwipePixels = 200;
    // One page turn of the mouse wheel: a notch is 15 degrees.
    static constexpr double kWheelDegrees = 15;

    struct Page {
        std::string title;
        std::string text;
        std::string picture;
    };
    // The pages of the build settings; a malformed entry is an empty page.
    static std::vector<Page> PagesFromSettings(const Json& raw);

    HelpUI();

    // "next", "previous" (the side buttons), "close"; ignored while isAnim.
    void OnUIClick(const std::string& command) override;

    // The pointer went down or up at x (window pixels): a release more than kSwipePixels to
    // the left of its press turns to the next page, to the right to the previous one; either
    // way the pages then slide to the current one.
    void OnPress(double x);
    void OnRelease(double x);
    // One page on (+1) or back (-1), within the pages, then the slide.
    void Turn(int step);
    // The wheel: every kWheelDegrees turns a page.
    void OnWheel(double degrees);
    // Fades out, then destroys the screen.
    void Close();

    // Where the pages are scrolled, 0 (the first) … 1 (the last).
    double ScrollPosition() const { return scrollPosition_; }

    // ---- elements ----
    Node* _blurBG;  // the background (and everything on it), faded in and out
    Node* Title;
    Rotate* coin;  // decoration beside the title
    SwipeNode* swipeArea;
    ScrollNode* _scrolbar;  // the pages, side by side
    Node* Rounds;           // the page dots
    Node* btnPrevious;
    Node* btnNext;
    Node* closeBtn;
    std::vector<Node*> pageViews;
    std::vector<Node*> pageTitles;
    std::vector<Node*> pageTexts;
    std::vector<Node*> pagePictures;
    std::vector<Node*> dots;

    // ---- state ----
    float noOfPage = 4;  // the last page's number: noOfPage + 1 pages
    float page = 0;
    double touchPos = 0;
    bool isAnim = true;

private:
    void Slide();
    void ShowPage();
    void ApplyScroll();
    Routine WatchBackKey();
    bool pressed_ = false;
    double wheel_ = 0;
    double scrollPosition_ = 0;
    TweenHandle slide_;
};
