/*
 * Fills a demo screen with made-up rows and answers its commands. The constructor builds the
 * nodes, tags and pages, then calls Refill, which creates the rows and remembers their count for
 * later refills and status texts. Sort and the search work on the list's dynamic children and cast
 * each to ListDemoRow, so nothing else may be instantiated into that list. Joining and removing
 * are handled by the row itself, the other commands by ListDemoUI.
 */
#include "ListDemoUI.h"

#include <algorithm>

namespace {
// Must equal the number of ListDemoPage objects the constructor creates, and be at least 2, as the
// slide divides by kPages - 1.
constexpr int kPages = 3;
}

ListDemoRow::ListDemoRow() : Controller("ListDemoRow") {
    avatar = AddNode("avatar");
    nameTxt = AddNode("nameTxt");
    chipsTxt = AddNode("chipsTxt");
    levelTxt = AddNode("levelTxt");
    statusTxt = AddNode("statusTxt");
    xpBar = AddNode("xpBar");
    seatsTxt = AddNode("seatsTxt");
    stakesTxt = AddNode("stakesTxt");
    timerTxt = AddNode("timerTxt");
    badge = AddNode("badge");
    favourite = AddNode("favourite");
    btnJoin = AddNode("btnJoin");
    btnRemove = AddNode("btnRemove");
}

void ListDemoRow::Init(int n) {
    number = n;
    // Everything in a row follows from n, so a refill gives the same content again. Chips run from
    // 1000 to 250999: row 32 gives 253408 % 250000 = 3408, so 4408.
    chips = 1000L + (n * 7919L) % 250000;
    avatar->setSprite(QStringLiteral("qrc:/Avatars/%1.png").arg(n % 8 + 1));
    nameTxt->setText(QStringLiteral("Player %1").arg(n));
    chipsTxt->setText(QString::number(chips));
    levelTxt->setText(QStringLiteral("Lv %1").arg(n % 50 + 1));
    statusTxt->setText(n % 3 == 0 ? "Playing" : "Online");
    xpBar->setFill((n % 10) / 10.0);
    seatsTxt->setText(QStringLiteral("%1/9").arg(n % 9 + 1));
    // The second value is twice the first: n = 3 gives 3 * 10 + 10 and 3 * 20 + 20, so 40/80.
    stakesTxt->setText(QStringLiteral("%1/%2").arg(n % 5 * 10 + 10).arg(n % 5 * 20 + 20));
    timerTxt->setText(QStringLiteral("%1 s").arg(n % 30 + 1));
    badge->setActive(n % 4 == 0);
    favourite->setText("Friend");
    favourite->setValue(n % 5 == 0);
    btnJoin->setText("Join");
    btnRemove->setText("X");
    btnRemove->setKind("danger");
}

void ListDemoRow::OnUIClick(const std::string& command) {
    // Removing a row leaves ListDemoUI's rows_ as it is, so the next refill brings the row back.
    if (command == "join")
        statusTxt->setText("Joined");
    else if (command == "remove")
        Destroy();
}

ListDemoTag::ListDemoTag(const QString& text) : Controller("ListDemoTag") {
    label = AddNode("label");
    label->setText(text);
}

ListDemoPage::ListDemoPage(const QString& t, const QString& b) : Controller("ListDemoPage") {
    title = AddNode("title");
    body = AddNode("body");
    title->setText(t);
    body->setText(b);
}

