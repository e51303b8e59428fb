/*
 * Draws the lobby's pictures with QPainter and offers them as a list of named jobs. LobbyPictures
 * only pairs each name with a function that returns a QImage, so the painting happens when a job
 * is run. Object painters such as the gem, the card or the crown paint onto a given painter around
 * a centre, while the glyph functions just build a path that a badge fills later. Backgrounds,
 * tiles and help scenes make a whole image and call those painters on it. Everything is painted
 * from back to front, so the order of calls decides what covers what.
 */
#include "LobbyArt.h"

#include <QPainterPathStroker>
#include <QRandomGenerator>
#include <cmath>
#include <functional>

#include "Paint.h"

using namespace paint;

namespace {

// ---------------------------------------------------------------- objects

// A cut gem seen from the side: table, crown facets and pavilion down to the point.
void Gem(QPainter& p, QPointF c, double half, const QColor& base) {
    // Turns units of `half` into picture coordinates, with y growing downwards. With a half of
    // 100, at(0, 0.95) lies 95 below the centre, and the gem is 200 wide at its broadest line.
    auto at = [&](double x, double y) { return c + QPointF(x * half, y * half); };
    const QPointF tl = at(-0.48, -0.62), tr = at(0.48, -0.62);
    const QPointF gl = at(-1.0, -0.2), gr = at(1.0, -0.2), tip = at(0, 0.95);
    // These points lie on the same line as `gl` and `gr`, where the crown meets the pavilion. The
    // facets above and below use the very same points, so moving one moves both sides together.
    const QPointF cm = at(0, -0.2), ml = at(-0.5, -0.2), mr = at(0.5, -0.2);
    QPainterPath outline;
    outline.moveTo(tl);
    outline.lineTo(tr);
    outline.lineTo(gr);
    outline.lineTo(tip);
    outline.lineTo(gl);
    outline.closeSubpath();
    // The shadow takes the whole outline and goes first; the facets then cover all of it but the
    // rim that sticks out.
    SoftShadow(p, outline, half * 0.12, QColor(0, 0, 0, 150), QPointF(0, half * 0.08));
    // Fills one polygon in a shade of the base colour. `shade` is a percentage: from 100 up it
    // goes to lighter(), below 100 it is mirrored into darker(). So 165 gives lighter(165), while
    // 60 gives darker(140), because Qt's darker() also needs a factor above 100 to darken.
    auto facet = [&](std::initializer_list<QPointF> pts, int shade) {
        QPainterPath f;
        bool first = true;
        for (const QPointF& pt : pts) {
            if (first)
                f.moveTo(pt);
            else
                f.lineTo(pt);
            first = false;
        }
        f.closeSubpath();
        const QColor col = shade >= 100 ? base.lighter(shade) : base.darker(200 - shade);
        p.fillPath(f, col);
    };
    // Crown: the table and the four facets around it.
    facet({tl, tr, mr, ml}, 165);
    facet({gl, tl, ml}, 120);
    facet({tr, gr, mr}, 80);
    facet({ml, mr, cm}, 140);
    // Pavilion: four long facets to the point.
    facet({gl, ml, tip}, 105);
    facet({ml, cm, tip}, 150);
    facet({cm, mr, tip}, 95);
    facet({mr, gr, tip}, 60);
    p.save();
    // Without this, drawPath at the end of the block would fill the outline with the current brush
    // and hide the facets.
    p.setBrush(Qt::NoBrush);
    p.setPen(
        QPen(QColor(255, 255, 255, 120), half * 0.035, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(gl, gr);
    p.drawLine(ml, tip);
    p.drawLine(mr, tip);
    p.drawLine(tl, ml);
    p.drawLine(tr, mr);
    // The dark outline comes after the white facet edges, so it covers their ends at the rim.
    p.setPen(QPen(base.darker(220), half * 0.045, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(outline);
    p.restore();
    Sparkle(p, at(-0.28, -0.45), half * 0.42);
}

// A playing card with a big suit in the middle and an "A" in two corners.
void Card(QPainter& p, QPointF centre, double width, double angle, const QPainterPath& suit,
          const QColor& ink, const QString& rank = "A") {
    // All measures come from the width, so a card keeps its look at any size: 150 wide gives 210
    // high, with corners of 13.5.
    const double height = width * 1.4;
    p.save();
    // Moving first and turning second puts the origin in the card's middle, so the card turns
    // about its own centre. The rectangle below is laid out around (0, 0) for that reason.
    p.translate(centre);
    p.rotate(angle);
    const QRectF r(-width / 2, -height / 2, width, height);
    const QPainterPath body = RoundRect(r, width * 0.09);
    SoftShadow(p, body, width * 0.08, QColor(0, 0, 0, 150), QPointF(width * 0.02, width * 0.05));
    QLinearGradient face(r.topLeft(), r.bottomRight());
    face.setColorAt(0, Qt::white);
    face.setColorAt(1, QColor(0xf3, 0xec, 0xdc));
    p.fillPath(body, face);
    // The gold line is only a frame inset by 6% of the width; a brush would paint over the face
    // just filled.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tone::kGoldMid, width * 0.025));
    p.drawRoundedRect(r.adjusted(width * 0.06, width * 0.06, -width * 0.06, -width * 0.06),
                      width * 0.05, width * 0.05);
    p.setPen(Qt::NoPen);
    p.fillPath(Place(suit, QPointF(0, width * 0.04), width * 0.3), ink);
    // The second round turns the painter by 180 degrees about the card's centre, so the same top
    // left corner lands at the bottom right, upside down. The inner save and restore keep that
    // turn from reaching anything else.
    for (int corner = 0; corner < 2; ++corner) {
        p.save();
        if (corner) p.rotate(180);
        // For a width of 100 the card runs from (-50, -70), and the rank's box starts at (-40,
        // -59) and is 20 by 22. The small suit is then centred at (-30, -25), 12 below the box.
        const QRectF index(r.left() + width * 0.1, r.top() + width * 0.11, width * 0.2,
                           width * 0.22);
        p.fillPath(Lettering(rank, index, QFont::Bold), ink);
        p.fillPath(
            Place(suit, QPointF(index.center().x(), index.bottom() + width * 0.12), width * 0.075),
            ink);
        p.restore();
    }
    p.restore();
}

// A gold crown on five points with pearls and a jewelled band.
void Crown(QPainter& p, QPointF c, double half) {
    auto at = [&](double x, double y) { return c + QPointF(x * half, y * half); };
    QPainterPath crown;
    crown.moveTo(at(-0.82, 0.5));
    crown.lineTo(at(-0.98, -0.42));
    crown.lineTo(at(-0.5, -0.02));
    crown.lineTo(at(-0.28, -0.62));
    crown.lineTo(at(0, -0.12));
    crown.lineTo(at(0.28, -0.62));
    crown.lineTo(at(0.5, -0.02));
    crown.lineTo(at(0.98, -0.42));
    crown.lineTo(at(0.82, 0.5));
    crown.closeSubpath();
    const QPainterPath band = RoundRect(QRectF(at(-0.88, 0.42), at(0.88, 0.78)), half * 0.08);
    // This joined shape serves the shadow alone. One shadow for crown, band and pearls avoids the
    // darker patches that overlapping shadows would make.
    QPainterPath all = crown.united(band);
    // The order matters: the first four places get pearls in the loop further down, which stops
    // before the last one. That one belongs to the ruby, and it is listed here so that the ruby
    // casts a shadow too.
    const QPointF tops[] = {at(-0.98, -0.5), at(-0.28, -0.7), at(0.28, -0.7), at(0.98, -0.5),
                            at(0, -0.84)};
    for (const QPointF& t : tops) all.addEllipse(t, half * 0.1, half * 0.1);
    SoftShadow(p, all, half * 0.1, QColor(0, 0, 0, 150), QPointF(0, half * 0.07));
    FillGold(p, crown);
    // A soft inner shade at the bottom of the crown's body.
    QLinearGradient shade(at(0, -0.2), at(0, 0.5));
    // Both stops differ in opacity as well as colour, so the gold underneath stays untouched at
    // the top of the shade and turns brown towards the band.
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(90, 50, 0, 90));
    p.fillPath(crown, shade);
    p.fillPath(band, Gold(at(0, 0.42), at(0, 0.78)));
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tone::kGoldDark, half * 0.03, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(crown);
    p.drawPath(band);
    p.restore();
    for (int i = 0; i < 4; ++i) {
        const QPointF t = tops[i];
        // The gradient's centre sits up and to the left of the pearl's own, which makes the
        // highlight. The pearl's lower right edge is about 0.14 of `half` from it, beyond the
        // gradient's radius of 0.12, and so takes the darker end colour.
        QRadialGradient pearl(t - QPointF(half * 0.03, half * 0.03), half * 0.12);
        pearl.setColorAt(0, Qt::white);
        pearl.setColorAt(1, QColor(0xe6, 0xd6, 0xb8));
        p.setBrush(pearl);
        p.drawEllipse(t, half * 0.1, half * 0.1);
    }
    const QColor jewels[] = {tone::kEmerald, tone::kRuby, tone::kSapphire, tone::kRuby,
                             tone::kEmerald};
    for (int i = 0; i < 5; ++i) {
        // The jewels stand at -0.64, -0.32, 0, 0.32 and 0.64, halfway down the band, which runs
        // from 0.42 to 0.78. The middle one is larger, and the colours mirror each other around
        // it.
        const QPointF j = at(-0.64 + i * 0.32, 0.6);
        const double r = half * (i == 2 ? 0.13 : 0.09);
        p.fillPath(Circle(j, r), Lit(QRectF(j.x() - r, j.y() - r, 2 * r, 2 * r), jewels[i]));
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(j - QPointF(r * 0.35, r * 0.35), r * 0.3, r * 0.3);
    }
    // The big ruby over the middle point.
    const QPointF m = at(0, -0.84);
    p.fillPath(Circle(m, half * 0.13),
               Lit(QRectF(m.x() - half * 0.13, m.y() - half * 0.13, half * 0.26, half * 0.26),
                   tone::kRuby));
    Sparkle(p, at(-0.55, -0.25), half * 0.3, 200);
}

// A gold coin lying flat: its rim seen as an ellipse with a side band of `thickness`.
void Coin(QPainter& p, QPointF top, double rx, double ry, double thickness, bool face) {
    const QRectF upper(top.x() - rx, top.y() - ry, 2 * rx, 2 * ry);
    QPainterPath side;
    // The outline goes down the left edge, along the front half of the lower ellipse, up the right
    // edge and back along the front half of the upper one. Qt counts arc angles counter-clockwise,
    // so +180 from the left and -180 from the right both pass through the bottom. What stays
    // between them is the visible side band.
    side.moveTo(upper.left(), top.y());
    side.lineTo(upper.left(), top.y() + thickness);
    side.arcTo(upper.translated(0, thickness), 180, 180);
    side.lineTo(upper.right(), top.y());
    side.arcTo(upper, 0, -180);
    side.closeSubpath();
    // The shading runs only from left to right, which makes the band look round.
    QLinearGradient sideFill(upper.topLeft(), upper.topRight());
    sideFill.setColorAt(0, tone::kGoldDeep);
    sideFill.setColorAt(0.35, tone::kGold);
    sideFill.setColorAt(0.6, tone::kGoldMid);
    sideFill.setColorAt(1, tone::kGoldDark);
    p.fillPath(side, sideFill);
    // Milled edge.
    p.save();
    p.setPen(QPen(QColor(0x6a, 0x44, 0x08, 110), rx * 0.02));
    // Strokes at equal angles around the front half, 7.5 degrees apart. The cosine crowds them
    // towards the left and right, as on a real coin seen from the side. The first and last angle
    // are left out because they would fall on the coin's very edge. For i = 12 the stroke is at
    // the front, in the middle.
    for (int i = 1; i < 24; ++i) {
        const double a = kPi * i / 24;
        const double x = top.x() - rx * std::cos(a);
        const double y = top.y() + ry * std::sin(a);
        p.drawLine(QPointF(x, y + thickness * 0.15), QPointF(x, y + thickness * 0.85));
    }
    p.restore();
    const QPainterPath disc = [&] {
        QPainterPath d;
        d.addEllipse(upper);
        return d;
    }();
    // The upper face is painted after the side, so it covers the top ends of the band.
    p.fillPath(disc, Gold(upper.topLeft(), upper.bottomRight()));
    if (face) {
        QPainterPath inner;
        inner.addEllipse(upper.adjusted(rx * 0.16, ry * 0.16, -rx * 0.16, -ry * 0.16));
        // The same gold run in the opposite direction sets the inner disc off from the rim around
        // it.
        p.fillPath(inner, Gold(upper.bottomRight(), upper.topLeft()));
        // The spade is scaled by `rx` and `ry` apart, so it is flattened just as the coin is and
        // seems to lie on it. The dark copy, shifted slightly, is painted first and shows as its
        // edge.
        const QPainterPath spade = Place(Spade(), top, rx * 0.38, ry * 0.38);
        p.fillPath(spade.translated(rx * 0.02, ry * 0.05), QColor(0x6a, 0x44, 0x08, 140));
        p.fillPath(spade, Gold(upper.topLeft(), upper.bottomLeft()));
    }
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x5e, 0x3c, 0x0a, 160), rx * 0.025));
    p.drawEllipse(upper);
    p.restore();
}

// Builds two stacks from Coin, each from the bottom up, so that a coin covers the face of the one
// beneath it. With a half of 100 the tall stack has a step of 17, and its coins' centres climb
// from 62 below the middle to 23 above it. Only the last coin of each stack gets the spade, since
// the other faces are hidden.
void CoinStack(QPainter& p, QPointF c, double half) {
    const double rx = half * 0.62, ry = half * 0.26, t = half * 0.17;
    QPainterPath shadow;
    shadow.addEllipse(c + QPointF(-half * 0.1, half * 0.78), half * 0.95, half * 0.22);
    SoftShadow(p, shadow, half * 0.1, QColor(0, 0, 0, 150));
    // A short stack at the back right, a tall one in front left.
    for (int i = 0; i < 3; ++i)
        Coin(p, c + QPointF(half * 0.36, half * 0.52 - i * t), rx * 0.85, ry * 0.85, t * 0.85,
             i == 2);
    for (int i = 0; i < 6; ++i)
        Coin(p, c + QPointF(-half * 0.3, half * 0.62 - i * t), rx, ry, t, i == 5);
    Sparkle(p, c + QPointF(-half * 0.55, -half * 0.5), half * 0.3, 210);
}

// A padlock: shackle above a gold body with a dark keyhole.
QPainterPath LockBody(QPointF c, double half) {
    // The body reaches from 0.15 above the centre to 0.95 below it. LockShackle relies on that
    // upper edge, because its legs end behind it.
    return RoundRect(QRectF(c.x() - half * 0.78, c.y() - half * 0.15, half * 1.56, half * 1.1),
                     half * 0.2);
}
// Builds the bow as a centre line and widens it into a shape that can be filled. The arc's box is
// centred at -0.45, where the left leg stops, and -180 takes it clockwise over the top to the
// right leg. The legs end at the centre's height, inside the body, so their flat ends stay hidden
// as long as the body is painted after the shackle.
QPainterPath LockShackle(QPointF c, double half) {
    QPainterPath arc;
    arc.moveTo(c + QPointF(-half * 0.46, 0));
    arc.lineTo(c + QPointF(-half * 0.46, -half * 0.45));
    arc.arcTo(QRectF(c.x() - half * 0.46, c.y() - half * 0.95, half * 0.92, half * 1.0), 180, -180);
    arc.lineTo(c + QPointF(half * 0.46, 0));
    return Stroke(arc, half * 0.2, Qt::FlatCap);
}
// The stem begins at 0.28, inside the round hole that ends at 0.37, so the union is a single shape
// without a gap.
QPainterPath Keyhole(QPointF c, double half) {
    QPainterPath k;
    k.setFillRule(Qt::WindingFill);
    k.addEllipse(c + QPointF(0, half * 0.22), half * 0.15, half * 0.15);
    QPainterPath stem;
    stem.moveTo(c + QPointF(-half * 0.08, half * 0.28));
    stem.lineTo(c + QPointF(half * 0.08, half * 0.28));
    stem.lineTo(c + QPointF(half * 0.12, half * 0.66));
    stem.lineTo(c + QPointF(-half * 0.12, half * 0.66));
    stem.closeSubpath();
    return k.united(stem);
}

// Paints the shadow of both parts together, then the shackle, then the body over the shackle's
// ends. The keyhole comes last, after the gloss, so that it stays dark.
void Padlock(QPainter& p, QPointF c, double half) {
    const QPainterPath shackle = LockShackle(c, half), body = LockBody(c, half);
    SoftShadow(p, shackle.united(body), half * 0.1, QColor(0, 0, 0, 150), QPointF(0, half * 0.06));
    // The box comes from the stroked shape and so includes its full thickness. The steel shading
    // therefore runs exactly from the outer side of one leg to the outer side of the other.
    const QRectF sb = shackle.boundingRect();
    QLinearGradient steel(sb.topLeft(), sb.topRight());
    steel.setColorAt(0, QColor(0x8a, 0x8f, 0x99));
    steel.setColorAt(0.3, QColor(0xf2, 0xf4, 0xf7));
    steel.setColorAt(0.7, QColor(0xa9, 0xae, 0xb8));
    steel.setColorAt(1, QColor(0x6a, 0x6f, 0x78));
    p.fillPath(shackle, steel);
    FillGold(p, body);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tone::kGoldDark, half * 0.04));
    p.drawPath(body);
    p.restore();
    Gloss(p, body, 0.4);
    p.fillPath(Keyhole(c, half), tone::kInk);
}

