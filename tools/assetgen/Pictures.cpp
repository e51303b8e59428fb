/*
 * Draws the app icon with QPainter as a stack of opaque and translucent layers, back to front:
 * felt square, chip rim, inlays, inner disc, dotted ring, spade. All coordinates belong to a fixed
 * 512-unit design that one scale maps to the requested pixel size. Later shapes cover earlier
 * ones, so the drawing order decides what stays visible.
 */
#include "Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A spade in a 2 x 2 box centred on the origin, point up.
QPainterPath Spade() {
    QPainterPath p;
    p.moveTo(0, -1);
    p.cubicTo(0.3, -0.6, 0.95, -0.35, 0.95, 0.1);
    p.cubicTo(0.95, 0.45, 0.7, 0.62, 0.47, 0.62);
    p.cubicTo(0.28, 0.62, 0.13, 0.52, 0.06, 0.4);
    p.cubicTo(0.08, 0.66, 0.2, 0.86, 0.4, 0.98);
    p.lineTo(-0.4, 0.98);
    p.cubicTo(-0.2, 0.86, -0.08, 0.66, -0.06, 0.4);
    p.cubicTo(-0.13, 0.52, -0.28, 0.62, -0.47, 0.62);
    p.cubicTo(-0.7, 0.62, -0.95, 0.45, -0.95, 0.1);
    p.cubicTo(-0.95, -0.35, -0.3, -0.6, 0, -1);
    p.closeSubpath();
    return p;
}

QImage Blank(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory; this clear also keeps the icon's corners
    // see-through.
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

QImage MakeIcon(int size) {
    QImage image = Blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 256 the factor is 0.5, so the 212-unit chip radius becomes 106 pixels.
    p.scale(size / 512.0, size / 512.0);
    p.setPen(Qt::NoPen);

    const QColor felt(0x0f, 0x5a, 0x3c), feltDark(0x06, 0x2e, 0x1f);
    const QColor gold(0xe8, 0xb9, 0x4a), goldDark(0xa8, 0x7a, 0x1e), ivory(0xfb, 0xf4, 0xe2);

    // Rounded-square felt background.
    QRadialGradient bg(QPointF(256, 200), 360);
    bg.setColorAt(0, felt.lighter(125));
    bg.setColorAt(1, feltDark);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(0, 0, 512, 512), 96, 96);

    // The chip: gold rim with green inlays, then a darker inner disc.
    const QPointF c(256, 256);
    QRadialGradient rim(c, 215);
    rim.setColorAt(0.8, gold);
    rim.setColorAt(1, goldDark);
    p.setBrush(rim);
    p.drawEllipse(c, 212, 212);
    p.setBrush(felt.darker(115));
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(c);
        // Steps of 45 degrees, offset by half a step, leave no inlay at twelve o'clock; save and
        // restore stop the rotations from adding up.
        p.rotate(i * 45.0 + 22.5);
        p.drawRoundedRect(QRectF(-26, -206, 52, 46), 10, 10);
        p.restore();
    }
    // The 152-unit disc drawn next leaves 8 units of this one showing as a dark gold ring.
    p.setBrush(goldDark);
    p.drawEllipse(c, 160, 160);
    QRadialGradient inner(QPointF(256, 220), 170);
    inner.setColorAt(0, felt.lighter(140));
    inner.setColorAt(1, felt.darker(130));
    p.setBrush(inner);
    p.drawEllipse(c, 152, 152);
    // A thin dotted gold ring inside the disc.
    p.setBrush(gold);
    for (int i = 0; i < 36; ++i) {
        const double a = i * 2 * kPi / 36;
        p.drawEllipse(QPointF(256 + 138 * std::cos(a), 256 + 138 * std::sin(a)), 3.2, 3.2);
    }

    // The spade, gold outline over an ivory fill with a soft shadow.
    const QPainterPath spade = Spade();
    p.save();
    p.translate(256, 262);
    p.scale(92, 92);
    // Offsets are now in spade units: 0.03 and 0.05 times 92 shift the shadow about 2.8 right and
    // 4.6 down.
    p.translate(0.03, 0.05);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawPath(spade);
    p.translate(-0.03, -0.05);
    QLinearGradient fill(QPointF(0, -1), QPointF(0, 1));
    fill.setColorAt(0, ivory);
    fill.setColorAt(1, QColor(0xf0, 0xde, 0xb4));
    p.setBrush(fill);
    // The pen scales too: 0.07 becomes about 6.4 design units.
    p.setPen(QPen(gold, 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(spade);
    p.restore();
    return image;
}
