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
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

QImage MakeIcon(int size) {
    QImage image = Blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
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
        p.rotate(i * 45.0 + 22.5);
        p.drawRoundedRect(QRectF(-26, -206, 52, 46), 10, 10);
        p.restore();
    }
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
    p.translate(0.03, 0.05);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawPath(spade);
    p.translate(-0.03, -0.05);
    QLinearGradient fill(QPointF(0, -1), QPointF(0, 1));
    fill.setColorAt(0, ivory);
    fill.setColorAt(1, QColor(0xf0, 0xde, 0xb4));
    p.setBrush(fill);
    p.setPen(QPen(gold, 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(spade);
    p.restore();
    return image;
}

namespace {

enum class Hair { None, Cap, Bangs, Spiky, Bun, Curly, Side, Long };
enum class Eyes { Dots, Round, Happy, Glasses, Wink, Sleepy };
enum class Mouth { Smile, Open, Grin, Small, Tongue };

struct Face {
    QColor background;
    QColor skin;
    QColor hair;
    Hair hairStyle;
    Eyes eyes;
    Mouth mouth;
    bool cheeks;
    bool square;  // rounded-square head instead of a round one
};

const Face kFaces[12] = {
    {QColor(0x4f, 0x9d, 0xe8), QColor(0xf6, 0xd2, 0xb0), QColor(0x4a, 0x30, 0x20), Hair::Side,
     Eyes::Round, Mouth::Smile, true, false},
    {QColor(0xf2, 0x8c, 0x6b), QColor(0xc6, 0x8a, 0x5e), QColor(0x22, 0x1a, 0x16), Hair::Curly,
     Eyes::Happy, Mouth::Grin, false, false},
    {QColor(0x6c, 0xc5, 0x8f), QColor(0xf9, 0xdc, 0xc4), QColor(0xd9, 0x8b, 0x2b), Hair::Bangs,
     Eyes::Dots, Mouth::Open, true, false},
    {QColor(0x9b, 0x7b, 0xe0), QColor(0x8d, 0x5a, 0x3b), QColor(0x15, 0x12, 0x10), Hair::Bun,
     Eyes::Round, Mouth::Smile, true, false},
    {QColor(0xf5, 0xc5, 0x42), QColor(0xf1, 0xc2, 0x9a), QColor(0x6b, 0x3e, 0x26), Hair::Cap,
     Eyes::Glasses, Mouth::Grin, false, true},
    {QColor(0x3f, 0xb8, 0xc0), QColor(0xe0, 0xac, 0x7e), QColor(0x2b, 0x2b, 0x3a), Hair::Spiky,
     Eyes::Wink, Mouth::Tongue, false, false},
    {QColor(0xe8, 0x6f, 0x9a), QColor(0xfa, 0xe0, 0xcc), QColor(0xf0, 0xd0, 0x6a), Hair::Long,
     Eyes::Happy, Mouth::Small, true, false},
    {QColor(0x7a, 0x8f, 0xa6), QColor(0xb0, 0x76, 0x4f), QColor(0x1d, 0x1d, 0x1d), Hair::None,
     Eyes::Glasses, Mouth::Smile, false, true},
    {QColor(0xa6, 0xd0, 0x5a), QColor(0xf4, 0xcb, 0xa5), QColor(0xb5, 0x4a, 0x2a), Hair::Curly,
     Eyes::Sleepy, Mouth::Smile, true, false},
    {QColor(0xf0, 0x9a, 0x3e), QColor(0x6e, 0x45, 0x2e), QColor(0x11, 0x11, 0x11), Hair::Side,
     Eyes::Dots, Mouth::Grin, false, true},
    {QColor(0x5b, 0x6e, 0xe1), QColor(0xf7, 0xd6, 0xbd), QColor(0x8a, 0x8f, 0x99), Hair::Cap,
     Eyes::Happy, Mouth::Open, true, false},
    {QColor(0xd9, 0x5b, 0x5b), QColor(0xd8, 0x9f, 0x72), QColor(0x3a, 0x22, 0x14), Hair::Long,
     Eyes::Round, Mouth::Tongue, true, false},
};

void DrawHead(QPainter& p, const Face& f, const QRectF& head) {
    p.setBrush(f.skin.darker(108));
    p.drawEllipse(QPointF(head.left() + 4, head.center().y() + 8), 16, 20);  // ears
    p.drawEllipse(QPointF(head.right() - 4, head.center().y() + 8), 16, 20);
    p.setBrush(f.skin);
    if (f.square)
        p.drawRoundedRect(head, 52, 52);
    else
        p.drawEllipse(head);
}

void DrawHairBack(QPainter& p, const Face& f, const QRectF& head) {
    p.setBrush(f.hair);
    if (f.hairStyle == Hair::Long)
        p.drawRoundedRect(
            QRectF(head.left() - 14, head.top() - 6, head.width() + 28, head.height() * 0.95), 60,
            60);
    if (f.hairStyle == Hair::Bun) p.drawEllipse(QPointF(head.center().x(), head.top() - 6), 30, 26);
}

void DrawHairFront(QPainter& p, const Face& f, const QRectF& head) {
    const double cx = head.center().x(), top = head.top(), w = head.width();
    p.setBrush(f.hair);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    switch (f.hairStyle) {
        case Hair::None:
            return;
        case Hair::Cap: {
            // A cap in the hair colour's slot: crown and a brim.
            p.drawChord(QRectF(head.left() - 4, top - 10, w + 8, head.height() * 0.7), 0, 180 * 16);
            p.drawRoundedRect(QRectF(cx - 6, top + head.height() * 0.3 - 12, w * 0.62, 18), 9, 9);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(cx, top - 8), 9, 9);
            return;
        }
        case Hair::Bangs:
            path.moveTo(head.left() + 2, top + 70);
            path.cubicTo(head.left(), top - 46, head.right(), top - 46, head.right() - 2, top + 70);
            path.cubicTo(head.right() - 30, top + 40, cx, top + 58, cx, top + 40);
            path.cubicTo(cx - 20, top + 60, head.left() + 20, top + 50, head.left() + 2, top + 70);
            break;
        case Hair::Spiky:
            path.moveTo(head.left() + 4, top + 60);
            for (int i = 0; i <= 6; ++i) {
                const double x = head.left() + 4 + (w - 8) * i / 6.0;
                path.lineTo(x, i % 2 ? top - 22 : top + 20);
            }
            path.lineTo(head.right() - 4, top + 60);
            path.cubicTo(head.right() - 20, top + 30, head.left() + 20, top + 30, head.left() + 4,
                         top + 60);
            break;
        case Hair::Bun:
        case Hair::Long:
        case Hair::Side:
            path.moveTo(head.left() + 2, top + 72);
            path.cubicTo(head.left() - 4, top - 46, head.right() + 4, top - 46, head.right() - 2,
                         top + 72);
            path.cubicTo(head.right() - 40, top + 36, cx - 10, top + 30, cx - 24, top + 18);
            path.cubicTo(cx - 40, top + 44, head.left() + 16, top + 50, head.left() + 2, top + 72);
            break;
        case Hair::Curly:
            for (int i = 0; i < 7; ++i) {
                const double a = kPi * (0.05 + 0.9 * i / 6.0);
                path.addEllipse(QPointF(cx - std::cos(a) * w * 0.46, top + 40 - std::sin(a) * 40),
                                26, 26);
            }
            break;
    }
    p.drawPath(path.simplified());
}

void DrawEyes(QPainter& p, const Face& f, double cx, double y) {
    const QColor ink(0x2a, 0x22, 0x2e);
    const double dx = 36;
    for (int side = -1; side <= 1; side += 2) {
        const QPointF e(cx + side * dx, y);
        p.setPen(Qt::NoPen);
        switch (f.eyes) {
            case Eyes::Dots:
                p.setBrush(ink);
                p.drawEllipse(e, 9, 9);
                break;
            case Eyes::Round:
            case Eyes::Glasses:
                p.setBrush(Qt::white);
                p.drawEllipse(e, 15, 16);
                p.setBrush(ink);
                p.drawEllipse(e + QPointF(2, 2), 9, 10);
                p.setBrush(Qt::white);
                p.drawEllipse(e + QPointF(5, -2), 3, 3);
                break;
            case Eyes::Happy:
                p.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap));
                p.setBrush(Qt::NoBrush);
                p.drawArc(QRectF(e.x() - 13, e.y() - 6, 26, 22), 20 * 16, 140 * 16);
                break;
            case Eyes::Wink:
                if (side < 0) {
                    p.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(e + QPointF(-12, 0), e + QPointF(12, 0));
                } else {
                    p.setBrush(ink);
                    p.drawEllipse(e, 10, 12);
                    p.setBrush(Qt::white);
                    p.drawEllipse(e + QPointF(3, -4), 3, 3);
                }
                break;
            case Eyes::Sleepy:
                p.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap));
                p.setBrush(Qt::NoBrush);
                p.drawArc(QRectF(e.x() - 13, e.y() - 14, 26, 22), 200 * 16, 140 * 16);
                break;
        }
        if (f.eyes == Eyes::Glasses) {
            p.setPen(QPen(ink, 5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(e.x() - 24, e.y() - 20, 48, 40), 12, 12);
        }
    }
    if (f.eyes == Eyes::Glasses) {
        p.setPen(QPen(ink, 5));
        p.drawLine(QPointF(cx - dx + 24, y - 4), QPointF(cx + dx - 24, y - 4));
    }
    p.setPen(Qt::NoPen);
}