// ---------------------------------------------------------------- glyphs for the badges

QPainterPath BagGlyph(QPointF c, double h) {
    // As in the other glyphs, `c` is the middle and `h` the unit of length. The result is one path
    // with real holes, so whatever fills it lets the ground show through them.
    QPainterPath bag;
    bag.moveTo(c + QPointF(-h * 0.72, -h * 0.3));
    bag.lineTo(c + QPointF(h * 0.72, -h * 0.3));
    bag.lineTo(c + QPointF(h * 0.84, h * 0.78));
    bag.quadTo(c + QPointF(h * 0.86, h * 0.9), c + QPointF(h * 0.72, h * 0.9));
    bag.lineTo(c + QPointF(-h * 0.72, h * 0.9));
    bag.quadTo(c + QPointF(-h * 0.86, h * 0.9), c + QPointF(-h * 0.84, h * 0.78));
    bag.closeSubpath();
    QPainterPath handle;
    handle.moveTo(c + QPointF(-h * 0.36, -h * 0.05));
    handle.lineTo(c + QPointF(-h * 0.36, -h * 0.45));
    // The arc's box is centred at -0.45, the height where the straight leg ends. The legs begin at
    // -0.05, below the bag's upper edge at -0.3, and so melt into the bag.
    handle.arcTo(QRectF(c.x() - h * 0.36, c.y() - h * 0.85, h * 0.72, h * 0.8), 180, -180);
    handle.lineTo(c + QPointF(h * 0.36, -h * 0.05));
    QPainterPath out = bag.united(Stroke(handle, h * 0.14));
    // Cut a spade into the bag.
    return out.subtracted(Place(Spade(), c + QPointF(0, h * 0.32), h * 0.3));
}

// Joins box, lid and bow into one shape and then cuts gaps to draw the lines. The two upright cuts
// run from 0.12 to 0.2 on either side of the middle and leave a ribbon 0.24 wide. The level cut,
// from -0.09 to -0.04, trims the lid's lower edge at -0.08 and the box's upper edge at -0.05 into
// one straight gap.
QPainterPath GiftGlyph(QPointF c, double h) {
    QPainterPath box =
        RoundRect(QRectF(c.x() - h * 0.72, c.y() - h * 0.05, h * 1.44, h * 0.95), h * 0.08);
    box = box.united(
        RoundRect(QRectF(c.x() - h * 0.86, c.y() - h * 0.38, h * 1.72, h * 0.3), h * 0.08));
    QPainterPath bow;
    bow.moveTo(c + QPointF(0, -h * 0.42));
    bow.cubicTo(c + QPointF(-h * 0.2, -h * 0.95), c + QPointF(-h * 0.75, -h * 0.85),
                c + QPointF(-h * 0.5, -h * 0.45));
    bow.closeSubpath();
    bow.moveTo(c + QPointF(0, -h * 0.42));
    bow.cubicTo(c + QPointF(h * 0.2, -h * 0.95), c + QPointF(h * 0.75, -h * 0.85),
                c + QPointF(h * 0.5, -h * 0.45));
    bow.closeSubpath();
    QPainterPath all = box.united(Stroke(bow, h * 0.12)).united(bow);
    // The ribbon is a gap down the middle and across the lid's edge.
    all =
        all.subtracted(RoundRect(QRectF(c.x() - h * 0.2, c.y() - h * 0.33, h * 0.08, h * 1.2), 1));
    all =
        all.subtracted(RoundRect(QRectF(c.x() + h * 0.12, c.y() - h * 0.33, h * 0.08, h * 1.2), 1));
    all =
        all.subtracted(RoundRect(QRectF(c.x() - h * 0.9, c.y() - h * 0.09, h * 1.8, h * 0.05), 0));
    QPainterPath out;
    out.addPath(all);
    return out;
}

QPainterPath InfoGlyph(QPointF c, double h) {
    // The dot ends at -0.44 and the letter starts at -0.22, which leaves a clear gap. The rest is
    // a single outline around serif, stem and foot, so no seams appear inside the letter.
    QPainterPath i = Circle(c + QPointF(0, -h * 0.62), h * 0.18);
    QPainterPath stem;
    stem.moveTo(c + QPointF(-h * 0.2, -h * 0.22));
    stem.lineTo(c + QPointF(h * 0.08, -h * 0.22));
    stem.lineTo(c + QPointF(h * 0.08, h * 0.66));
    stem.lineTo(c + QPointF(h * 0.24, h * 0.66));
    stem.lineTo(c + QPointF(h * 0.24, h * 0.86));
    stem.lineTo(c + QPointF(-h * 0.28, h * 0.86));
    stem.lineTo(c + QPointF(-h * 0.28, h * 0.66));
    stem.lineTo(c + QPointF(-h * 0.12, h * 0.66));
    stem.lineTo(c + QPointF(-h * 0.12, -h * 0.04));
    stem.lineTo(c + QPointF(-h * 0.2, -h * 0.04));
    stem.closeSubpath();
    return i.united(stem);
}

