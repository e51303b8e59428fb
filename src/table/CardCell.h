#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointF>
#include <QSizeF>
#include <QStringList>
#include <vector>

#include "Card.h"
#include "Controller.h"

// One playing card on a table, back or face: a seat's hole card or a community card. It
// deals itself onto a seat, flips in two halves, highlights or dims, lifts and swells.
// Made as a dynamic child of the node whose area holds it (a seat's card container, a
// community card row, the screen); its view stands at its node's position from the top-left
// corner of that area, so moving the node moves the card anywhere within it.
//
//     CardCell* card = Instantiate<CardCell>(seat->tmpCardParent);
//     card->SetCard(GS::Inst().deck.getCardFromDeck("k-12"));
//     card->setWorldPosition(dealerPoint->worldPosition());
//     card->CardDistributeAnimate(slot, 0.4, isLocal);
class CardCell : public Controller {
    Q_OBJECT
    QML_NAMED_ELEMENT(CardController)  // "CardCell" is the template
    QML_UNCREATABLE("cards are made in C++")
    // The size of the card's view; empty: the template's own size (the local player's
    // cards and the community cards).
    Q_PROPERTY(QSizeF size READ size NOTIFY sizeChanged)

public:
    // Other players' cards, before their scale.
    static constexpr double kOtherWidth = 80, kOtherHeight = 110;
    // Scales: a hole card dealt to the local player, to others, placed at once for others,
    // and a card face up (community card, hole card).
    static constexpr double kLocalDealScale = 1.2, kOtherDealScale = 0.5;
    static constexpr double kOtherPlacedScale = 0.4;
    static constexpr double kTableOpenScale = 1, kHoleOpenScale = 1.2;
    static constexpr double kFlipHalfSeconds = 0.3;
    static constexpr double kPressSeconds = 0.15;
    // How far UpCard lifts the card above its row (canvas y grows downward).
    static constexpr double kLift = 20;
    // Shared sounds.
    static constexpr int kDealSound = 1, kTurnSound = 10;

    CardCell();

    // The card shown when the face is open; none for a card not known yet (a community card
    // not turned, another player's hole card before the showdown). The view keeps showing what
    // it showed (back or face) until openCard or closeCard.
    void SetCard(CardPtr card);
    // A code that arrives later for this card (the turn of a community card, a hand shown at
    // the showdown): taken only by a card that has no face yet, so a face once known stays.
    void LearnCard(CardPtr card);
    // Whether the card has a face to show: a card of the deck, not none or the empty card of a
    // code the deck lacks. A card without one is never turned face up.
    bool hasFace() const { return _card && !_card->card_name.empty(); }

    CardPtr _card;
    bool _isTable = false;  // a community card: it flips to kTableOpenScale
    Node* card_img;         // the picture: the card's face or the back
    Node* cardGlow;         // the highlight glow
    Node* shineObj;         // the shine over a face-up card

    // The face (with the shine) when the card has one; without one nothing changes.
    void openCard();
    // The back, without the shine.
    void closeCard();
    bool faceUp() const { return faceUp_; }

    void playDistributeSound();
    void playOpenSound();

    // The deal flight: moves to target (the parent's local space) and scales to 1.2 (local
    // player) or 0.5 (others) in t real seconds, ease-out exponential, whatever the game clock
    // does; the local player's card then flips face up. Others' cards take the small size.
    void CardDistributeAnimate(QPointF target, double t, bool local);
    // Placing at once (a table joined mid-hand): at target, others' cards at scale 0.4 and
    // the small size. t is not used.
    void CardReInit(QPointF target, double t, bool local);
    // Others' cards take kOtherWidth x kOtherHeight; the local player's keep the template's.
    void UpdateSize(bool local);

    // Turns face up on the game clock: the x scale to 0 in 0.3 s, then FlipHalf. A card
    // without a face does not move and makes no sound.
    void FlipCard();
    // A community card's flip (it ends at scale 1).
    void FlipTableCard();
    // The second half: the face, and a uniform scale to 1 (community card) or 1.2 (hole
    // card) in 0.3 s.
    void FlipHalf();

    // The glow shown exactly when glow; the picture dimmed when dimmed.
    void HighLightCard(bool glow, bool dimmed);
    bool dimmed() const { return card_img->kind() == kDimmedKind; }
    // A community card before its deal: nothing of it running, scale 1, upright, no card, the
    // back, no glow or dimming, hidden.
    void ResetHidden();
    // Straight, and lifted kLift above its row (the row's y in the parent); x kept.
    void UpCard(double rowY = 0);
    // A short swell: every axis to f in 0.15 s, ease-out exponential.
    void CardScaleRePos(double f);

    QSizeF size() const { return size_; }

    // The resource address of a card's face and of the back, as the picture element shows it.
    static QString FaceSource(const CARD& card);
    static QString BackSource();
    // The glow round a highlighted card and the sheen over a face (cardGlow's and shineObj's
    // sprites).
    static constexpr const char* kGlowSource = "qrc:/Art/card_glow.png";
    static constexpr const char* kShineSource = "qrc:/Art/card_shine.png";
    // The faces of the cards, the back, the glow and the sheen, each once and sorted: the
    // pictures a table keeps decoded while it is shown (so the same cards give the same list,
    // whatever their order), so that the first card view a table builds decodes none of them
    // inside its frame.
    static QStringList PictureSources(const std::vector<CardPtr>& cards);

    // What card_img's kind says when the picture is dimmed; the view picks the tint.
    static inline const QString kDimmedKind = QStringLiteral("dimmed");

signals:
    void sizeChanged();

private:
    QSizeF size_;
    bool faceUp_ = false;
};