void DrawMouth(QPainter& p, const Face& f, double cx, double y) {
    const QColor ink(0x2a, 0x22, 0x2e), red(0xd9, 0x4a, 0x5a);
    switch (f.mouth) {
        case Mouth::Smile:
            p.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(cx - 26, y - 22, 52, 40), 200 * 16, 140 * 16);
            break;
        case Mouth::Open:
        case Mouth::Tongue: {
            QPainterPath m;
            m.moveTo(cx - 28, y - 4);
            m.cubicTo(cx - 24, y + 34, cx + 24, y + 34, cx + 28, y - 4);
            m.closeSubpath();
            p.setBrush(ink);
            p.drawPath(m);
            p.setBrush(red);
            if (f.mouth == Mouth::Tongue)
                p.drawEllipse(QPointF(cx + 6, y + 18), 13, 10);
            else
                p.drawEllipse(QPointF(cx, y + 16), 14, 6);
            break;
        }
        case Mouth::Grin: {
            QPainterPath m;
            m.moveTo(cx - 32, y - 6);
            m.cubicTo(cx - 26, y + 30, cx + 26, y + 30, cx + 32, y - 6);
            m.closeSubpath();
            p.setBrush(Qt::white);
            p.setPen(QPen(ink, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(m);
            p.drawLine(QPointF(cx - 30, y + 2), QPointF(cx + 30, y + 2));
            break;
        }
        case Mouth::Small:
            p.setBrush(red.darker(120));
            p.drawEllipse(QPointF(cx, y + 4), 9, 8);
            break;
    }
    p.setPen(Qt::NoPen);
}

}  // namespace