QPainterPath GearGlyph(QPointF c, double h) {
    QPainterPath gear;
    const int teeth = 8;
    // Four points make one tooth: two on the outer radius, then two on the inner. The 32 points
    // are 11.25 degrees apart, and the shift by half a step puts the first two at about -5.6 and
    // +5.6 degrees, so a tooth points straight to the right.
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = (i - 0.5) * 2 * kPi / (teeth * 4);
        const double r = (i % 4 == 0 || i % 4 == 1) ? h * 0.95 : h * 0.72;
        const QPointF pt = c + QPointF(r * std::cos(a), r * std::sin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    return gear.simplified().subtracted(Circle(c, h * 0.32));
}

QPainterPath ShareGlyph(QPointF c, double h) {
    const QPointF a = c + QPointF(h * 0.5, -h * 0.55), b = c + QPointF(-h * 0.5, 0),
                  d = c + QPointF(h * 0.5, h * 0.55);
    QPainterPath lines;
    lines.moveTo(a);
    lines.lineTo(b);
    lines.lineTo(d);
    QPainterPath out = Stroke(lines, h * 0.14);
    // The circles are wider than the line, so they cover its ends and its bend and become the
    // three knots.
    for (const QPointF& pt : {a, b, d}) out = out.united(Circle(pt, h * 0.27));
    return out;
}

QPainterPath BuddiesGlyph(QPointF c, double h) {
    const QPainterPath back = Place(Person(), c + QPointF(h * 0.38, -h * 0.12), h * 0.6);
    const QPainterPath front = Place(Person(), c + QPointF(-h * 0.22, h * 0.12), h * 0.76);
    // A gap between the two figures keeps them apart.
    QPainterPathStroker s;
    // A stroke lies half on each side of its outline, so this width clears 0.08 of `h` around the
    // front figure.
    s.setWidth(h * 0.16);
    // The front figure itself is removed from the back one along with the margin; otherwise the
    // back one would fill in parts of the gap's shape. The front is then added whole.
    return back.subtracted(s.createStroke(front).united(front)).united(front);
}

QPainterPath BankGlyph(QPointF c, double h) {
    QPainterPath roof;
    roof.moveTo(c + QPointF(0, -h * 0.95));
    roof.lineTo(c + QPointF(h * 0.95, -h * 0.45));
    roof.lineTo(c + QPointF(-h * 0.95, -h * 0.45));
    roof.closeSubpath();
    QPainterPath all = roof;
    all = all.united(RoundRect(QRectF(c.x() - h * 0.85, c.y() - h * 0.4, h * 1.7, h * 0.14), 2));
    for (int i = 0; i < 4; ++i) {
        // The four columns stand at -0.62, -0.21, 0.2 and 0.61 of `h`, nearly even about the
        // middle. They run from -0.22 to 0.58, which leaves narrow gaps to the beam above and the
        // step below.
        const double x = c.x() - h * 0.62 + i * h * 0.41;
        all = all.united(RoundRect(QRectF(x - h * 0.1, c.y() - h * 0.22, h * 0.2, h * 0.8), 2));
    }
    all = all.united(RoundRect(QRectF(c.x() - h * 0.92, c.y() + h * 0.62, h * 1.84, h * 0.2), 3));
    return all.subtracted(Place(Diamond(), c + QPointF(0, -h * 0.62), h * 0.11));
}

QPainterPath WheelGlyph(QPointF c, double h) {
    QPainterPath ring = Circle(c, h * 0.92).subtracted(Circle(c, h * 0.74));
    QPainterPath spokes;
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        spokes.moveTo(c);
        // Each spoke runs from the middle to 0.8, inside the ring between 0.74 and 0.92, so the
        // union joins them. The moveTo before it keeps the spokes as separate lines.
        spokes.lineTo(c + QPointF(h * 0.8 * std::cos(a), h * 0.8 * std::sin(a)));
    }
    QPainterPath all = ring.united(Stroke(spokes, h * 0.1)).united(Circle(c, h * 0.22));
    // The pointer at the top.
    QPainterPath pointer;
    pointer.moveTo(c + QPointF(-h * 0.2, -h * 1.0));
    pointer.lineTo(c + QPointF(h * 0.2, -h * 1.0));
    pointer.lineTo(c + QPointF(0, -h * 0.62));
    pointer.closeSubpath();
    // The hub's hole is cut before the pointer is added. The pointer's tip reaches in to 0.62,
    // past the ring's inner edge at 0.74, so it can be told apart from the rim.
    return all.subtracted(Circle(c, h * 0.09)).united(pointer);
}

QPainterPath ProfileGlyph(QPointF c, double h) {
    QPainterPath card =
        RoundRect(QRectF(c.x() - h * 0.95, c.y() - h * 0.68, h * 1.9, h * 1.36), h * 0.18);
    // The figure and the three text lines are collected in one path and cut out of the card in one
    // go. The lines are a quarter of `h` apart, and the last is shorter, like the end of a
    // paragraph.
    QPainterPath holes = Place(Person(), c + QPointF(-h * 0.42, h * 0.02), h * 0.36);
    for (int i = 0; i < 3; ++i)
        holes.addRoundedRect(QRectF(c.x() + h * 0.08, c.y() - h * 0.3 + i * h * 0.25,
                                    h * (i == 2 ? 0.45 : 0.65), h * 0.12),
                             h * 0.06, h * 0.06);
    return card.subtracted(holes);
}

QPainterPath EnvelopeGlyph(QPointF c, double h) {
    const QRectF r(c.x() - h * 0.92, c.y() - h * 0.62, h * 1.84, h * 1.24);
    QPainterPath body = RoundRect(r, h * 0.14);
    QPainterPath flap;
    // The folds are cut out as lines. They start a little inside the envelope's corners, so its
    // outline stays whole.
    flap.moveTo(r.left() + h * 0.12, r.top() + h * 0.1);
    flap.lineTo(c + QPointF(0, h * 0.12));
    flap.lineTo(r.right() - h * 0.12, r.top() + h * 0.1);
    QPainterPath lower;
    lower.moveTo(r.left() + h * 0.12, r.bottom() - h * 0.1);
    // The two lower folds end on the flap's cut, which passes close to this point, so the lines
    // meet. The second moveTo starts the right fold without a line between the two.
    lower.lineTo(c + QPointF(-h * 0.28, -h * 0.08));
    lower.moveTo(r.right() - h * 0.12, r.bottom() - h * 0.1);
    lower.lineTo(c + QPointF(h * 0.28, -h * 0.08));
    return body.subtracted(Stroke(flap, h * 0.11)).subtracted(Stroke(lower, h * 0.07));
}

QPainterPath CheckGlyph(QPointF c, double h) {
    QPainterPath tick;
    tick.moveTo(c + QPointF(-h * 0.55, h * 0.02));
    tick.lineTo(c + QPointF(-h * 0.15, h * 0.42));
    tick.lineTo(c + QPointF(h * 0.6, -h * 0.42));
    return Stroke(tick, h * 0.26);
}

// A camera: the body with its hump, the lens ring and the flash.
QPainterPath CameraGlyph(QPointF c, double h) {
    QPainterPath body =
        RoundRect(QRectF(c.x() - h * 0.9, c.y() - h * 0.42, h * 1.8, h * 1.12), h * 0.18);
    QPainterPath hump;
    // The hump starts at -0.38, slightly below the body's upper edge at -0.42, so the two overlap
    // and join.
    hump.moveTo(c + QPointF(-h * 0.42, -h * 0.38));
    hump.lineTo(c + QPointF(-h * 0.28, -h * 0.66));
    hump.lineTo(c + QPointF(h * 0.28, -h * 0.66));
    hump.lineTo(c + QPointF(h * 0.42, -h * 0.38));
    hump.closeSubpath();
    const QPointF lens = c + QPointF(0, h * 0.14);
    // Cutting a circle of 0.4 and putting back one of 0.26 leaves the lens as a disc with an open
    // ring around it. The order matters: the disc would vanish if it were added first.
    QPainterPath all = body.united(hump).subtracted(Circle(lens, h * 0.4));
    all = all.united(Circle(lens, h * 0.26));
    return all.subtracted(Circle(c + QPointF(h * 0.62, -h * 0.22), h * 0.08));
}

// A picture: a frame with mountains and a sun.
QPainterPath GalleryGlyph(QPointF c, double h) {
    const QRectF r(c.x() - h * 0.88, c.y() - h * 0.66, h * 1.76, h * 1.32);
    QPainterPath frame = RoundRect(r, h * 0.14);
    QPainterPath inner = RoundRect(r.adjusted(h * 0.13, h * 0.13, -h * 0.13, -h * 0.13), h * 0.05);
    QPainterPath hills;
    hills.moveTo(r.left() + h * 0.13, r.bottom() - h * 0.13);
    hills.lineTo(c + QPointF(-h * 0.3, -h * 0.12));
    hills.lineTo(c + QPointF(h * 0.05, h * 0.26));
    hills.lineTo(c + QPointF(h * 0.3, h * 0.02));
    hills.lineTo(r.right() - h * 0.13, r.bottom() - h * 0.2);
    hills.lineTo(r.right() - h * 0.13, r.bottom() - h * 0.13);
    hills.closeSubpath();
    // The hills are clipped to the window so that they keep to its rounded corners. The frame has
    // to be hollowed before hills and sun are added, or they would not stand out from it.
    return frame.subtracted(inner)
        .united(hills.intersected(inner))
        .united(Circle(c + QPointF(h * 0.36, -h * 0.3), h * 0.14));
}

// A chevron pointing left (or right).
QPainterPath ChevronGlyph(QPointF c, double h, bool right) {
    // Mirrors the x values: with 1 the tip lies at -0.32 and points left, with -1 at +0.32 and
    // points right.
    const double s = right ? -1 : 1;
    QPainterPath v;
    v.moveTo(c + QPointF(s * h * 0.22, -h * 0.55));
    v.lineTo(c + QPointF(-s * h * 0.32, 0));
    v.lineTo(c + QPointF(s * h * 0.22, h * 0.55));
    return Stroke(v, h * 0.26);
}

// Two cards fanned.
QPainterPath HandsGlyph(QPointF c, double h) {
    // Both transforms move first and turn second, so the card built around the origin turns about
    // its own middle and is then put to the left or right of `c`.
    QTransform left, right;
    left.translate(c.x() - h * 0.2, c.y());
    left.rotate(-14);
    right.translate(c.x() + h * 0.2, c.y());
    right.rotate(12);
    const QPainterPath card = RoundRect(QRectF(-h * 0.42, -h * 0.6, h * 0.84, h * 1.2), h * 0.12);
    const QPainterPath back = left.map(card);
    const QPainterPath front = right.map(card);
    const QPainterPath pip = Place(Spade(), c + QPointF(h * 0.22, 0), h * 0.26);
    return back.subtracted(Stroke(front, h * 0.12)).united(front.subtracted(pip));
}

