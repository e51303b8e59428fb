/*
 * Drives one card's picture, glow and motion. A flip runs as a chain: FlipCard squeezes the x
 * scale to 0, its completion calls FlipHalf, and that swaps the picture through openCard while the
 * card has no width, then grows it back. A deal to the local player enters the same chain when its
 * scale tween ends. A card must have a face from SetCard or LearnCard before a flip does anything,
 * and both completion callbacks first check that the card is not being destroyed.
 */
#include "CardCell.h"

#include "BeingDestroyed.h"
#include "CardArt.h"
#include "GS.h"
#include "Tween.h"

namespace {
void PlayShared(int id) {
    // With no GS instance the sound is skipped.
    if (GS* gs = GS::Instance()) gs->PlaySFX(id);
}
}  // namespace

CardCell::CardCell() : Controller("CardCell") {
    card_img = AddNode("card_img");
    cardGlow = AddNode("cardGlow");
    shineObj = AddNode("shineObj");
    cardGlow->setActive(false);
    shineObj->setActive(false);
    cardGlow->setSprite(QLatin1String(kGlowSource));
    shineObj->setSprite(QLatin1String(kShineSource));
    card_img->setSprite(BackSource());
}

QString CardCell::FaceSource(const CARD& card) {
    const QString source = QString::fromStdString(card.card_sprite.source);
    // A resource path such as ":/a.png" becomes "qrc:/a.png"; an empty address or one that has the
    // prefix already passes unchanged.
    if (source.isEmpty() || source.startsWith(QLatin1String("qrc:"))) return source;
    return source.startsWith(':') ? QStringLiteral("qrc") + source : source;
}

QString CardCell::BackSource() {
    return QStringLiteral("qrc") + QLatin1String(kCardBackSource);
}

QStringList CardCell::PictureSources(const std::vector<CardPtr>& cards) {
    QStringList sources{BackSource(), QLatin1String(kGlowSource), QLatin1String(kShineSource)};
    for (const CardPtr& card : cards)
        if (card) {
            const QString face = FaceSource(*card);
            if (!face.isEmpty()) sources.push_back(face);
        }
    sources.sort();
    sources.removeDuplicates();
    return sources;
}

void CardCell::SetCard(CardPtr card) {
    _card = std::move(card);
}

void CardCell::LearnCard(CardPtr card) {
    if (hasFace() || !card || card->card_name.empty()) return;
    SetCard(std::move(card));
}

void CardCell::openCard() {
    if (!hasFace()) return;
    card_img->setSprite(FaceSource(*_card));
    shineObj->setActive(true);
    faceUp_ = true;
}

void CardCell::closeCard() {
    card_img->setSprite(BackSource());
    shineObj->setActive(false);
    faceUp_ = false;
}

void CardCell::playDistributeSound() {
    PlayShared(kDealSound);
}

void CardCell::playOpenSound() {
    PlayShared(kTurnSound);
}

void CardCell::CardDistributeAnimate(QPointF target, double t, bool local) {
    Tweens::Move(this, target, t).SetEase(QEasingCurve::OutExpo).SetUpdate(true);
    TweenHandle scale = Tweens::Scale(this, local ? kLocalDealScale : kOtherDealScale, t)
                            .SetEase(QEasingCurve::OutExpo)
                            .SetUpdate(true);
    // The flip starts once the flight's scale has landed, so that the two never fight.
    if (local)
        scale.OnComplete([this] {
            if (!BeingDestroyed(this)) FlipCard();
        });
    UpdateSize(local);
}

void CardCell::CardReInit(QPointF target, double /*t*/, bool local) {
    setPosition(target);
    // A local card keeps its scale here; HUDPlayer::ReInstantiateCard sets it afterwards.
    if (!local) setScale(kOtherPlacedScale);
    UpdateSize(local);
}

void CardCell::UpdateSize(bool local) {
    if (local) return;
    const QSizeF small(kOtherWidth, kOtherHeight);
    // An unchanged size sends no signal, so the view is not told to lay out again for nothing.
    if (size_ == small) return;
    size_ = small;
    emit sizeChanged();
}

void CardCell::FlipCard() {
    if (!hasFace()) return;
    playOpenSound();
    Tweens::ScaleX(this, 0, kFlipHalfSeconds).SetEase(QEasingCurve::OutExpo).OnComplete([this] {
        if (!BeingDestroyed(this)) FlipHalf();
    });
}

void CardCell::FlipTableCard() {
    // The flag stays set, even through ResetHidden, so a later plain FlipCard on this card also
    // ends at the table scale.
    _isTable = true;
    FlipCard();
}

void CardCell::FlipHalf() {
    openCard();
    // The scale covers both axes because x stands at 0 here while y still has its old value.
    Tweens::Scale(this, _isTable ? kTableOpenScale : kHoleOpenScale, kFlipHalfSeconds)
        .SetEase(QEasingCurve::OutExpo);
}

void CardCell::HighLightCard(bool glow, bool dimmed) {
    cardGlow->setActive(glow);
    card_img->setKind(dimmed ? kDimmedKind : QString());
}

void CardCell::ResetHidden() {
    // Tweens end first, or one still running would overwrite the scale set next.
    Tweens::Kill(this);
    setScale(1);
    setRotation(0);
    SetCard(CardPtr());
    closeCard();
    HighLightCard(false, false);
    setActive(false);
}

void CardCell::UpCard(double rowY) {
    setRotation(0);
    setY(rowY - kLift);
}

void CardCell::CardScaleRePos(double f) {
    Tweens::Scale(this, f, kPressSeconds).SetEase(QEasingCurve::OutExpo);
}