QImage MakeAvatar(int number, int size) {
    const Face& f = kFaces[number % 12];
    QImage image = Blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    p.setPen(Qt::NoPen);

    QRadialGradient bg(QPointF(128, 96), 200);
    bg.setColorAt(0, f.background.lighter(118));
    bg.setColorAt(1, f.background.darker(112));
    p.setBrush(bg);
    p.drawRect(QRectF(0, 0, 256, 256));

    // Shoulders in a darker shade of the background.
    p.setBrush(f.background.darker(150));
    p.drawEllipse(QPointF(128, 300), 110, 90);

    const QRectF head(56, 58, 144, 150);
    DrawHairBack(p, f, head);
    p.setBrush(f.skin.darker(112));
    p.drawRect(QRectF(110, 190, 36, 30));  // neck
    DrawHead(p, f, head);
    DrawHairFront(p, f, head);

    const double cx = head.center().x();
    DrawEyes(p, f, cx, head.top() + 82);
    if (f.cheeks) {
        p.setBrush(QColor(0xf0, 0x70, 0x80, 90));
        p.drawEllipse(QPointF(cx - 50, head.top() + 110), 14, 9);
        p.drawEllipse(QPointF(cx + 50, head.top() + 110), 14, 9);
    }
    DrawMouth(p, f, cx, head.top() + 118);
    return image;
}