// A trophy cup on its stand.
QPainterPath TrophyGlyph(QPointF c, double h) {
    QPainterPath cup;
    cup.moveTo(c + QPointF(-h * 0.5, -h * 0.62));
    cup.lineTo(c + QPointF(h * 0.5, -h * 0.62));
    cup.cubicTo(c + QPointF(h * 0.5, h * 0.02), c + QPointF(h * 0.2, h * 0.12),
                c + QPointF(0, h * 0.12));
    cup.cubicTo(c + QPointF(-h * 0.2, h * 0.12), c + QPointF(-h * 0.5, h * 0.02),
                c + QPointF(-h * 0.5, -h * 0.62));
    QPainterPath handles;
    handles.addEllipse(c + QPointF(-h * 0.52, -h * 0.36), h * 0.2, h * 0.2);
    handles.addEllipse(c + QPointF(h * 0.52, -h * 0.36), h * 0.2, h * 0.2);
    // The two circles become rings, and their inner halves disappear in the cup when joined to it.
    // Only the outer halves are left as handles.
    QPainterPath rim = Stroke(handles, h * 0.1);
    QPainterPath stem =
        RoundRect(QRectF(c.x() - h * 0.08, c.y() + h * 0.08, h * 0.16, h * 0.34), 1);
    QPainterPath foot =
        RoundRect(QRectF(c.x() - h * 0.36, c.y() + h * 0.4, h * 0.72, h * 0.2), h * 0.06);
    return cup.united(rim).united(stem).united(foot);
}

// ---------------------------------------------------------------- backgrounds

// Faint suit symbols on a lattice, alternating, each turned a little.

QImage Background(const QColor& centre, const QColor& edge, int latticeAlpha, bool rays) {
    // The layers follow from the ground up: felt, rays if wanted, suits, light, and the vignette
    // last so that it darkens all of them at the edges.
    QImage image(1280, 720, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    Smooth(p);
    const QRectF area(0, 0, 1280, 720);
    // The farthest corners are about 766 from the gradient's centre, a little less than its radius
    // of 820, so the corners come close to `edge` without quite reaching it.
    QRadialGradient felt(QPointF(640, 300), 820);
    felt.setColorAt(0, centre);
    felt.setColorAt(1, edge);
    p.fillRect(area, felt);
    if (rays) Rays(p, QPointF(640, 300), 900, 28, 17);
    SuitLattice(p, area, 96, QColor(255, 255, 255, latticeAlpha));
    Spotlight(p, QPointF(640, 250), 620, 330, QColor(255, 244, 210, 40));
    Vignette(p, area, 170);
    return image;
}

QImage SplashBackground() {
    QImage image = Background(QColor(0x1a, 0x55, 0x38), tone::kWindow, 7, true);
    QPainter p(&image);
    Smooth(p);
    // The constant seed scatters the same sparkles on every run. They all draw on one sequence, so
    // one more or one fewer call to the generator moves every sparkle that follows.
    QRandomGenerator rng(7);
    for (int i = 0; i < 20; ++i) {
        const QPointF at(rng.bounded(1280.0), rng.bounded(720.0));
        // The size falls between 6 and 18, and the last argument between 60 and 169, because the
        // upper bound is not included.
        Sparkle(p, at, 6 + rng.bounded(12.0), 60 + rng.bounded(110));
    }
    return image;
}

QImage LoginBackground() {
    QImage image = Background(QColor(0x1d, 0x5c, 0x3a), QColor(0x04, 0x16, 0x0e), 9, false);
    QPainter p(&image);
    Smooth(p);
    // A table rail sweeping across the bottom: the felt of a poker table seen from its edge.
    QPainterPath table;
    // The ellipse is centred far below the picture, and its top is at 590. Only the upper 130
    // pixels show, and at the lower edge the table is about 1240 wide.
    table.addEllipse(QPointF(640, 1060), 900, 470);
    SoftShadow(p, table, 30, QColor(0, 0, 0, 160), QPointF(0, -6));
    QPainterPath rail = table.subtracted([] {
        QPainterPath inner;
        inner.addEllipse(QPointF(640, 1070), 860, 440);
        return inner;
    }());
    // The padded leather rail: concentric bands, lit along its crown.
    p.fillPath(table, QColor(0x2a, 0x12, 0x06));
    p.save();
    p.setBrush(Qt::NoBrush);
    constexpr int kBands = 24;
    for (int i = 0; i < kBands; ++i) {
        // Uses the middle of each band, so t runs from about 0.02 to 0.98 and the sine makes the
        // bands brightest halfway across the rail.
        const double t = (i + 0.5) / kBands;
        const double light = std::sin(t * kPi);
        const QColor leather =
            QColor::fromRgbF(0.16 + 0.28 * light * light, 0.07 + 0.12 * light, 0.03 + 0.04 * light);
        p.setPen(QPen(leather, 2.6));
        // The ellipses move step by step from the rail's outer edge to its inner one. At the top
        // they cover 38 pixels in 24 steps, about 1.6 each, and the pen of 2.6 is wide enough to
        // leave no gaps. Fewer bands would need a wider pen.
        p.drawEllipse(QPointF(640, 1060 + 10 * t), 898 - 38 * t, 468 - 28 * t);
    }
    p.restore();
    QPainterPath inner;
    inner.addEllipse(QPointF(640, 1070), 860, 440);
    QRadialGradient cloth(QPointF(640, 720), 700);
    cloth.setColorAt(0, QColor(0x1f, 0x7a, 0x4c));
    cloth.setColorAt(1, QColor(0x0c, 0x40, 0x28));
    // The cloth is filled after the bands and covers the inner half of the last ones, which gives
    // the rail a sharp inner edge for the gold line.
    p.fillPath(inner, cloth);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tone::kGoldMid, 3));
    p.drawEllipse(QPointF(640, 1070), 860, 440);
    p.setPen(QPen(QColor(0xf3, 0xd2, 0x7a, 90), 2));
    p.drawEllipse(QPointF(640, 1075), 820, 415);
    p.restore();
    Vignette(p, QRectF(0, 0, 1280, 720), 120);
    return image;
}

// Builds its own layers and does not use Background, because this felt has a third colour stop and
// the bars need a darkening that runs from top to bottom.
QImage DashboardBackground() {
    QImage image(1280, 720, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    Smooth(p);
    const QRectF area(0, 0, 1280, 720);
    QRadialGradient felt(QPointF(640, 330), 800);
    felt.setColorAt(0, QColor(0x14, 0x66, 0x5c));
    felt.setColorAt(0.55, tone::kTeal.darker(130));
    felt.setColorAt(1, tone::kTealDark);
    p.fillRect(area, felt);
    SuitLattice(p, area, 88, QColor(255, 255, 255, 8));
    Rays(p, QPointF(640, 360), 760, 36, 12);
    Spotlight(p, QPointF(640, 330), 560, 260, QColor(190, 255, 235, 36));
    // Darker towards the top and the bottom edge, where the screen puts its bars.
    QLinearGradient edges(QPointF(0, 0), QPointF(0, 720));
    edges.setColorAt(0, QColor(0, 0, 0, 120));
    // The shade fades out by 144 pixels from the top and starts again at about 562, which leaves
    // the middle of the picture as it is.
    edges.setColorAt(0.2, QColor(0, 0, 0, 0));
    edges.setColorAt(0.78, QColor(0, 0, 0, 0));
    edges.setColorAt(1, QColor(0, 0, 0, 140));
    p.fillRect(area, edges);
    Vignette(p, area, 140);
    return image;
}

// ---------------------------------------------------------------- the splash picture

QImage SplashLogo() {
    QImage image = Canvas(1000, 600);
    QPainter p(&image);
    Smooth(p);
    Spotlight(p, QPointF(500, 300), 480, 280, QColor(255, 226, 150, 70));
    // Three cards fanned behind a chip.
    const QPointF pivot(500, 330);
    // The array's order is the order of painting, so each card lies over the one to its left.
    const struct {
        double angle;
        QPainterPath suit;
        QColor ink;
        QString rank;
    } cards[] = {{-22, Spade(), tone::kInk, "A"},
                 {0, Heart(), QColor(0xc8, 0x10, 0x2e), "K"},
                 {22, Diamond(), QColor(0xc8, 0x10, 0x2e), "Q"}};
    for (const auto& card : cards) {
        p.save();
        // The painter is turned about the pivot and the card is set 150 above it, so the card
        // itself needs no angle. At 22 degrees its middle comes to about (556, 191). The save and
        // restore around each card stop the turns from adding up.
        p.translate(pivot);
        p.rotate(card.angle);
        Card(p, QPointF(0, -150), 150, 0, card.suit, card.ink, card.rank);
        p.restore();
    }
    Chip(p, QPointF(500, 262), 82, tone::kRuby);

    // "QUILLORA" in raised gold: a dark extrusion, the gold face, a lit top half.
    const QPainterPath title = Lettering("QUILLORA", QRectF(60, 318, 880, 150), QFont::Black, 6);
    SoftShadow(p, title, 14, QColor(0, 0, 0, 200), QPointF(0, 10));
    // Paints the raised side from the deepest copy upwards, so that each nearer one covers most of
    // the last. Offsets 9 to 7 get the dark gold and 6 to 1 the deeper shade, and the face then
    // goes on top without an offset.
    for (int d = 9; d > 0; --d)
        p.fillPath(title.translated(0, d), d > 6 ? tone::kGoldDark : tone::kGoldDeep.darker(130));
    p.fillPath(title, Gold(QPointF(0, 318), QPointF(0, 468)));
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xff, 0xf6, 0xd0, 170), 2));
    p.drawPath(title);
    p.restore();
    Gloss(p, title, 0.35);

    // "POKER" on a ruby ribbon with folded ends.
    const QRectF band(310, 486, 380, 84);
    // The ribbon's ends hang behind the band, lower and outward, each with a notch and a
    // dark fold where it turns under.
    for (int side = -1; side <= 1; side += 2) {
        const double edge = side < 0 ? band.left() : band.right();
        // `side` mirrors the numbers. On the left the edge is 310, so the tail runs from 318, 8
        // pixels behind the band, out to 226, with its notch at 250. Both tails must be painted
        // before the band, which hides their inner ends.
        const double inner = edge - side * 8, outer = edge + side * 84, drop = 24;
        QPainterPath tail;
        tail.moveTo(inner, band.top() + drop);
        tail.lineTo(outer, band.top() + drop);
        tail.lineTo(outer - side * 24, band.center().y() + drop);
        tail.lineTo(outer, band.bottom() + drop);
        tail.lineTo(inner, band.bottom() + drop);
        tail.closeSubpath();
        SoftShadow(p, tail, 8, QColor(0, 0, 0, 160), QPointF(0, 6));
        QLinearGradient tailFill(QPointF(0, band.top() + drop), QPointF(0, band.bottom() + drop));
        tailFill.setColorAt(0, tone::kRuby.darker(115));
        tailFill.setColorAt(1, tone::kRuby.darker(175));
        p.fillPath(tail, tailFill);
        QPainterPath fold;
        // The dark triangle fills the space between the band's lower edge and the tail's, 24
        // pixels further down, and so links the two.
        fold.moveTo(inner, band.bottom() - 2);
        fold.lineTo(edge + side * 26, band.bottom() + drop);
        fold.lineTo(inner, band.bottom() + drop);
        fold.closeSubpath();
        p.fillPath(fold, tone::kRuby.darker(260));
    }
    const QPainterPath ribbon = RoundRect(band, 10);
    SoftShadow(p, ribbon, 10, QColor(0, 0, 0, 180), QPointF(0, 6));
    QLinearGradient ruby(band.topLeft(), band.bottomLeft());
    ruby.setColorAt(0, tone::kRuby.lighter(140));
    ruby.setColorAt(0.5, tone::kRuby);
    ruby.setColorAt(1, tone::kRuby.darker(150));
    p.fillPath(ribbon, ruby);
    p.save();
    p.setBrush(Qt::NoBrush);
    // The pen takes a gradient as its brush, so the line itself is shaded like metal.
    p.setPen(QPen(Gold(band.topLeft(), band.bottomLeft()), 5));
    p.drawPath(RoundRect(band.adjusted(6, 6, -6, -6), 6));
    p.restore();
    const QPainterPath poker = Lettering("POKER", band.adjusted(70, 18, -70, -18), QFont::Bold, 14);
    p.fillPath(poker.translated(0, 3), QColor(0, 0, 0, 120));
    p.fillPath(poker, tone::kIvory);
    Sparkle(p, QPointF(128, 340), 34);
    Sparkle(p, QPointF(880, 452), 26);
    Sparkle(p, QPointF(640, 118), 22, 190);
    return image;
}

