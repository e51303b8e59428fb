#pragma once

#include <string>

#include "Controller.h"
#include "ScrollNode.h"
#include "Tween.h"

// The list kit on one screen, to look at and to measure (`quillora --list-demo 200`): a long
// vertical list of player rows, a horizontal strip of tags, help pages that slide, and the
// form elements (search field, PIN field, sort order, a toggle).

// One player row: thirteen elements, like the rows of the lobby and buddy lists.
class ListDemoRow : public Controller {
    Q_OBJECT
public:
    ListDemoRow();
    void Init(int number);
    void OnUIClick(const std::string& command) override;

    int number = 0;
    long chips = 0;
    Node* avatar;
    Node* nameTxt;
    Node* chipsTxt;
    Node* levelTxt;
    Node* statusTxt;
    Node* xpBar;
    Node* seatsTxt;
    Node* stakesTxt;
    Node* timerTxt;
    Node* badge;
    Node* favourite;
    Node* btnJoin;
    Node* btnRemove;
};

// A small labelled chip of the tag strip.
class ListDemoTag : public Controller {
    Q_OBJECT
public:
    explicit ListDemoTag(const QString& text);
    Node* label;
};

// One help page.
class ListDemoPage : public Controller {
    Q_OBJECT
public:
    ListDemoPage(const QString& title, const QString& body);
    Node* title;
    Node* body;
};

class ListDemoUI : public Controller {
    Q_OBJECT
public:
    explicit ListDemoUI(int rows = 200);

    void Refill(int rows);
    void OnUIClick(const std::string& command) override;

    Node* titleTxt;
    Node* statusTxt;
    ScrollNode* list;
    ScrollNode* tags;
    ScrollNode* pages;
    Node* pageRows;  // the pages' dynamic children, laid out in a row inside `pages`
    Node* search;
    Node* pin;
    Node* sortOrder;
    Node* friendsOnly;
    int page = 0;

private:
    void Sort(const QString& order);
    int rows_ = 0;
    TweenHandle slide_;
};
