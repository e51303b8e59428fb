// The card and counter templates drawn in a window (software renderer): each stands where
// its node says within the area of the node it was made under, on a screen as in a seat; a
// dimmed card is darker than the same card at rest, and a highlighted one lights the felt
// round it. The picture is written to the test's temporary folder (CardViewTest_table.png).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <functional>
#include <memory>

#include "CardCell.h"
#include "QmlModules.h"
#include "TableFixture.h"
#include "TotalBet.h"

namespace {

// A screen of the canvas's size with the table's felt, its dynamic children over it, and one
// seat area at (200, 470) of 300 x 200 with the seat's dynamic children, built even while
// hidden (as a seat's chip layer is).
constexpr const char* kHost = R"(
import QtQuick
import Quillora.Platform

NodeItem {
    id: host
    required property Node seat
    width: 1280
    height: 720
    Image { anchors.fill: parent; source: "qrc:/Art/table_felt.png" }
    NodeChildren { anchors.fill: parent; node: host.node }
    NodeItem {
        node: host.seat
        x: 200
        y: 470
        width: 300
        height: 200
        NodeChildren { anchors.fill: parent; node: host.seat; buildHidden: true }
    }
}
)";

QList<QQuickItem*> FindItems(QQuickItem* root, const std::function<bool(QQuickItem*)>& pred) {
    QList<QQuickItem*> found;
    if (pred(root)) found.push_back(root);
    for (QQuickItem* child : root->childItems()) found += FindItems(child, pred);
    return found;
}

// The item that shows node, or null.
QQuickItem* ItemOf(QQuickItem* root, const Node* node) {
    const QList<QQuickItem*> items = FindItems(root, [&](QQuickItem* item) {
        return item->property("isNodeItem").toBool() &&
               item->property("node").value<QObject*>() == node;
    });
    return items.isEmpty() ? nullptr : items.front();
}

double MeanLightness(const QImage& image, const QRect& area) {
    double sum = 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++n)
            sum += QColor(image.pixel(x, y)).lightnessF();
    return n ? sum / n : 0;
}

struct CardViewTest : TableFixture {
    std::unique_ptr<Node> screen = std::make_unique<Node>("screen");
    Node* seat = new Node("seat", screen.get());
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> root;

    void SetUp() override {
        gs.ShuffleCardAssign();
        QmlModules::LoadFonts();
        QmlModules::Configure(engine);
        QQmlComponent component(&engine);
        component.setData(kHost, QUrl());
        root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"node", QVariant::fromValue<QObject*>(screen.get())},
             {"seat", QVariant::fromValue<QObject*>(seat)}})));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        window = std::make_unique<QQuickWindow>();
        window->resize(1280, 720);
        root->setParentItem(window->contentItem());
        window->show();
    }
    void TearDown() override {
        root.reset();
        window.reset();
    }

    void Pump(int frames) {
        for (int i = 0; i < frames; ++i) {
            drive.Frames(1);
            QCoreApplication::processEvents();
        }
    }

    CardCell* Card(Node* parent, const char* code, QPointF at) {
        auto* card = Instantiate<CardCell>(parent);
        if (code) card->SetCard(gs.deck.getCardFromDeck(code));
        card->openCard();
        card->setPosition(at);
        return card;
    }

    // Where the view shows the card: its centre in the window, transforms included.
    QPointF ShownCentre(const Node* node) {
        QQuickItem* item = ItemOf(root.get(), node);
        EXPECT_NE(item, nullptr) << node->name().toStdString();
        return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)) : QPointF();
    }
    QRect ShownRect(const Node* node) {
        QQuickItem* item = ItemOf(root.get(), node);
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                          .toAlignedRect()
                    : QRect();
    }
};