// ---------------------------------------------------------------- icons

QImage GoogleBadge(int size) {
    return Square(size, [](QPainter& p, QPointF c0, double half) {
        const QPointF c = c0 - QPointF(0, half * 0.03);
        // Badge returns the radius of the disc it leaves free. The letter is measured from that
        // value, not from `half`.
        const double disc = Badge(p, c, half * 0.9, QColor(0xf4, 0xf4, 0xf0));
        // A "G" of four colours: a thick ring open at the upper right and a bar into it.
        const double outer = disc * 0.62, inner = disc * 0.36;
        const struct {
            // Each sector starts where the one before ends: 40, 145, 220 and 320, up to 360. The
            // 40 degrees left over at the upper right are the letter's opening, and the bar closes
            // it from below. A changed span has to be made up for in its neighbour.
            double from, span;
            QColor colour;
        } parts[] = {{40, 105, QColor(0xea, 0x43, 0x35)},
                     {145, 75, QColor(0xfb, 0xbc, 0x05)},
                     {220, 100, QColor(0x34, 0xa8, 0x53)},
                     {320, 40, QColor(0x42, 0x85, 0xf4)}};
        // The joined shape is for the shadow only, so the sectors do not cast shadows on each
        // other. The colours are filled one by one afterwards.
        QPainterPath all;
        for (const auto& part : parts)
            all = all.united(RingSector(c, outer, inner, part.from, part.span));
        const QPainterPath bar(RoundRect(QRectF(c.x() - disc * 0.02, c.y() - (outer - inner) * 0.5,
                                                outer + disc * 0.02 - 1, outer - inner),
                                         1));
        SoftShadow(p, all.united(bar), half * 0.04, QColor(0, 0, 0, 90), QPointF(0, half * 0.03));
        for (const auto& part : parts)
            p.fillPath(RingSector(c, outer, inner, part.from, part.span), part.colour);
        // The bar, cut at the ring's outer edge.
        p.fillPath(bar.intersected(Circle(c, outer)), QColor(0x42, 0x85, 0xf4));
        Gloss(p, Circle(c, disc), 0.3);
    });
}

QImage FacebookBadge(int size) {
    return Square(size, [](QPainter& p, QPointF c0, double half) {
        const QPointF c = c0 - QPointF(0, half * 0.03);
        const double disc = Badge(p, c, half * 0.9, QColor(0x1f, 0x6f, 0xe5));
        // The letter becomes a path, so it can have a shadow and a fill like the other shapes, and
        // its box grows with the disc.
        const QPainterPath f =
            Lettering("f", QRectF(c.x() - disc * 0.4, c.y() - disc * 0.6, disc * 0.8, disc * 1.2),
                      QFont::Bold);
        SoftShadow(p, f, half * 0.04, QColor(0, 0, 0, 120), QPointF(0, half * 0.03));
        p.fillPath(f, Qt::white);
        Gloss(p, Circle(c, disc), 0.28);
    });
}

QImage KycMark(int size) {
    return Square(size, [](QPainter& p, QPointF c, double half) {
        QPainterPath rosette;
        for (int i = 0; i < 48; ++i) {
            const double a = i * 2 * kPi / 48;
            // The cosine runs through twelve waves in one turn, and 48 points give four for each
            // wave. The radius steps through 0.96, 0.9, 0.84 and 0.9 of `half`, which makes the
            // twelve scallops of the edge.
            const double r = half * (0.9 + 0.06 * std::cos(12 * a));
            const QPointF pt = c + QPointF(r * std::cos(a), r * std::sin(a));
            if (i == 0)
                rosette.moveTo(pt);
            else
                rosette.lineTo(pt);
        }
        rosette.closeSubpath();
        SoftShadow(p, rosette, half * 0.1, QColor(0, 0, 0, 150), QPointF(0, half * 0.05));
        FillGold(p, rosette);
        // The disc stays inside the rosette's smallest radius of 0.84, so a gold rim of at least
        // 0.12 is left all round.
        const double disc = half * 0.72;
        p.fillPath(Circle(c, disc), Lit(QRectF(c.x() - disc, c.y() - disc, 2 * disc, 2 * disc),
                                        QColor(0x1c, 0xa0, 0x5c)));
        Glyph(p, CheckGlyph(c, disc * 0.72), half);
        Gloss(p, Circle(c, disc), 0.3);
    });
}

QImage Spinner(int size) {
    return Square(size, [](QPainter& p, QPointF c, double half) {
        const double outer = half * 0.86, inner = half * 0.64;
        QPainterPath track = Circle(c, outer).subtracted(Circle(c, inner));
        p.fillPath(track, QColor(0, 0, 0, 70));
        // A gold comet running clockwise: bright at its head (the top), fading behind it.
        QConicalGradient tail(c, 90);
        tail.setColorAt(0, tone::kGoldLight);
        tail.setColorAt(0.02, tone::kGold);
        tail.setColorAt(0.4, tone::kGoldMid);
        // From here to the end the gold is fully transparent, so the last quarter, just ahead of
        // the head, shows only the dark track.
        tail.setColorAt(0.75, QColor(0xd8, 0xa6, 0x3c, 0));
        tail.setColorAt(1, QColor(0xd8, 0xa6, 0x3c, 0));
        p.fillPath(track, tail);
        const double mid = (outer + inner) / 2;
        p.setBrush(tone::kGoldLight);
        // The round head is as wide as the ring and hides the hard edge at the top, where the
        // clear end of the gradient meets its bright start.
        p.drawEllipse(c + QPointF(0, -mid), (outer - inner) / 2, (outer - inner) / 2);
        Sparkle(p, c + QPointF(0, -mid), (outer - inner) * 0.9, 220);
    });
}

// The profile's picture frame, 560 x 560 (280 on the screen): a gold rounded square with a
// groove and four studs, open in the middle where the picture shows (from 72 in, each side).
QImage ProfileFrame() {
    constexpr double kS = 560;
    QImage image = Canvas(int(kS), int(kS));
    QPainter p(&image);
    Smooth(p);
    const QRectF outer(8, 8, kS - 16, kS - 16);
    const QRectF window(72, 72, kS - 144, kS - 144);
    // Cutting out the window makes a true opening, so the shadow, the gold and the gloss all work
    // on the ring alone.
    const QPainterPath ring = RoundRect(outer, 64).subtracted(RoundRect(window, 28));
    SoftShadow(p, ring, 12, QColor(0, 0, 0, 160), QPointF(0, 8));
    FillGold(p, ring);
    // A dark groove inside the ring, and a bright edge round the window.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tone::kGoldDark, 5));
    p.drawPath(RoundRect(outer.adjusted(22, 22, -22, -22), 48));
    p.setPen(QPen(tone::kGoldLight, 3));
    // The line runs 2 pixels outside the window and is 3 wide, so it stays on the gold and does
    // not reach into the opening.
    p.drawPath(RoundRect(window.adjusted(-2, -2, 2, 2), 30));
    p.setPen(QPen(QColor(0, 0, 0, 120), 2));
    p.drawPath(RoundRect(outer, 64));
    // 40 is halfway between the ring's outer edge at 8 and the window at 72, so the studs sit in
    // the middle of the corners.
    for (const QPointF at :
         {QPointF(40, 40), QPointF(kS - 40, 40), QPointF(40, kS - 40), QPointF(kS - 40, kS - 40)}) {
        p.fillPath(Circle(at, 11), tone::kGoldDark);
        p.fillPath(Circle(at - QPointF(1.5, 1.5), 8), tone::kGoldLight);
    }
    Gloss(p, ring, 0.35);
    return image;
}

// ---------------------------------------------------------------- mode tiles

// A mode tile, 432 x 600 (216 x 300 on the screen): a gold frame round a lit card of the
// mode's colour with rays behind its emblem, and a dark plate low down for the label.
QImage ModeTile(const QColor& base, const Draw& emblem) {
    constexpr double kW = 432, kH = 600;
    QImage image = Canvas(int(kW), int(kH));
    QPainter p(&image);
    Smooth(p);
    // The frame leaves 6 pixels free above and 12 below, because its shadow falls downwards.
    const QRectF outer(10, 6, kW - 20, kH - 18);
    const QPainterPath frame = RoundRect(outer, 44);
    SoftShadow(p, frame, 10, QColor(0, 0, 0, 170), QPointF(0, 6));
    p.fillPath(frame, Gold(outer.topLeft(), outer.bottomRight()));
    const QRectF face = outer.adjusted(10, 10, -10, -10);
    const QPainterPath inside = RoundRect(face, 36);
    // The fill, the rays, the light and the emblem all use this point. It lies above the tile's
    // middle to make room for the label plate.
    const QPointF centre(kW / 2, 236);
    QRadialGradient fill(centre, 470);
    fill.setColorAt(0, base.lighter(150));
    fill.setColorAt(0.5, base);
    fill.setColorAt(1, base.darker(220));
    p.fillPath(inside, fill);
    p.save();
    // Rays and suits would run over the rounded corners without this clip. The restore lifts it
    // before the outlines are drawn; otherwise their outer half would be cut off.
    p.setClipPath(inside);
    Rays(p, centre, 440, 20, 34);
    SuitLattice(p, face, 72, QColor(255, 255, 255, 12));
    p.restore();
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x4a, 0x2c, 0x06, 200), 3));
    p.drawPath(inside);
    p.setPen(QPen(QColor(0xf3, 0xd2, 0x7a, 110), 2));
    p.drawPath(RoundRect(face.adjusted(8, 8, -8, -8), 30));
    p.restore();
    // The label plate: a dark glass band the screen writes the mode's name on.
    const QRectF plate(34, kH - 132, kW - 68, 96);
    const QPainterPath platePath = RoundRect(plate, 24);
    p.fillPath(platePath, QColor(0, 0, 0, 110));
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xf3, 0xd2, 0x7a, 150), 2));
    p.drawPath(platePath);
    p.restore();
    Spotlight(p, centre, 190, 180, QColor(255, 240, 200, 60));
    // The emblem gets a centre and a unit of 140 and must size itself from them, since the help
    // scene calls the same functions at another size.
    emblem(p, centre + QPointF(0, 6), 140);
    Gloss(p, inside, 0.2);
    return image;
}