ListDemoUI::ListDemoUI(int rows) : Controller("ListDemoUI") {
    titleTxt = AddNode("titleTxt");
    statusTxt = AddNode("statusTxt");
    list = AddNode<ScrollNode>("list");
    tags = AddNode<ScrollNode>("tags");
    pages = AddNode<ScrollNode>("pages");
    pageRows = AddNode("pageRows", pages);
    search = AddNode("search");
    pin = AddNode("pin");
    sortOrder = AddNode("sortOrder");
    friendsOnly = AddNode("friendsOnly");
    for (const char* name : {"btnRefill", "btnTop", "btnLast", "btnClear", "btnNext"})
        AddNode(name);
    Find("btnRefill")->setText("Refill");
    Find("btnTop")->setText("Top");
    Find("btnLast")->setText("Last row");
    Find("btnClear")->setText("Clear");
    Find("btnNext")->setText("Next page");

    titleTxt->setText("Players");
    list->setText("Players");
    tags->setText("Tags");
    sortOrder->setText("Sort by");
    sortOrder->setOptions({"Number", "Chips", "Name"});
    sortOrder->setValue("Number");
    friendsOnly->setText("Friends only");
    friendsOnly->setValue(false);
    connect(sortOrder, &Node::valueEdited, this, [this](const QVariant& v) { Sort(v.toString()); });
    connect(friendsOnly, &Node::valueEdited, this, [this](const QVariant& v) {
        statusTxt->setText(v.toBool() ? "Showing friends" : "Showing everyone");
    });

    for (const char* tag : {"All", "Friends", "Online", "Playing", "Tournaments", "Sit & Go",
                            "Cash", "Private", "Nearby", "New"})
        Instantiate<ListDemoTag>(tags, tag);
    Instantiate<ListDemoPage>(pageRows, "Rows", "A list shows one template per row controller.");
    Instantiate<ListDemoPage>(pageRows, "Scrolling",
                              "Only the rows in sight are built; scroll to see more.");
    Instantiate<ListDemoPage>(pageRows, "Forms", "Fields, lists and toggles write their value.");
    Refill(rows);
}

void ListDemoUI::Refill(int rows) {
    rows_ = rows;
    list->RefillChildren([&] {
        for (int i = 1; i <= rows; ++i) Instantiate<ListDemoRow>(list)->Init(i);
    });
    list->ResetScroll();
    statusTxt->setText(QStringLiteral("%1 players").arg(rows));
}

void ListDemoUI::Sort(const QString& order) {
    QList<Node*> rows = list->dynamicChildren();
    auto key = [&](Node* n) {
        auto* row = static_cast<ListDemoRow*>(n);
        // Chips are negated to put the largest first under the same ascending comparison; row
        // numbers sort upwards.
        return order == "Chips" ? -row->chips : long(row->number);
    };
    if (order == "Name")
        std::stable_sort(rows.begin(), rows.end(), [](Node* a, Node* b) {
            // Names compare as text, so "Player 10" comes before "Player 2".
            return static_cast<ListDemoRow*>(a)->nameTxt->text() <
                   static_cast<ListDemoRow*>(b)->nameTxt->text();
        });
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [&](Node* a, Node* b) { return key(a) < key(b); });
    // Moves, not a refill: the rows in sight keep their views.
    for (int i = 0; i < rows.size(); ++i) rows[i]->SetSiblingIndex(i);
}

void ListDemoUI::OnUIClick(const std::string& command) {
    if (command == "refill") {
        Refill(rows_);
    } else if (command == "top") {
        list->ResetScroll();
    } else if (command == "last") {
        if (!list->dynamicChildren().isEmpty()) list->BringIntoView(list->dynamicChildren().last());
    } else if (command == "clear") {
        search->Clear();
        search->Focus();
    } else if (command == "search") {
        const QString text = search->value().toString();
        statusTxt->setText(text.isEmpty() ? QStringLiteral("%1 players").arg(rows_)
                                          : QStringLiteral("Looking for \"%1\"").arg(text));
        // The first row in the present order whose name contains the text, letter case included,
        // is brought into view. An empty text is contained in every name and so leads to the first
        // row; with no match the list stays where it is.
        for (Node* row : list->dynamicChildren())
            if (static_cast<ListDemoRow*>(row)->nameTxt->text().contains(text)) {
                list->BringIntoView(row);
                break;
            }
    } else if (command == "next") {
        // Goes 0, 1, 2 and back to 0, which the slide maps to the positions 0, 0.5 and 1.
        page = (page + 1) % kPages;
        const double from = pages->normalizedX();
        const double to = double(page) / (kPages - 1);
        // The old slide is killed so that two tweens do not both write the position. As the new
        // one starts from the position read above, a click in mid-slide carries on from there
        // without a jump.
        slide_.Kill();
        slide_ = Tweens::Value(this, from, to, 0.4, [this](double v) {
                     pages->setNormalizedX(v);
                 }).SetEase(QEasingCurve::OutQuad);
    }
}