TEST_F(CardViewTest, CardsAndCountersStandWhereTheirNodesSayAndShowTheirState) {
    // The community cards on the screen: a winning card, a dimmed one, one at rest, and two
    // not yet known (backs).
    const double rowX = 382, rowY = 236, step = 106;
    CardCell* glowing = Card(screen.get(), "k-12", {rowX, rowY});
    glowing->HighLightCard(true, false);
    CardCell* dimmed = Card(screen.get(), "l-1", {rowX + step, rowY});
    dimmed->HighLightCard(false, true);
    CardCell* plain = Card(screen.get(), "l-1", {rowX + 2 * step, rowY});
    Card(screen.get(), nullptr, {rowX + 3 * step, rowY});
    Card(screen.get(), nullptr, {rowX + 4 * step, rowY});

    // The local player's cards in the seat: enlarged, fanned, one lifted and highlighted.
    CardCell* hole0 = Card(seat, "f-1", {40, 40});
    hole0->setScale(1.2);
    hole0->setRotation(-8);
    CardCell* hole1 = Card(seat, "c-13", {130, 40});
    hole1->setScale(1.2);
    hole1->HighLightCard(true, false);
    hole1->UpCard();

    // A robot's cards, face down and small, by the top seat.
    for (int i = 0; i < 2; ++i) {
        auto* card = Instantiate<CardCell>(screen.get());
        card->CardReInit({600 + 26.0 * i, 60}, 0, false);
        card->setRotation(i ? 10 : -10);
    }

    // The pot counter, a seat's bet and a chip on its way between them.
    auto* pot = Instantiate<TotalBet>(screen.get());
    pot->Init();
    pot->UpdateAmount(1234567);
    pot->setPosition({556, 400});
    auto* bet = Instantiate<TotalBet>(seat);
    bet->Init();
    bet->UpdateAmount(2500);
    bet->setPosition({60, 0});
    TotalBet* chip = ChipFlights::Fly(screen.get(), 500, {420, 560}, pot->worldPosition(), 10);
    Pump(31);  // half a second of the ten: the chip is in flight

    const QImage shot = window->grabWindow();
    ASSERT_FALSE(shot.isNull());
    const QString path =
        QDir(QString::fromStdString(::testing::TempDir())).filePath("CardViewTest_table.png");
    EXPECT_TRUE(shot.save(path, "PNG")) << path.toStdString();

    // Every view stands at its node's world position, on the screen and in the seat, moving
    // or not, lifted, scaled and turned.
    for (const Node* node :
         std::initializer_list<const Node*>{glowing, dimmed, plain, hole0, hole1, pot, bet, chip}) {
        const QPointF shown = ShownCentre(node);
        const QPointF expected = node->worldCenter();
        EXPECT_NEAR(shown.x(), expected.x(), 0.5) << node->name().toStdString();
        EXPECT_NEAR(shown.y(), expected.y(), 0.5) << node->name().toStdString();
    }
    EXPECT_EQ(hole0->worldPosition(), QPointF(240, 510)) << "the seat's area counts";
    EXPECT_EQ(ShownRect(plain).size(), QSize(100, 140));
    QQuickItem* small = ItemOf(root.get(), screen->dynamicChildren()[5]);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->size(), QSizeF(80, 110)) << "others' cards take the small size";

    // The dimmed card is darker than the same card at rest.
    const QRect dimmedArea = ShownRect(dimmed).adjusted(8, 8, -8, -8);
    const QRect plainArea = ShownRect(plain).adjusted(8, 8, -8, -8);
    EXPECT_LT(MeanLightness(shot, dimmedArea), MeanLightness(shot, plainArea) * 0.7);
    // The glow lights the felt just above the card; a card at rest leaves it dark.
    auto aboveTopEdge = [&](const Node* card) {
        const QRect r = ShownRect(card);
        return MeanLightness(shot, QRect(r.left() + 20, r.top() - 7, r.width() - 40, 5));
    };
    EXPECT_GT(aboveTopEdge(glowing), aboveTopEdge(plain) + 0.1);
}

TEST_F(CardViewTest, KeptChipsAreBuiltAheadAndFlyInTheViewTheyHave) {
    ChipFlights::Prepare(seat, 2);
    Pump(1);
    const QList<Node*> kept = seat->dynamicChildren();
    ASSERT_EQ(kept.size(), 2);
    QQuickItem* view = ItemOf(root.get(), kept.front());
    ASSERT_NE(view, nullptr) << "built while hidden";
    EXPECT_FALSE(view->isVisible());

    for (int flight = 0; flight < 2; ++flight) {
        SCOPED_TRACE(flight);
        TotalBet* chip = ChipFlights::Fly(seat, 500 + flight, {250, 520}, {600, 300}, 0.2);
        EXPECT_EQ(chip, kept.front());
        Pump(3);
        EXPECT_EQ(ItemOf(root.get(), chip), view) << "the view it was built with";
        EXPECT_TRUE(view->isVisible());
        const QPointF shown = ShownCentre(chip);
        EXPECT_NEAR(shown.x(), chip->worldCenter().x(), 0.5);
        EXPECT_NEAR(shown.y(), chip->worldCenter().y(), 0.5);
        Pump(20);
        EXPECT_FALSE(view->isVisible()) << "hidden when it lands";
    }
    EXPECT_EQ(seat->dynamicChildren().size(), 2);
}

}  // namespace