void PracticeEmblem(QPainter& p, QPointF c, double h) {
    // The two cards turn about a point below the emblem. Each is set 0.82 above it, so they cross
    // near the bottom and spread at the top. The chip goes last and lies over the right card's
    // foot.
    const QPointF pivot = c + QPointF(0, h * 0.75);
    const struct {
        double angle;
        QPainterPath suit;
        QColor ink;
        QString rank;
    } cards[] = {{-16, Club(), tone::kInk, "A"}, {12, Heart(), QColor(0xc8, 0x10, 0x2e), "A"}};
    for (const auto& card : cards) {
        p.save();
        p.translate(pivot);
        p.rotate(card.angle);
        Card(p, QPointF(0, -h * 0.82), h * 0.9, 0, card.suit, card.ink, card.rank);
        p.restore();
    }
    Chip(p, c + QPointF(h * 0.5, h * 0.55), h * 0.36, tone::kEmerald);
}

void OnlineEmblem(QPainter& p, QPointF c, double h) {
    const double r = h * 0.78;
    const QPainterPath globe = Circle(c, r);
    SoftShadow(p, globe, h * 0.08, QColor(0, 0, 0, 150), QPointF(0, h * 0.05));
    p.fillPath(globe, Lit(globe.boundingRect(), QColor(0x2a, 0x8c, 0xd8), 160, 200));
    p.save();
    // The lines of latitude are drawn the full width of the globe, and this clip shortens them to
    // its round edge.
    p.setClipPath(globe);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Gold(c - QPointF(r, r), c + QPointF(r, r)), h * 0.04));
    for (int i = -2; i <= 2; ++i) {
        // The half widths are 0, 0.38 and 0.77 of the radius, so the middle round draws a straight
        // upright line. Rounds with opposite signs draw the same ellipse but lines of latitude on
        // opposite sides of the equator.
        const double w = r * std::abs(i) / 2.6;
        p.drawEllipse(c, w, r);
        p.drawLine(QPointF(c.x() - r, c.y() + i * r * 0.36),
                   QPointF(c.x() + r, c.y() + i * r * 0.36));
    }
    p.restore();
    // The ring spans 0.97 to 1.04 of the radius and so covers the edge where the clipped lines
    // stop.
    GoldRing(p, c, r * 1.04, r * 0.97);
    Gloss(p, globe, 0.4);
    Chip(p, c + QPointF(h * 0.55, h * 0.55), h * 0.34, tone::kRuby);
    Chip(p, c + QPointF(-h * 0.62, h * 0.6), h * 0.26, QColor(0x22, 0x22, 0x2a));
}

void PrivateEmblem(QPainter& p, QPointF c, double h) {
    // Takes the outlines of the ordinary padlock, at 0.8 of the size and slightly lower. A change
    // to LockShackle or LockBody therefore shows here too.
    const QPainterPath shackle = LockShackle(c + QPointF(0, h * 0.05), h * 0.8);
    const QPainterPath body = LockBody(c + QPointF(0, h * 0.05), h * 0.8);
    SoftShadow(p, shackle.united(body), h * 0.08, QColor(0, 0, 0, 160), QPointF(0, h * 0.06));
    const QRectF sb = shackle.boundingRect();
    QLinearGradient steel(sb.topLeft(), sb.topRight());
    steel.setColorAt(0, QColor(0x8a, 0x8f, 0x99));
    steel.setColorAt(0.3, QColor(0xf2, 0xf4, 0xf7));
    steel.setColorAt(0.7, QColor(0xa9, 0xae, 0xb8));
    steel.setColorAt(1, QColor(0x6a, 0x6f, 0x78));
    p.fillPath(shackle, steel);
    FillGold(p, body);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tone::kGoldDark, h * 0.03));
    p.drawPath(body);
    p.restore();
    Gloss(p, body, 0.4);
    // A spade-shaped keyhole.
    const QPainterPath hole = Place(Spade(), c + QPointF(0, h * 0.46), h * 0.26);
    // The light copy lies a little higher and beneath the dark one, so just a thin bright line is
    // left along the keyhole's upper edges.
    p.fillPath(hole.translated(0, -h * 0.02), QColor(255, 255, 255, 80));
    p.fillPath(hole, tone::kInk);
    Sparkle(p, c + QPointF(-h * 0.45, -h * 0.05), h * 0.24, 200);
}

void TournamentEmblem(QPainter& p, QPointF c, double h) {
    auto at = [&](double x, double y) { return c + QPointF(x * h, y * h); };
    QPainterPath cup;
    cup.moveTo(at(-0.55, -0.75));
    cup.lineTo(at(0.55, -0.75));
    cup.cubicTo(at(0.55, -0.05), at(0.3, 0.2), at(0.1, 0.25));
    cup.lineTo(at(0.1, 0.45));
    cup.lineTo(at(-0.1, 0.45));
    cup.lineTo(at(-0.1, 0.25));
    cup.cubicTo(at(-0.3, 0.2), at(-0.55, -0.05), at(-0.55, -0.75));
    cup.closeSubpath();
    QPainterPath handles;
    handles.moveTo(at(-0.52, -0.6));
    handles.cubicTo(at(-0.95, -0.62), at(-0.9, -0.05), at(-0.38, 0.0));
    handles.moveTo(at(0.52, -0.6));
    handles.cubicTo(at(0.95, -0.62), at(0.9, -0.05), at(0.38, 0.0));
    // The handles are open curves, so they are widened into a shape before they can be joined,
    // shadowed and filled.
    const QPainterPath handlePath = Stroke(handles, h * 0.1);
    QPainterPath base = RoundRect(QRectF(at(-0.42, 0.58), at(0.42, 0.82)), h * 0.05);
    base = base.united(RoundRect(QRectF(at(-0.26, 0.42), at(0.26, 0.6)), h * 0.04));
    const QPainterPath all = cup.united(handlePath).united(base);
    SoftShadow(p, all, h * 0.08, QColor(0, 0, 0, 160), QPointF(0, h * 0.06));
    // The joined shape gave one shadow; now each part is filled by itself. The handles come first
    // so that the cup covers their inner ends, and the gold foot goes after the dark plinth
    // because it overlaps the plinth's top.
    FillGold(p, handlePath);
    p.fillPath(cup, Gold(at(-0.55, 0), at(0.55, 0)));
    p.fillPath(RoundRect(QRectF(at(-0.42, 0.58), at(0.42, 0.82)), h * 0.05),
               QColor(0x3a, 0x22, 0x14));
    FillGold(p, RoundRect(QRectF(at(-0.26, 0.42), at(0.26, 0.6)), h * 0.04));
    p.fillPath(RoundRect(QRectF(at(-0.3, 0.64), at(0.3, 0.76)), h * 0.03),
               Gold(at(0, 0.64), at(0, 0.76)));
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tone::kGoldDark, h * 0.025));
    p.drawPath(cup);
    p.restore();
    const QPainterPath star = Place(Star(5, 0.45), at(0, -0.36), h * 0.24);
    p.fillPath(star.translated(0, h * 0.015), QColor(0x6a, 0x44, 0x08, 160));
    p.fillPath(star, tone::kIvory);
    Gloss(p, cup, 0.35);
    Sparkle(p, at(0.45, -0.75), h * 0.28);
}

void ComePlayEmblem(QPainter& p, QPointF c, double h) {
    // A poker table seen from above with four seats and chips on the felt.
    auto at = [&](double x, double y) { return c + QPointF(x * h, y * h); };
    const QPainterPath seats[] = {
        Place(Person(), at(-0.62, -0.52), h * 0.28), Place(Person(), at(0.62, -0.52), h * 0.28),
        Place(Person(), at(-0.2, -0.7), h * 0.26), Place(Person(), at(0.2, -0.7), h * 0.26)};
    // The two middle figures stand higher and are painted first, so the outer ones are in front of
    // them. The table follows and covers the lower part of all four.
    for (int i : {2, 3, 0, 1}) {
        SoftShadow(p, seats[i], h * 0.05, QColor(0, 0, 0, 130), QPointF(0, h * 0.03));
        p.fillPath(seats[i], Lit(seats[i].boundingRect(), QColor(0xf3, 0xe6, 0xc8), 115, 150));
    }
    QPainterPath table;
    table.addEllipse(at(0, 0.2), h * 0.95, h * 0.52);
    SoftShadow(p, table, h * 0.08, QColor(0, 0, 0, 170), QPointF(0, h * 0.06));
    p.fillPath(table, QColor(0x4a, 0x24, 0x0c));
    p.fillPath(table, Gold(at(0, -0.32), at(0, 0.72)));
    QPainterPath cloth;
    cloth.addEllipse(at(0, 0.2), h * 0.82, h * 0.41);
    QRadialGradient felt(at(0, 0.1), h * 0.9);
    felt.setColorAt(0, QColor(0x2a, 0x9a, 0x62));
    felt.setColorAt(1, QColor(0x0c, 0x4a, 0x2e));
    p.fillPath(cloth, felt);
    p.save();
    p.setBrush(Qt::NoBrush);
    // A thin line at 0.7 by 0.32 lies inside the cloth, which measures 0.82 by 0.41, as the
    // betting line of the table.
    p.setPen(QPen(QColor(0xf3, 0xd2, 0x7a, 150), h * 0.015));
    p.drawEllipse(at(0, 0.2), h * 0.7, h * 0.32);
    p.restore();
    Chip(p, at(-0.32, 0.22), h * 0.16, tone::kRuby);
    Chip(p, at(0.0, 0.3), h * 0.16, tone::kSapphire);
    Chip(p, at(0.32, 0.2), h * 0.16, QColor(0x22, 0x22, 0x2a));
    Gloss(p, cloth, 0.2);
}

// ---------------------------------------------------------------- settings and help

// A loudspeaker with two sound waves.
QPainterPath SpeakerGlyph(QPointF c, double h) {
    QPainterPath body;
    body.moveTo(c + QPointF(-h * 0.95, -h * 0.3));
    body.lineTo(c + QPointF(-h * 0.5, -h * 0.3));
    body.lineTo(c + QPointF(h * 0.05, -h * 0.78));
    body.lineTo(c + QPointF(h * 0.05, h * 0.78));
    body.lineTo(c + QPointF(-h * 0.5, h * 0.3));
    body.lineTo(c + QPointF(-h * 0.95, h * 0.3));
    body.closeSubpath();
    QPainterPath all = body;
    for (int i = 0; i < 2; ++i) {
        const double r = h * (0.42 + 0.36 * i);
        QPainterPath arc;
        // A path starts at (0, 0), and arcTo would draw a line from there to the arc. Moving to
        // the arc's start first avoids that. The waves have radii of 0.42 and 0.78 around the
        // cone's front and open 48 degrees up and down.
        arc.arcMoveTo(QRectF(c.x() + h * 0.05 - r, c.y() - r, 2 * r, 2 * r), -48);
        arc.arcTo(QRectF(c.x() + h * 0.05 - r, c.y() - r, 2 * r, 2 * r), -48, 96);
        all = all.united(Stroke(arc, h * 0.16));
    }
    return all;
}

// A phone with buzz marks at its sides.
QPainterPath VibrateGlyph(QPointF c, double h) {
    const QRectF phone(c.x() - h * 0.36, c.y() - h * 0.8, h * 0.72, h * 1.6);
    QPainterPath all =
        RoundRect(phone, h * 0.14)
            .subtracted(RoundRect(phone.adjusted(h * 0.1, h * 0.2, -h * 0.1, -h * 0.3), h * 0.04))
            .united(Circle(QPointF(c.x(), phone.bottom() - h * 0.15), h * 0.07));
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath zig;
        // `side` mirrors the zigzag as well as its place, so both marks bulge away from the phone.
        const double x = c.x() + side * h * 0.62;
        zig.moveTo(x, c.y() - h * 0.45);
        zig.lineTo(x + side * h * 0.14, c.y() - h * 0.22);
        zig.lineTo(x - side * h * 0.04, c.y());
        zig.lineTo(x + side * h * 0.14, c.y() + h * 0.22);
        zig.lineTo(x, c.y() + h * 0.45);
        all = all.united(Stroke(zig, h * 0.11));
    }
    return all;
}

// Two quavers joined by a beam.
QPainterPath MusicGlyph(QPointF c, double h) {
    // Qt applies the last step of such a chain to the points first: the head is moved to the
    // origin, tilted there and moved back. Rotating alone would swing it around the picture's
    // corner.
    const auto head = [&](QPointF at) {
        QPainterPath e;
        e.addEllipse(at, h * 0.27, h * 0.2);
        QTransform turn;
        turn.translate(at.x(), at.y());
        turn.rotate(-22);
        turn.translate(-at.x(), -at.y());
        return turn.map(e);
    };
    const QPointF left = c + QPointF(-h * 0.45, h * 0.55), right = c + QPointF(h * 0.55, h * 0.4);
    QPainterPath all = head(left).united(head(right));
    // The stem ends at the height of the head's centre and so overlaps it. For the left note it is
    // 1.17 of `h` long, from -0.62 down to 0.55.
    all = all.united(RoundRect(
        QRectF(left.x() + h * 0.14, c.y() - h * 0.62, h * 0.12, left.y() - c.y() + h * 0.62),
        h * 0.03));
    all = all.united(RoundRect(
        QRectF(right.x() + h * 0.14, c.y() - h * 0.78, h * 0.12, right.y() - c.y() + h * 0.78),
        h * 0.03));
    QPainterPath beam;
    // The beam's corners repeat the tops of the two stems, and its ends their outer sides: 0.26 is
    // the stem's offset of 0.14 plus its width of 0.12. If a stem is moved or widened, these
    // numbers have to follow.
    beam.moveTo(left.x() + h * 0.14, c.y() - h * 0.62);
    beam.lineTo(right.x() + h * 0.26, c.y() - h * 0.78);
    beam.lineTo(right.x() + h * 0.26, c.y() - h * 0.5);
    beam.lineTo(left.x() + h * 0.14, c.y() - h * 0.34);
    beam.closeSubpath();
    return all.united(beam);
}

// The help's background: the lobby's felt, quieter, so the page cards stand out.
QImage HelpBackground() {
    QImage image = Background(QColor(0x10, 0x4a, 0x44), QColor(0x02, 0x12, 0x10), 7, true);
    QPainter p(&image);
    Smooth(p);
    // Shades the top down to 115 pixels and the bottom from 612 on, over everything that
    // Background has painted.
    QLinearGradient edges(QPointF(0, 0), QPointF(0, 720));
    edges.setColorAt(0, QColor(0, 0, 0, 110));
    edges.setColorAt(0.16, QColor(0, 0, 0, 0));
    edges.setColorAt(0.85, QColor(0, 0, 0, 0));
    edges.setColorAt(1, QColor(0, 0, 0, 130));
    p.fillRect(QRectF(0, 0, 1280, 720), edges);
    return image;
}

// A help page's picture, 912 x 912: a lit felt plaque in a gold frame, with the scene on it.
QImage HelpScene(const QColor& felt, const std::function<void(QPainter&)>& scene) {
    constexpr double kSize = 912;
    QImage image = Canvas(int(kSize), int(kSize));
    QPainter p(&image);
    Smooth(p);
    // The larger margin below, 28 pixels against 16 above, holds the frame's shadow.
    const QRectF outer(20, 16, kSize - 40, kSize - 44);
    const QPainterPath frame = RoundRect(outer, 72);
    SoftShadow(p, frame, 14, QColor(0, 0, 0, 170), QPointF(0, 8));
    p.fillPath(frame, Gold(outer.topLeft(), outer.bottomRight()));
    const QRectF face = outer.adjusted(14, 14, -14, -14);
    const QPainterPath inside = RoundRect(face, 60);
    QRadialGradient cloth(face.center() - QPointF(0, 60), 620);
    cloth.setColorAt(0, felt.lighter(145));
    cloth.setColorAt(0.55, felt);
    cloth.setColorAt(1, felt.darker(230));
    p.fillPath(inside, cloth);
    p.save();
    p.setClipPath(inside);
    Rays(p, face.center() - QPointF(0, 40), 640, 24, 22);
    SuitLattice(p, face, 96, QColor(255, 255, 255, 10));
    Spotlight(p, face.center() - QPointF(0, 40), 360, 300, QColor(255, 240, 200, 46));
    // The scene paints in the coordinates of the whole picture, 912 by 912, and not from the
    // plaque's corner. Whatever leaves the rounded face is cut off by the clip, and the restore
    // after it discards any pen, brush or transform the scene has set.
    scene(p);
    p.restore();
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x4a, 0x2c, 0x06, 200), 4));
    p.drawPath(inside);
    p.setPen(QPen(QColor(0xf3, 0xd2, 0x7a, 110), 3));
    p.drawPath(RoundRect(face.adjusted(12, 12, -12, -12), 50));
    p.restore();
    Gloss(p, inside, 0.16);
    return image;
}

// A rounded label plate with a word on it.
void Plate(QPainter& p, const QRectF& box, const QString& word, const QColor& base) {
    // A corner radius of half the height gives the plate fully round ends.
    const QPainterPath plate = RoundRect(box, box.height() / 2);
    SoftShadow(p, plate, 8, QColor(0, 0, 0, 150), QPointF(0, 4));
    p.fillPath(plate, Lit(box, base, 135, 160));
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tone::kGold, 3));
    p.drawPath(plate);
    p.restore();
    // The same letter height on every plate: the height limits the word, not the width.
    const double letters = box.height() * 0.44;
    // Keeps 0.35 of the height free at each end for the round corners. A plate of 332 by 56 leaves
    // about 293 by 25 for the word, so a long word needs a wide plate to keep its letter height.
    const QRectF room(box.left() + box.height() * 0.35, box.center().y() - letters / 2,
                      box.width() - box.height() * 0.7, letters);
    p.fillPath(Lettering(word, room, QFont::Bold), tone::kIvory);
}

// Two cards in the hand below the five on the board: the flop, the turn and the river.
void HandScene(QPainter& p) {
    const struct {
        double x;
        const char* rank;
        int suit;
    } board[] = {{176, "K", 0}, {316, "9", 1}, {456, "4", 2}, {596, "J", 3}, {736, "2", 0}};
    // The numbers of the board above are decoded here and in `ink` below, where 1 and 3 are the
    // red suits. Both have to change together.
    const auto suitPath = [](int s) {
        switch (s) {
            case 0:
                return Spade();
            case 1:
                return Heart();
            case 2:
                return Club();
            default:
                return Diamond();
        }
    };
    const auto ink = [](int s) { return s == 1 || s == 3 ? tone::kRuby : tone::kInk; };
    // The cards are 124 wide and 140 apart, which leaves 16 between them. The plates below match
    // this: the flop's is centred on the second card at 316, and the other two on 596 and 736.
    for (const auto& card : board)
        Card(p, QPointF(card.x, 300), 124, 0, suitPath(card.suit), ink(card.suit), card.rank);
    Plate(p, QRectF(150, 400, 332, 56), "FLOP", tone::kTeal);
    Plate(p, QRectF(536, 400, 120, 56), "TURN", tone::kTeal);
    Plate(p, QRectF(676, 400, 120, 56), "RIVER", tone::kTeal);
    Chip(p, QPointF(234, 676), 64, tone::kRuby);
    Chip(p, QPointF(678, 690), 56, tone::kSapphire);
    Card(p, QPointF(410, 640), 150, -9, Heart(), tone::kRuby, "A");
    Card(p, QPointF(510, 632), 150, 8, Spade(), tone::kInk, "A");
    Plate(p, QRectF(356, 770, 200, 56), "YOURS", tone::kRuby);
}

// The best hand: a royal flush fanned out under a crown.
void RanksScene(QPainter& p) {
    const char* ranks[] = {"10", "J", "Q", "K", "A"};
    const QPointF pivot(456, 860);
    for (int i = 0; i < 5; ++i) {
        const double angle = -28 + 14 * i;
        // Zero degrees points right and y grows downwards, so 90 is taken off to make a tilt of 0
        // point straight up from the pivot. The tilts are -28, -14, 0, 14 and 28. The middle card
        // comes to (456, 480) and the last to about (634, 524), each turned by its own tilt so
        // that its foot faces the pivot.
        const double a = (angle - 90) * kPi / 180;
        const QPointF at = pivot + QPointF(380 * std::cos(a), 380 * std::sin(a));
        Card(p, at, 176, angle, Heart(), tone::kRuby, ranks[i]);
    }
    Crown(p, QPointF(456, 200), 112);
    Sparkle(p, QPointF(300, 170), 36, 220);
    Sparkle(p, QPointF(620, 150), 28, 200);
    Plate(p, QRectF(236, 740, 440, 64), "ROYAL FLUSH", tone::kRuby.darker(120));
}

// A seat at its turn: the avatar in its timer ring, the dealer button, chips going in and the
// action buttons.
void TableScene(QPainter& p) {
    const QPointF seat(456, 300);
    p.fillPath(Circle(seat, 150), QColor(0, 0, 0, 90));
    p.fillPath(RingSector(seat, 168, 142, 90, 360), QColor(0, 0, 0, 110));
    // The span of -250 runs clockwise from the top and leaves 110 degrees of the dark track
    // uncovered, the part of the time already spent.
    p.fillPath(RingSector(seat, 168, 142, 90, -250),
               Gold(seat - QPointF(160, 160), seat + QPointF(160, 160)));
    const double disc = Badge(p, seat, 132, tone::kSapphire);
    // The figure is sized by the radius that Badge returns. The badge itself, at 132, stays inside
    // the ring's inner radius of 142.
    Glyph(p, Place(Person(), seat + QPointF(0, disc * 0.1), disc * 0.72), 132);
    Gloss(p, Circle(seat, disc), 0.25);
    // The dealer button.
    const QPointF dealer(640, 190);
    p.fillPath(Circle(dealer, 44),
               Lit(QRectF(dealer.x() - 44, dealer.y() - 44, 88, 88), tone::kIvory));
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tone::kGoldMid, 4));
    p.drawEllipse(dealer, 44, 44);
    p.restore();
    p.fillPath(Lettering("D", QRectF(dealer.x() - 24, dealer.y() - 26, 48, 52), QFont::Black),
               tone::kInk);
    Chip(p, QPointF(690, 430), 50, tone::kRuby);
    Chip(p, QPointF(760, 456), 50, tone::kEmerald);
    Chip(p, QPointF(722, 396), 50, tone::kAmber);
    const struct {
        const char* word;
        QColor base;
    } buttons[] = {{"FOLD", tone::kRuby},
                   {"CHECK", tone::kSlate},
                   {"CALL", tone::kEmerald},
                   {"BET", tone::kAmber},
                   {"ALL-IN", tone::kAmethyst}};
    for (int i = 0; i < 5; ++i) {
        // Three buttons stand in the first row, at 96, 342 and 588, and two in the second, moved
        // in by half a step to 219 and 465. Both rows are thus centred on 454. The integer
        // division in the next line picks the row.
        const double x = 96 + (i % 3) * 246 + (i >= 3 ? 123 : 0);
        const double y = 600 + (i / 3) * 104;
        Plate(p, QRectF(x, y, 224, 80), buttons[i].word, buttons[i].base);
    }
}

// The two balances: chips with the bonuses that bring them, and diamonds.
void WalletScene(QPainter& p) {
    CoinStack(p, QPointF(290, 420), 190);
    // The gem and the coins each stand over the plate that names them, so a shift of one column
    // has to include its plate.
    Gem(p, QPointF(628, 360), 170, tone::kCyan);
    Chip(p, QPointF(200, 210), 70, tone::kRuby);
    Chip(p, QPointF(330, 170), 56, tone::kEmerald);
    Sparkle(p, QPointF(760, 200), 40, 230);
    Plate(p, QRectF(110, 690, 320, 72), "CHIPS", tone::kRuby.darker(110));
    Plate(p, QRectF(486, 690, 320, 72), "DIAMONDS", tone::kSapphire);
}

// The ways to play: a tournament's trophy above the emblems of practice, online and private
// tables, each on a medallion of its tile's colour with its name below.
void ModesScene(QPainter& p) {
    const QPointF cup(456, 250);
    const double k = 0.78;  // the cup's scale
    // Here the numbers are pixels around the cup's centre before scaling: at(150, 0) lies 117 to
    // its right. The corner radii and the handles' width are multiplied by `k` apart, because they
    // do not pass through this function.
    const auto at = [&](double x, double y) { return cup + QPointF(x * k, y * k); };
    QPainterPath bowl;
    bowl.moveTo(at(-150, -150));
    bowl.lineTo(at(150, -150));
    bowl.cubicTo(at(150, 40), at(80, 110), at(0, 120));
    bowl.cubicTo(at(-80, 110), at(-150, 40), at(-150, -150));
    bowl.closeSubpath();
    QPainterPath handles;
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath loop;
        loop.moveTo(at(side * 140, -120));
        loop.cubicTo(at(side * 250, -130), at(side * 240, 20), at(side * 110, 50));
        // Each handle is widened alone and then joined, one for each value of `side`.
        handles = handles.united(Stroke(loop, 26 * k));
    }
    // The stem starts above the bowl's lowest point at 120 and ends below the base's top at 196,
    // so the joined trophy has no gaps.
    const QPainterPath stem = RoundRect(QRectF(at(-30, 110), at(30, 200)), 10 * k);
    const QPainterPath base = RoundRect(QRectF(at(-130, 196), at(130, 260)), 16 * k);
    const QPainterPath trophy = bowl.united(handles).united(stem).united(base);
    SoftShadow(p, trophy, 14, QColor(0, 0, 0, 170), QPointF(0, 10));
    FillGold(p, trophy);
    p.fillPath(Place(Star(5, 0.45), at(0, -40), 64 * k), tone::kGoldDeep);
    Sparkle(p, at(-96, -110), 36, 230);
    Sparkle(p, at(170, -170), 24, 200);
    // The plate starts at about 417 and covers the lower part of the base, so it must be painted
    // after the trophy.
    Plate(p, QRectF(cup.x() - 150, at(0, 214).y(), 300, 56), "TOURNAMENTS",
          tone::kRuby.darker(125));

    const struct {
        const char* word;
        QColor base;
        Draw emblem;
    } modes[] = {{"PRACTICE", QColor(0x12, 0x7a, 0x68), PracticeEmblem},
                 {"ONLINE", QColor(0x1a, 0x58, 0xa8), OnlineEmblem},
                 {"PRIVATE", QColor(0x5e, 0x2c, 0x8e), PrivateEmblem}};
    for (int i = 0; i < 3; ++i) {
        const QPointF c(186 + 270 * i, 604);
        const double disc = Badge(p, c, 112, modes[i].base);
        p.save();
        // Emblems have chips and figures that reach far out, and the clip keeps them inside the
        // medallion. It is lifted before the gloss and the name plate, which lies below the disc.
        p.setClipPath(Circle(c, disc));
        modes[i].emblem(p, c + QPointF(0, 4), disc * 0.8);
        p.restore();
        Gloss(p, Circle(c, disc), 0.22);
        Plate(p, QRectF(c.x() - 120, 738, 240, 56), modes[i].word, modes[i].base.darker(115));
    }
}

}  // namespace

// Returns the jobs in the order in which they are added here. A new picture needs one more call to
// `add`, `square` or `badge`.
QList<PictureJob> LobbyPictures() {
    QList<PictureJob> all;
    auto add = [&](const QString& name, std::function<QImage()> draw) {
        all.push_back({name, std::move(draw)});
    };
    // A round picture of `size` drawn by `draw` (centre, half the size).
    auto square = [&](const QString& name, int size, Draw draw) {
        // Size and painter are captured by value because the job runs after this function has
        // returned; references to them would then be dangling.
        add(name, [size, draw] { return Square(size, draw); });
    };
    auto badge = [&](const QString& name, int size, QColor base,
                     std::function<QPainterPath(QPointF, double)> glyph, double scale = 0.58) {
        // Copies everything for the same reason. The glyph takes only a centre and a size, and
        // `scale` is handed on with it, with 0.58 unless a call gives another value.
        add(name, [=] { return GlyphBadge(size, base, glyph, scale); });
    };

    // Splash.
    add("splash_bg", SplashBackground);
    add("splash_logo", SplashLogo);
    square("splash_icon0", 240,
           [](QPainter& p, QPointF c, double h) { Chip(p, c, h * 0.8, tone::kRuby); });
    square("splash_icon1", 240,
           [](QPainter& p, QPointF c, double h) { Card(p, c, h * 1.1, -10, Spade(), tone::kInk); });
    square("splash_icon2", 240,
           [](QPainter& p, QPointF c, double h) { Gem(p, c, h * 0.82, tone::kCyan); });
    // The crown reaches 0.97 above its centre, up to the ruby's edge, but only 0.78 below it.
    // Lowering it a little puts it in the middle of the picture.
    square("splash_icon3", 240,
           [](QPainter& p, QPointF c, double h) { Crown(p, c + QPointF(0, h * 0.1), h * 0.82); });
    square("splash_icon4", 240, [](QPainter& p, QPointF c, double h) {
        CoinStack(p, c - QPointF(0, h * 0.05), h * 0.85);
    });

    // Login.
    add("login_bg", LoginBackground);
    badge("btn_guest", 240, tone::kSlate,
          [](QPointF c, double h) { return Place(Person(), c + QPointF(0, h * 0.12), h * 0.9); });
    add("btn_facebook", [] { return FacebookBadge(240); });
    add("btn_google", [] { return GoogleBadge(240); });
    badge("btn_mail", 240, tone::kAmber, EnvelopeGlyph, 0.62);

    // Dashboard.
    add("dashboard_bg", DashboardBackground);
    square("chip", 128,
           [](QPainter& p, QPointF c, double h) { Chip(p, c, h * 0.88, tone::kRuby); });
    square("diamond", 128, [](QPainter& p, QPointF c, double h) {
        Gem(p, c + QPointF(0, -h * 0.04), h * 0.86, tone::kCyan);
    });
    add("kyc", [] { return KycMark(96); });
    // The colours of the first three tiles are repeated in ModesScene, which shows the same modes
    // on medallions. Change them in both places.
    add("mode_practice", [] { return ModeTile(QColor(0x12, 0x7a, 0x68), PracticeEmblem); });
    add("mode_online", [] { return ModeTile(QColor(0x1a, 0x58, 0xa8), OnlineEmblem); });
    add("mode_private", [] { return ModeTile(QColor(0x5e, 0x2c, 0x8e), PrivateEmblem); });
    add("mode_tournament", [] { return ModeTile(QColor(0x9a, 0x1e, 0x30), TournamentEmblem); });
    add("mode_comeplay", [] { return ModeTile(QColor(0xb0, 0x60, 0x14), ComePlayEmblem); });
    badge("icon_store", 192, tone::kRuby, BagGlyph);
    badge("icon_freechips", 192, tone::kEmerald, GiftGlyph);
    badge("icon_rate", 192, tone::kAmber, [](QPointF c, double h) {
        return Place(Star(5, 0.46), c + QPointF(0, h * 0.05), h * 0.95);
    });
    badge("icon_info", 192, tone::kSapphire, InfoGlyph);
    badge("icon_setting", 192, tone::kSlate, GearGlyph);
    badge("icon_share", 192, tone::kTeal, ShareGlyph);
    badge("icon_buddies", 192, tone::kAmethyst, BuddiesGlyph);
    badge("icon_withdraw", 192, QColor(0x0e, 0x6e, 0x48), BankGlyph);
    badge("icon_roullete", 192, tone::kRuby.darker(115), WheelGlyph);
    badge("icon_profile", 192, tone::kSapphire.darker(115), ProfileGlyph);

    // The profile popup.
    add("profile_frame", ProfileFrame);
    badge("icon_camera", 144, tone::kSapphire, CameraGlyph, 0.56);
    badge("icon_gallery", 144, tone::kEmerald, GalleryGlyph, 0.56);
    // ChevronGlyph takes a third argument for the direction, while a badge calls its glyph with
    // two, so the lambda supplies it.
    badge("arrow_prev", 120, tone::kSlate,
          [](QPointF c, double h) { return ChevronGlyph(c, h, false); });
    badge("arrow_next", 120, tone::kSlate,
          [](QPointF c, double h) { return ChevronGlyph(c, h, true); });
    badge("stat_hands", 112, tone::kRuby, HandsGlyph, 0.6);
    square("stat_pot", 112, [](QPainter& p, QPointF c, double h) {
        CoinStack(p, c - QPointF(0, h * 0.05), h * 0.85);
    });
    badge("stat_best", 112, tone::kAmber, TrophyGlyph, 0.6);

    // Popups.
    square("lock", 128, [](QPainter& p, QPointF c, double h) {
        Padlock(p, c + QPointF(0, h * 0.06), h * 0.78);
    });
    add("spinner", [] { return Spinner(192); });

    // Settings and help.
    badge("icon_sound", 192, tone::kSapphire, SpeakerGlyph, 0.56);
    badge("icon_vibrate", 192, tone::kAmethyst, VibrateGlyph, 0.56);
    badge("icon_music", 192, tone::kRuby, MusicGlyph, 0.56);
    add("help_bg", HelpBackground);
    // Each help picture pairs a felt colour with a scene; HelpScene adds the frame, the light and
    // the clip around it.
    add("help_hand", [] { return HelpScene(QColor(0x16, 0x6e, 0x4a), HandScene); });
    add("help_ranks", [] { return HelpScene(QColor(0x5e, 0x2c, 0x8e), RanksScene); });
    add("help_table", [] { return HelpScene(QColor(0x1a, 0x58, 0xa8), TableScene); });
    add("help_wallet", [] { return HelpScene(QColor(0x0f, 0x5a, 0x55), WalletScene); });
    add("help_modes", [] { return HelpScene(QColor(0x9a, 0x1e, 0x30), ModesScene); });
    return all;
}
