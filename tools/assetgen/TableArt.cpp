#include "TableArt.h"

#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "Paint.h"

using namespace paint;

namespace {

// ---------------------------------------------------------------- shared pieces

// Brushed silver around a centre, for the robots' rings.
QConicalGradient SilverAround(QPointF centre) {
    QConicalGradient g(centre, 120);
    const QColor stops[] = {QColor(0xfa, 0xfc, 0xff), QColor(0x7d, 0x86, 0x92),
                            QColor(0xd6, 0xdc, 0xe4), QColor(0x6a, 0x72, 0x7e),
                            QColor(0xf4, 0xf7, 0xfb), QColor(0xa4, 0xac, 0xb8),
                            QColor(0x62, 0x6a, 0x76), QColor(0xc8, 0xcf, 0xd8)};
    for (int i = 0; i < 8; ++i) g.setColorAt(i / 8.0, stops[i]);
    g.setColorAt(1.0, stops[0]);
    return g;
}

QLinearGradient Silver(QPointF from, QPointF to) {
    QLinearGradient g(from, to);
    g.setColorAt(0.0, QColor(0xfa, 0xfc, 0xff));
    g.setColorAt(0.3, QColor(0xc4, 0xcb, 0xd4));
    g.setColorAt(0.55, QColor(0x6e, 0x76, 0x82));
    g.setColorAt(0.8, QColor(0xb8, 0xc0, 0xca));
    g.setColorAt(1.0, QColor(0x5a, 0x62, 0x6e));
    return g;
}

// A metal ring between the radii with a dark hairline at both edges: gold, or silver.
void MetalRing(QPainter& p, QPointF centre, double outer, double inner, bool gold) {
    if (gold) {
        GoldRing(p, centre, outer, inner);
        return;
    }
    QPainterPath ring = Circle(centre, outer).subtracted(Circle(centre, inner));
    p.fillPath(ring, SilverAround(centre));
    QLinearGradient bevel(centre - QPointF(0, outer), centre + QPointF(0, outer));
    bevel.setColorAt(0, QColor(255, 255, 255, 90));
    bevel.setColorAt(0.5, QColor(255, 255, 255, 0));
    bevel.setColorAt(1, QColor(10, 20, 40, 100));
    p.fillPath(ring, bevel);
    const double hair = std::max(1.0, (outer - inner) * 0.12);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x1c, 0x24, 0x30, 200), hair));
    p.drawEllipse(centre, outer - hair / 2, outer - hair / 2);
    p.drawEllipse(centre, inner + hair / 2, inner + hair / 2);
    p.restore();
}

// Strokes `shape`'s outline with polished gold (or silver) of the given width.
void Rim(QPainter& p, const QPainterPath& shape, double width, bool gold = true) {
    const QRectF b = shape.boundingRect();
    p.save();
    p.setBrush(Qt::NoBrush);
    if (gold)
        p.setPen(QPen(QBrush(Gold(b.topLeft(), b.bottomLeft())), width));
    else
        p.setPen(QPen(QBrush(Silver(b.topLeft(), b.bottomLeft())), width));
    p.drawPath(shape);
    p.restore();
}

// Lettering in ivory with a soft drop shadow, fitted into `box`.
void Word(QPainter& p, const QString& text, const QRectF& box, double spacing = 0,
          int weight = QFont::Black) {
    const QPainterPath word = Lettering(text, box, weight, spacing);
    SoftShadow(p, word, box.height() * 0.08, QColor(0, 0, 0, 150), QPointF(0, box.height() * 0.07));
    const QRectF b = word.boundingRect();
    QLinearGradient fill(b.topLeft(), b.bottomLeft());
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(0.55, tone::kIvory);
    fill.setColorAt(1, QColor(0xf0, 0xe2, 0xbc));
    p.fillPath(word, fill);
}

// Erases what lies inside `shape`, with a soft edge of about `soft` pixels.
void ClearInside(QPainter& p, const QPainterPath& shape, double soft) {
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    SoftShadow(p, shape, soft, QColor(0, 0, 0, 255));
    p.restore();
}

// The outline of a stadium (a rectangle with half-round ends) inset by `by`.
QPainterPath Stadium(const QRectF& outer, double by) {
    const QRectF r = outer.adjusted(by, by, -by, -by);
    return RoundRect(r, r.height() / 2);
}

// ---------------------------------------------------------------- the table

// The rail's outer edge and the cloth inside it (see TableArt.h).
const QRectF kTableRect(170, 110, 940, 468);
constexpr double kRailWidth = 40;

// Scales the colour of every drawn pixel of `layer` by a small random amount (cloth grain)
// and a slow mottling, so that the felt does not look like plastic.
void Grain(QImage& layer, const QRect& area, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> grain(-0.05, 0.05);
    // A coarse grid of random values, read bilinearly: soft patches of lighter and darker cloth.
    constexpr int kCells = 24;
    std::vector<double> mottle((kCells + 1) * (kCells + 1));
    for (double& v : mottle) v = grain(rng) * 0.9;
    auto patch = [&](double u, double v) {
        const double x = u * kCells, y = v * kCells;
        const int i = std::min(int(x), kCells - 1), j = std::min(int(y), kCells - 1);
        const double fx = x - i, fy = y - j;
        auto at = [&](int a, int b) { return mottle[b * (kCells + 1) + a]; };
        return (at(i, j) * (1 - fx) + at(i + 1, j) * fx) * (1 - fy) +
               (at(i, j + 1) * (1 - fx) + at(i + 1, j + 1) * fx) * fy;
    };
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb px = line[x];
            const int a = qAlpha(px);
            if (a == 0) continue;
            const double f = 1 + grain(rng) +
                             patch(double(x - area.left()) / area.width(),
                                   double(y - area.top()) / area.height());
            auto scale = [&](int c) { return std::clamp(int(std::lround(c * f)), 0, a); };
            line[x] = qRgba(scale(qRed(px)), scale(qGreen(px)), scale(qBlue(px)), a);
        }
    }
}

// A faint diamond trellis woven into the room's carpet.
void Trellis(QPainter& p, const QRectF& area, double step, const QColor& colour) {
    p.save();
    p.setPen(QPen(colour, 1.2));
    for (double x = area.left() - area.height(); x < area.right() + area.height(); x += step) {
        p.drawLine(QPointF(x, area.top()), QPointF(x + area.height() * 0.6, area.bottom()));
        p.drawLine(QPointF(x, area.bottom()), QPointF(x + area.height() * 0.6, area.top()));
    }
    p.restore();
}

// Every border of `area` fades into `colour` over `depth` pixels.
void FadeEdges(QPainter& p, const QRectF& area, double depth, const QColor& colour) {
    QColor clear = colour;
    clear.setAlpha(0);
    const struct {
        QPointF from, to;
        QRectF band;
    } edges[] = {
        {area.topLeft(), area.topLeft() + QPointF(0, depth),
         QRectF(area.left(), area.top(), area.width(), depth)},
        {area.bottomLeft(), area.bottomLeft() - QPointF(0, depth),
         QRectF(area.left(), area.bottom() - depth, area.width(), depth)},
        {area.topLeft(), area.topLeft() + QPointF(depth * 1.4, 0),
         QRectF(area.left(), area.top(), depth * 1.4, area.height())},
        {area.topRight(), area.topRight() - QPointF(depth * 1.4, 0),
         QRectF(area.right() - depth * 1.4, area.top(), depth * 1.4, area.height())},
    };
    for (const auto& e : edges) {
        QLinearGradient g(e.from, e.to);
        g.setColorAt(0, colour);
        g.setColorAt(1, clear);
        p.fillRect(e.band, g);
    }
}

void DashedOutline(QPainter& p, const QPainterPath& path, const QColor& colour, double width,
                   double dash, double gap) {
    QPen pen(colour, width, Qt::CustomDashLine, Qt::RoundCap);
    pen.setDashPattern({dash / width, gap / width});
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(pen);
    p.drawPath(path);
    p.restore();
}

// One colouring of the room and the table: the practice table's, and the online table's five.
struct Look {
    QColor roomCentre, roomMid;  // the carpet, lit round the table, dark at its borders
    QColor cloth[4];             // the cloth from under the lamp out to the rail
    QColor leather[3];           // the rail's padding from its top to its bottom
    QColor stitch;               // the rail's stitching
    bool silver = false;         // the bead between rail and cloth: silver, else gold
    enum class Carpet { Trellis, Suits, Rays } carpet = Carpet::Trellis;
    QColor pattern{255, 255, 255, 7};  // the carpet's woven pattern
};

const Look kPracticeLook{
    {0x16, 0x44, 0x33},
    {0x0c, 0x2b, 0x20},
    {{0x2c, 0x90, 0x5e}, {0x1d, 0x70, 0x46}, {0x11, 0x50, 0x31}, {0x0b, 0x3d, 0x25}},
    {{0x5a, 0x36, 0x22}, {0x3a, 0x21, 0x13}, {0x1a, 0x0d, 0x06}},
    {0xb0, 0x84, 0x5a}};

// The online looks, by the table screen's category: diamonds, chips, tournament in diamonds,
// private and come-and-play, tournament in chips.
const Look kOnlineLooks[5] = {
    // Diamonds: sapphire cloth in a midnight room, navy leather, silver bead.
    {{0x12, 0x2e, 0x50},
     {0x09, 0x1a, 0x30},
     {{0x2f, 0x82, 0xcc}, {0x1f, 0x60, 0xa6}, {0x13, 0x40, 0x76}, {0x0b, 0x2a, 0x52}},
     {{0x2c, 0x3a, 0x56}, {0x18, 0x22, 0x36}, {0x08, 0x0c, 0x16}},
     {0x9c, 0xb4, 0xd4},
     true,
     Look::Carpet::Suits,
     {200, 230, 255, 9}},
    // Chips: wine-red cloth in a plum room, black leather, gold bead.
    {{0x40, 0x14, 0x24},
     {0x26, 0x0a, 0x14},
     {{0xb4, 0x32, 0x50}, {0x8e, 0x20, 0x3a}, {0x62, 0x14, 0x28}, {0x44, 0x0c, 0x1c}},
     {{0x34, 0x22, 0x22}, {0x1e, 0x12, 0x12}, {0x0a, 0x05, 0x06}},
     {0xc8, 0x8a, 0x7a},
     false,
     Look::Carpet::Suits,
     {255, 200, 220, 9}},
    // Tournament in diamonds: royal purple under golden rays, black leather.
    {{0x2c, 0x18, 0x48},
     {0x18, 0x0a, 0x2c},
     {{0x7c, 0x4c, 0xcc}, {0x5c, 0x32, 0xa2}, {0x3e, 0x1e, 0x74}, {0x2a, 0x10, 0x52}},
     {{0x2c, 0x24, 0x2a}, {0x18, 0x12, 0x1a}, {0x08, 0x05, 0x08}},
     {0xd8, 0xb0, 0x60},
     false,
     Look::Carpet::Rays,
     {255, 220, 150, 10}},
    // Private and come-and-play: deep teal cloth on a dark lagoon carpet, brown leather.
    {{0x0e, 0x3a, 0x3a},
     {0x07, 0x22, 0x22},
     {{0x20, 0x9c, 0x96}, {0x16, 0x78, 0x72}, {0x0e, 0x54, 0x50}, {0x08, 0x3a, 0x38}},
     {{0x5a, 0x36, 0x22}, {0x3a, 0x21, 0x13}, {0x1a, 0x0d, 0x06}},
     {0xb0, 0x84, 0x5a}},
    // Tournament in chips: onyx cloth in a bronze room under golden rays, oxblood leather.
    {{0x30, 0x24, 0x16},
     {0x1a, 0x13, 0x0a},
     {{0x4a, 0x4c, 0x52}, {0x34, 0x36, 0x3c}, {0x22, 0x23, 0x28}, {0x15, 0x16, 0x1a}},
     {{0x5c, 0x18, 0x22}, {0x3c, 0x0e, 0x16}, {0x1a, 0x05, 0x08}},
     {0xd8, 0xb0, 0x60},
     false,
     Look::Carpet::Rays,
     {255, 220, 150, 10}},
};

// The room: a dark carpet lit around the table, its borders the window's colour.
void Room(QPainter& p, const Look& look) {
    const QRectF screen(0, 0, 1280, 720);
    QRadialGradient room(QPointF(640, 350), 820);
    room.setColorAt(0, look.roomCentre);
    room.setColorAt(0.45, look.roomMid);
    room.setColorAt(1, tone::kWindow);
    p.fillRect(screen, room);
    switch (look.carpet) {
        case Look::Carpet::Trellis:
            Trellis(p, screen, 46, look.pattern);
            break;
        case Look::Carpet::Suits:
            Trellis(p, screen, 46, look.pattern);
            SuitLattice(p, screen, 92, look.pattern);
            break;
        case Look::Carpet::Rays:
            Rays(p, QPointF(640, 344), 900, 32, 14);
            Trellis(p, screen, 46, look.pattern);
            break;
    }
    Spotlight(p, QPointF(640, 340), 720, 430, QColor(255, 236, 190, 26));
}

// The table standing in the room: its shadow on the carpet, the padded rail, the cloth, the
// betting line, and (with `houseMark`) the house's name printed faintly into the cloth.
void Table(QPainter& p, const Look& look, bool houseMark) {
    const QPainterPath outer = Stadium(kTableRect, 0);
    const QPainterPath cloth = Stadium(kTableRect, kRailWidth);
    // The table stands on the carpet: a wide soft shadow and a tight one under the rail.
    SoftShadow(p, outer, 34, QColor(0, 0, 0, 200), QPointF(0, 26));
    SoftShadow(p, outer, 10, QColor(0, 0, 0, 170), QPointF(0, 8));

    // The padded rail: leather, lit from above, rounded like a tube.
    QLinearGradient leather(kTableRect.topLeft(), kTableRect.bottomLeft());
    leather.setColorAt(0, look.leather[0]);
    leather.setColorAt(0.35, look.leather[1]);
    leather.setColorAt(1, look.leather[2]);
    p.fillPath(outer, leather);
    p.save();
    p.setClipPath(outer.subtracted(cloth));
    // The crown of the padding catches the light; its two edges fall into shade.
    SoftShadow(p, Stroke(Stadium(kTableRect, kRailWidth * 0.45), kRailWidth * 0.32), 9,
               QColor(255, 226, 190, 70), QPointF(0, -2));
    SoftShadow(p, Stroke(Stadium(kTableRect, 0), 8), 8, QColor(0, 0, 0, 150));
    SoftShadow(p, Stroke(Stadium(kTableRect, kRailWidth), 10), 7, QColor(0, 0, 0, 170));
    // A sheen along the top of the rail, where the room's light falls.
    Spotlight(p, QPointF(640, kTableRect.top() + 14), 420, 18, QColor(255, 240, 215, 60));
    Spotlight(p, QPointF(640, kTableRect.bottom() - 12), 360, 12, QColor(255, 220, 180, 22));
    p.restore();
    // Stitching near both edges of the padding.
    QColor stitch = look.stitch;
    stitch.setAlpha(110);
    DashedOutline(p, Stadium(kTableRect, 6), stitch, 1.4, 4, 4);
    stitch.setAlpha(90);
    DashedOutline(p, Stadium(kTableRect, kRailWidth - 7), stitch, 1.4, 4, 4);

    // The cloth, on a layer of its own so that its grain touches nothing else.
    const QSize size(p.device()->width(), p.device()->height());
    QImage felt = Canvas(size.width(), size.height());
    {
        QPainter f(&felt);
        Smooth(f);
        const QRectF box = cloth.boundingRect();
        // Lit from above the middle: bright cloth under the lamp, deeper towards the rail.
        QRadialGradient g(QPointF(0, 0), box.width() * 0.62);
        g.setColorAt(0, look.cloth[0]);
        g.setColorAt(0.45, look.cloth[1]);
        g.setColorAt(0.8, look.cloth[2]);
        g.setColorAt(1, look.cloth[3]);
        f.setClipPath(cloth);
        f.translate(box.center().x(), box.center().y() - 30);
        f.scale(1, 0.56);
        f.fillRect(QRectF(-box.width(), -box.height() * 2, box.width() * 2, box.height() * 4), g);
    }
    Grain(felt, cloth.boundingRect().toAlignedRect().intersected(felt.rect()), 7);
    p.drawImage(0, 0, felt);

    p.save();
    p.setClipPath(cloth);
    // The betting line, printed faintly into the cloth.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xf3, 0xd2, 0x7a, 60), 2));
    p.drawPath(Stadium(kTableRect, kRailWidth + 54));
    p.setPen(QPen(QColor(0xf3, 0xd2, 0x7a, 26), 1));
    p.drawPath(Stadium(kTableRect, kRailWidth + 60));
    p.setPen(Qt::NoPen);
    if (houseMark) {
        const QPainterPath spade = Place(Spade(), QPointF(640, 300), 30);
        const QPainterPath word =
            Lettering("QUILLORA", QRectF(505, 338, 270, 42), QFont::Black, 14);
        QPainterPath mark = spade;
        mark.addPath(word);
        mark.addPath(Lettering("POKER", QRectF(590, 390, 100, 16), QFont::Bold, 24));
        p.fillPath(mark.translated(0, 1), QColor(0, 0, 0, 22));
        p.fillPath(mark, QColor(0xc8, 0xf0, 0xd8, 24));
    }
    // The rail's shadow on the cloth, deepest at the far side.
    SoftShadow(p, Stroke(cloth, 26), 16, QColor(0, 0, 0, 150), QPointF(0, 9));
    p.restore();

    // Trims: a bead between the rail and the cloth, a darker one at the rail's outer edge.
    p.setBrush(Qt::NoBrush);
    const QPointF top = kTableRect.topLeft(), bottom = kTableRect.bottomLeft();
    p.setPen(QPen(look.silver ? QBrush(Silver(top, bottom)) : QBrush(Gold(top, bottom)), 4.5));
    p.drawPath(Stadium(kTableRect, kRailWidth - 1));
    p.setPen(QPen(QColor(0x24, 0x14, 0x06, 200), 1.2));
    p.drawPath(Stadium(kTableRect, kRailWidth + 1.8));
    p.setPen(
        QPen(look.silver ? QColor(0x6a, 0x78, 0x8c, 170) : QColor(0x8a, 0x5c, 0x2a, 170), 2.2));
    p.drawPath(Stadium(kTableRect, 1));
    p.setPen(Qt::NoPen);
}

// The vignette first, so that the borders end exactly in the window's colour and the picture
// meets the window without a step on wide screens.
void RoomBorders(QPainter& p) {
    const QRectF screen(0, 0, 1280, 720);
    Vignette(p, screen, 90);
    FadeEdges(p, screen, 70, tone::kWindow);
}

QImage TableFelt() {
    // Opaque: no alpha channel to store.
    QImage image(1280, 720, QImage::Format_RGB32);
    QPainter p(&image);
    Smooth(p);
    Room(p, kPracticeLook);
    Table(p, kPracticeLook, true);
    RoomBorders(p);
    return image;
}

// The online table's room, without the table: the screen lays the felt over it.
QImage PlayBackground(int look) {
    QImage image(1280, 720, QImage::Format_RGB32);
    QPainter p(&image);
    Smooth(p);
    Room(p, kOnlineLooks[look]);
    RoomBorders(p);
    return image;
}

// The online table alone on a clear canvas: its shadow, rail and cloth.
QImage PlayFelt(int look) {
    QImage image = Canvas(1280, 720);
    QPainter p(&image);
    Smooth(p);
    Table(p, kOnlineLooks[look], false);
    return image;
}

// ---------------------------------------------------------------- the seats

// A seat frame's silhouette (see TableArt.h): a rounded square holding the avatar window and
// the balance plate under it.
constexpr double kSeatWidth = 248, kSeatHeight = 292;
const QPointF kWellCentre(124, 110);
constexpr double kWellRadius = 84, kWellRing = 98;

QPainterPath SeatBody() {
    return RoundRect(QRectF(18, 4, 212, 212), 50).united(RoundRect(QRectF(4, 204, 240, 82), 41));
}

QImage SeatFrame(bool local) {
    QImage image = Canvas(int(kSeatWidth), int(kSeatHeight));
    QPainter p(&image);
    Smooth(p);
    const QPainterPath body = SeatBody();
    SoftShadow(p, body, 9, QColor(0, 0, 0, 170), QPointF(0, 6));
    // The local player's seat is warm bronze and gold; a robot's is slate and silver.
    const QColor base = local ? QColor(0x4a, 0x2e, 0x12) : QColor(0x22, 0x2e, 0x3e);
    p.fillPath(body, Lit(body.boundingRect(), base, 150, 210));
    Gloss(p, RoundRect(QRectF(18, 4, 212, 212), 50), 0.16);
    // The plate's inset, where the balance is written.
    const QPainterPath inset = RoundRect(QRectF(16, 220, 216, 60), 30);
    QLinearGradient well(QPointF(0, 220), QPointF(0, 280));
    well.setColorAt(0, QColor(0, 0, 0, 200));
    well.setColorAt(1, QColor(0, 0, 0, 130));
    p.fillPath(inset, well);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(local ? QColor(0xf3, 0xd2, 0x7a, 130) : QColor(0xc8, 0xd2, 0xde, 110), 1.6));
    p.drawPath(RoundRect(QRectF(16, 221, 216, 58), 29));
    p.restore();
    Rim(p, body, 5, local);
    // An inner hairline of light just inside the rim.
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1.5));
    p.drawPath(RoundRect(QRectF(24, 10, 200, 200), 44));
    p.restore();
    MetalRing(p, kWellCentre, kWellRing, kWellRadius - 1, local);
    if (local) {
        // Three small gold studs on the plate's seam mark the player's own seat.
        for (int i = -1; i <= 1; ++i) {
            const QPointF stud(kWellCentre.x() + i * 16, 213);
            p.fillPath(Circle(stud, 4.2), Gold(stud - QPointF(0, 4), stud + QPointF(0, 4)));
        }
    }
    // The window: clear, with a soft shade at its edge over the picture beneath.
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(Circle(kWellCentre, kWellRadius - 0.5), Qt::black);
    p.restore();
    QRadialGradient shade(kWellCentre, kWellRadius);
    shade.setColorAt(0.8, QColor(0, 0, 0, 0));
    shade.setColorAt(0.97, QColor(0, 0, 0, 110));
    shade.setColorAt(1, QColor(0, 0, 0, 150));
    p.fillPath(Circle(kWellCentre, kWellRadius), shade);
    return image;
}

// A halo round a seat frame: a soft band of `colour` along its outline with a bright edge.
QImage SeatGlow(const QColor& colour, bool winner) {
    constexpr double kMargin = 48;
    QImage image = Canvas(int(kSeatWidth + 2 * kMargin), int(kSeatHeight + 2 * kMargin));
    QPainter p(&image);
    Smooth(p);
    p.translate(kMargin, kMargin);
    const QPainterPath body = SeatBody();
    QColor soft = colour;
    soft.setAlpha(255);
    SoftShadow(p, Stroke(body, 22), 26, soft);
    SoftShadow(p, Stroke(body, 12), 10, colour.lighter(125));
    SoftShadow(p, Stroke(body, 6), 4, colour.lighter(160));
    ClearInside(
        p, RoundRect(QRectF(44, 30, 160, 160), 30).united(RoundRect(QRectF(30, 226, 188, 40), 20)),
        10);
    p.save();
    p.setBrush(Qt::NoBrush);
    QColor edge = colour.lighter(165);
    edge.setAlpha(230);
    p.setPen(QPen(edge, 3.5));
    p.drawPath(body);
    p.restore();
    if (winner) {
        Sparkle(p, QPointF(22, 8), 34);
        Sparkle(p, QPointF(232, 36), 24);
        Sparkle(p, QPointF(236, 276), 30);
        Sparkle(p, QPointF(4, 232), 20);
    }
    return image;
}

QImage TimerRing() {
    QImage image = Canvas(208, 208);
    QPainter p(&image);
    Smooth(p);
    const QPointF c(104, 104);
    const QPainterPath ring = Circle(c, 100).subtracted(Circle(c, 84));
    // White, lightly shaded so that the tint keeps a bevel.
    QLinearGradient g(QPointF(0, 4), QPointF(0, 204));
    g.setColorAt(0, Qt::white);
    g.setColorAt(0.5, QColor(0xf2, 0xf2, 0xf2));
    g.setColorAt(1, QColor(0xd2, 0xd2, 0xd2));
    p.fillPath(ring, g);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 255), 1.5));
    p.drawEllipse(c, 99, 99);
    p.restore();
    return image;
}

QImage SeatInvite() {
    QImage image = Canvas(200, 200);
    QPainter p(&image);
    Smooth(p);
    const QPointF c(100, 100);
    p.fillPath(Circle(c, 92), QColor(0, 0, 0, 120));
    QRadialGradient inner(c, 92);
    inner.setColorAt(0.6, QColor(255, 255, 255, 0));
    inner.setColorAt(1, QColor(255, 255, 255, 18));
    p.fillPath(Circle(c, 92), inner);
    DashedOutline(p, Circle(c, 88), QColor(0xf3, 0xd2, 0x7a, 200), 4, 10, 9);
    p.fillPath(Place(Person(), c + QPointF(0, 4), 46), QColor(0xfb, 0xf4, 0xe2, 70));
    // A small "+" badge: the seat is free.
    const QPointF b(150, 150);
    SoftShadow(p, Circle(b, 22), 4, QColor(0, 0, 0, 150), QPointF(0, 2));
    p.fillPath(Circle(b, 22), Lit(QRectF(b.x() - 22, b.y() - 22, 44, 44), tone::kEmerald));
    Rim(p, Circle(b, 22), 2.5);
    const QPainterPath plus = RoundRect(QRectF(b.x() - 12, b.y() - 3.5, 24, 7), 3)
                                  .united(RoundRect(QRectF(b.x() - 3.5, b.y() - 12, 7, 24), 3));
    p.fillPath(plus, Qt::white);
    return image;
}

// ---------------------------------------------------------------- tokens

QImage DealerButton() {
    QImage image = Canvas(80, 80);
    QPainter p(&image);
    Smooth(p);
    const QPointF c(40, 38);
    const double r = 34;
    SoftShadow(p, Circle(c, r), 4, QColor(0, 0, 0, 170), QPointF(0, 3));
    // The puck's edge, seen a little from above.
    p.fillPath(Circle(c + QPointF(0, 2.5), r), QColor(0xa8, 0xa2, 0x94));
    QRadialGradient face(c - QPointF(10, 12), r * 1.6);
    face.setColorAt(0, Qt::white);
    face.setColorAt(0.6, QColor(0xf6, 0xf2, 0xe8));
    face.setColorAt(1, QColor(0xd8, 0xd0, 0xbe));
    p.fillPath(Circle(c, r), face);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xb0, 0x86, 0x2c), 2.2));
    p.drawEllipse(c, r - 5, r - 5);
    p.setPen(QPen(QColor(0x80, 0x78, 0x6a, 160), 1));
    p.drawEllipse(c, r - 0.5, r - 0.5);
    p.restore();
    const QPainterPath d = Lettering("D", QRectF(c.x() - 13, c.y() - 17, 26, 34), QFont::Black);
    p.fillPath(d.translated(0, 1), QColor(255, 255, 255, 160));
    p.fillPath(d, tone::kInk);
    Gloss(p, Circle(c, r), 0.3);
    return image;
}

// One chip lying flat, seen a little from above: its edge band with stripes, then its face.
void FlatChip(QPainter& p, QPointF top, double rx, double ry, double thickness,
              const QColor& body) {
    const QRectF upper(top.x() - rx, top.y() - ry, 2 * rx, 2 * ry);
    QPainterPath side;
    side.moveTo(upper.left(), top.y());
    side.lineTo(upper.left(), top.y() + thickness);
    side.arcTo(upper.translated(0, thickness), 180, 180);
    side.lineTo(upper.right(), top.y());
    side.arcTo(upper, 0, -180);
    side.closeSubpath();
    QLinearGradient band(upper.topLeft(), upper.topRight());
    band.setColorAt(0, body.darker(220));
    band.setColorAt(0.35, body.darker(120));
    band.setColorAt(0.7, body.darker(150));
    band.setColorAt(1, body.darker(260));
    p.fillPath(side, band);
    // The ivory inserts show on the edge as short bars, narrower towards the sides.
    p.save();
    p.setClipPath(side);
    for (int i = 0; i < 6; ++i) {
        const double a = kPi * (i + 0.5) / 6;
        const double x = top.x() - rx * std::cos(a);
        const double w = rx * 0.22 * std::sin(a);
        p.fillRect(QRectF(x - w / 2, top.y() - ry, w, 2 * ry + thickness + 2),
                   QColor(0xf6, 0xee, 0xda, 220));
    }
    p.restore();
    p.save();
    p.translate(top);
    p.scale(1, ry / rx);
    Chip(p, QPointF(0, 0), rx, body);
    p.restore();
}

QImage ChipStack() {
    QImage image = Canvas(96, 96);
    QPainter p(&image);
    Smooth(p);
    QPainterPath floor;
    floor.addEllipse(QPointF(48, 80), 38, 11);
    SoftShadow(p, floor, 5, QColor(0, 0, 0, 150));
    const QColor chips[] = {QColor(0x22, 0x22, 0x2a), tone::kSapphire, tone::kEmerald, tone::kRuby};
    for (int i = 0; i < 4; ++i)
        FlatChip(p, QPointF(48 + (i % 2 ? 1.5 : -1), 66 - i * 11), 36, 15, 10, chips[i]);
    Sparkle(p, QPointF(26, 18), 12, 200);
    return image;
}

QImage PotPlate() {
    QImage image = Canvas(336, 80);
    QPainter p(&image);
    Smooth(p);
    const QPainterPath plate = RoundRect(QRectF(4, 8, 328, 64), 32);
    SoftShadow(p, plate, 6, QColor(0, 0, 0, 160), QPointF(0, 4));
    QLinearGradient fill(QPointF(0, 8), QPointF(0, 72));
    fill.setColorAt(0, QColor(0x12, 0x1a, 0x22, 235));
    fill.setColorAt(1, QColor(0x04, 0x08, 0x0c, 235));
    p.fillPath(plate, fill);
    Rim(p, plate, 3);
    const QPointF socket(40, 40);
    MetalRing(p, socket, 30, 25, true);
    p.fillPath(Circle(socket, 25), QColor(0, 0, 0, 160));
    Gloss(p, plate, 0.14);
    return image;
}

// ---------------------------------------------------------------- marks, banners, buttons

QImage Mark(const QString& text, const QColor& base) {
    QImage image = Canvas(168, 60);
    QPainter p(&image);
    Smooth(p);
    const QPainterPath pill = RoundRect(QRectF(5, 4, 158, 48), 24);
    SoftShadow(p, pill, 4, QColor(0, 0, 0, 160), QPointF(0, 3));
    p.fillPath(pill, Lit(pill.boundingRect(), base, 145, 170));
    Rim(p, pill, 2.6);
    Gloss(p, pill, 0.3);
    Word(p, text, QRectF(26, 17, 116, 22), 6, QFont::Bold);
    return image;
}

QImage HintBanner() {
    QImage image = Canvas(760, 96);
    QPainter p(&image);
    Smooth(p);
    const QPainterPath plate = RoundRect(QRectF(8, 6, 744, 80), 40);
    SoftShadow(p, plate, 9, QColor(0, 0, 0, 170), QPointF(0, 5));
    QLinearGradient fill(QPointF(0, 6), QPointF(0, 86));
    fill.setColorAt(0, QColor(0x1e, 0x2b, 0x38, 240));
    fill.setColorAt(1, QColor(0x08, 0x0e, 0x14, 240));
    p.fillPath(plate, fill);
    Rim(p, plate, 3);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xf3, 0xd2, 0x7a, 70), 1.4));
    p.drawPath(RoundRect(QRectF(16, 14, 728, 64), 32));
    p.restore();
    // Gold diamonds at both ends.
    for (const double x : {40.0, 720.0}) {
        const QPainterPath d = Place(Diamond(), QPointF(x, 46), 9, 12);
        FillGold(p, d);
    }
    Gloss(p, plate, 0.16);
    return image;
}

QImage WinnerLabel() {
    QImage image = Canvas(760, 176);
    QPainter p(&image);
    Smooth(p);
    const QColor ruby(0xc4, 0x1e, 0x3e);
    // The ribbon's tails behind the band, each with a notch and a fold.
    for (int side = 0; side < 2; ++side) {
        p.save();
        if (side) {
            p.translate(760, 0);
            p.scale(-1, 1);
        }
        QPainterPath tail;
        tail.moveTo(14, 88);
        tail.lineTo(134, 88);
        tail.lineTo(134, 166);
        tail.lineTo(14, 166);
        tail.lineTo(44, 127);
        tail.closeSubpath();
        SoftShadow(p, tail, 6, QColor(0, 0, 0, 150), QPointF(0, 4));
        QLinearGradient g(QPointF(0, 88), QPointF(0, 166));
        g.setColorAt(0, ruby.darker(130));
        g.setColorAt(1, ruby.darker(200));
        p.fillPath(tail, g);
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QBrush(Gold(QPointF(0, 88), QPointF(0, 166))), 3));
        p.drawLine(QPointF(20, 95), QPointF(134, 95));
        p.drawLine(QPointF(20, 159), QPointF(134, 159));
        p.restore();
        QPainterPath fold;
        fold.moveTo(110, 146);
        fold.lineTo(134, 146);
        fold.lineTo(134, 166);
        fold.closeSubpath();
        p.fillPath(fold, ruby.darker(300));
        p.restore();
    }
    // The band the text is written on.
    const QPainterPath band = RoundRect(QRectF(100, 56, 560, 92), 10);
    SoftShadow(p, band, 9, QColor(0, 0, 0, 170), QPointF(0, 5));
    QLinearGradient g(QPointF(0, 56), QPointF(0, 148));
    g.setColorAt(0, ruby.lighter(135));
    g.setColorAt(0.45, ruby);
    g.setColorAt(1, ruby.darker(170));
    p.fillPath(band, g);
    Rim(p, band, 5);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xf3, 0xd2, 0x7a, 120), 1.5));
    p.drawPath(RoundRect(QRectF(110, 64, 540, 76), 6));
    p.restore();
    Gloss(p, band, 0.28);
    // Three gold stars over the middle.
    const struct {
        QPointF at;
        double r;
    } stars[] = {{{380, 30}, 27}, {{330, 42}, 16}, {{430, 42}, 16}};
    for (const auto& s : stars) {
        const QPainterPath star = Place(Star(5, 0.46), s.at, s.r);
        SoftShadow(p, star, 4, QColor(0, 0, 0, 150), QPointF(0, 3));
        FillGold(p, star);
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(tone::kGoldDark, 1.2));
        p.drawPath(star);
        p.restore();
    }
    Sparkle(p, QPointF(402, 16), 14, 220);
    Sparkle(p, QPointF(118, 60), 18, 200);
    Sparkle(p, QPointF(646, 142), 16, 180);
    return image;
}

// An option button: a raised, round-cornered jewel-tone key with a gold rim and its word.
// The call button keeps a slot under its word for the amount.
QImage OptionButton(const QString& word, const QColor& base, bool amountSlot) {
    QImage image = Canvas(288, 104);
    QPainter p(&image);
    Smooth(p);
    const QPainterPath face = RoundRect(QRectF(8, 6, 272, 84), 30);
    SoftShadow(p, face, 6, QColor(0, 0, 0, 170), QPointF(0, 9));
    // The key's side, under its face.
    p.fillPath(face.translated(0, 7), base.darker(260));
    p.fillPath(face, Lit(face.boundingRect(), base, 150, 175));
    Rim(p, face, 3.2);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 55), 1.5));
    p.drawPath(RoundRect(QRectF(14, 12, 260, 72), 25));
    p.restore();
    Gloss(p, face, 0.34);
    if (amountSlot) {
        const QPainterPath slot = RoundRect(QRectF(40, 58, 208, 28), 14);
        p.fillPath(slot, QColor(0, 0, 0, 95));
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 45), 1.2));
        p.drawPath(slot.translated(0, 1));
        p.restore();
        Word(p, word, QRectF(40, 22, 208, 28), 6);
    } else {
        Word(p, word, QRectF(36, 30, 216, 36), 6);
    }
    return image;
}

// ---------------------------------------------------------------- card overlays

const QRectF kCard(0, 0, 200, 280);
constexpr double kCardCorner = 14;

QImage CardGlow() {
    QImage image = Canvas(240, 336);
    QPainter p(&image);
    Smooth(p);
    const QPainterPath card = RoundRect(kCard.translated(20, 28), kCardCorner);
    SoftShadow(p, Stroke(card, 14), 15, QColor(0xff, 0xc2, 0x30, 255));
    SoftShadow(p, Stroke(card, 7), 5, QColor(0xff, 0xe8, 0x8a, 240));
    ClearInside(p, RoundRect(kCard.translated(20, 28).adjusted(12, 12, -12, -12), 8), 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xff, 0xf6, 0xc8), 3));
    p.drawPath(card);
    return image;
}

QImage CardShine() {
    QImage image = Canvas(int(kCard.width()), int(kCard.height()));
    QPainter p(&image);
    Smooth(p);
    const QPainterPath card = RoundRect(kCard.adjusted(0.5, 0.5, -0.5, -0.5), kCardCorner);
    QLinearGradient sweep(kCard.topLeft(), kCard.bottomRight());
    sweep.setColorAt(0, QColor(255, 255, 255, 0));
    sweep.setColorAt(0.26, QColor(255, 255, 255, 0));
    sweep.setColorAt(0.34, QColor(255, 255, 255, 85));
    sweep.setColorAt(0.39, QColor(255, 255, 255, 18));
    sweep.setColorAt(0.43, QColor(255, 255, 255, 55));
    sweep.setColorAt(0.48, QColor(255, 255, 255, 0));
    sweep.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(card, sweep);
    QRadialGradient corner(QPointF(20, 16), 150);
    corner.setColorAt(0, QColor(255, 255, 255, 50));
    corner.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(card, corner);
    return image;
}

// ---------------------------------------------------------------- the online table's marks

// Ink pressed into the cloth: a faint dark shade under a light print of `colour`.
void Print(QPainter& p, const QPainterPath& shape, const QColor& colour) {
    p.fillPath(shape.translated(0, 2), QColor(0, 0, 0, 60));
    p.fillPath(shape, colour);
}

// A round mark printed into the cloth beside the cards, 256 x 256: a ring with the house's
// spade in the middle and its name under it. Diamond tables ring it with gems, chip tables
// with a chip's edge inserts.
QImage SideLogo(bool diamonds) {
    QImage image = Canvas(256, 256);
    QPainter p(&image);
    Smooth(p);
    const QPointF c(128, 128);
    const QColor ink = diamonds ? QColor(0xd8, 0xee, 0xff, 120) : QColor(0xff, 0xc8, 0xd8, 120);
    QPainterPath mark = Circle(c, 122).subtracted(Circle(c, 112));
    mark.addPath(Circle(c, 102).subtracted(Circle(c, 99)));
    for (int i = 0; i < 8; ++i) {
        const double a = 22.5 + i * 45;
        if (diamonds) {
            const QPointF at =
                c + QPointF(111 * std::cos(a * kPi / 180), -111 * std::sin(a * kPi / 180));
            mark = mark.subtracted(Place(Diamond(), at, 10, 14));
            mark.addPath(Place(Diamond(), at, 6, 9));
        } else {
            mark = mark.united(RingSector(c, 122, 99, a - 9, 18));
        }
    }
    mark.addPath(Place(Spade(), c - QPointF(0, 22), 46));
    mark.addPath(Lettering("QUILLORA", QRectF(58, 150, 140, 26), QFont::Black, 4));
    Print(p, mark, ink);
    // A lighter gleam on the spade's shoulder, as if the print caught the lamp.
    p.save();
    p.setClipPath(Place(Spade(), c - QPointF(0, 22), 46));
    Spotlight(p, c - QPointF(14, 44), 40, 26, QColor(255, 255, 255, 50));
    p.restore();
    return image;
}

// The house's name printed into the cloth under the cards, 560 x 160: a spade between two
// rules over the wordmark, and a small line under it.
QImage CenterLogo() {
    QImage image = Canvas(560, 160);
    QPainter p(&image);
    Smooth(p);
    const QColor ink(0xf3, 0xd2, 0x7a, 120);
    QPainterPath mark = Place(Spade(), QPointF(280, 30), 24);
    for (const double side : {-1.0, 1.0}) {
        QPainterPath rule;
        rule.moveTo(280 + side * 40, 34);
        rule.lineTo(280 + side * 250, 34);
        mark.addPath(Stroke(rule, 3));
        mark.addPath(Place(Diamond(), QPointF(280 + side * 262, 34), 6, 8));
    }
    mark.addPath(Lettering("QUILLORA", QRectF(40, 62, 480, 62), QFont::Black, 22));
    mark.addPath(Lettering("TEXAS HOLD'EM", QRectF(180, 134, 200, 18), QFont::Bold, 10));
    Print(p, mark, ink);
    return image;
}

// A speech bubble over a seat, 320 x 144: an ivory balloon with a gold hairline and its tail
// at the bottom left (inside the 48-pixel corners, so that it also stretches as a frame).
QImage ChatBubble() {
    QImage image = Canvas(320, 144);
    QPainter p(&image);
    Smooth(p);
    QPainterPath balloon = RoundRect(QRectF(6, 4, 308, 106), 40);
    QPainterPath tail;
    tail.moveTo(20, 96);
    tail.lineTo(46, 108);
    tail.quadTo(34, 122, 24, 140);
    tail.quadTo(24, 118, 20, 96);
    tail.closeSubpath();
    balloon = balloon.united(tail);
    SoftShadow(p, balloon, 6, QColor(0, 0, 0, 150), QPointF(0, 4));
    QLinearGradient fill(QPointF(0, 4), QPointF(0, 140));
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(0.6, tone::kIvory);
    fill.setColorAt(1, QColor(0xef, 0xe2, 0xc4));
    p.fillPath(balloon, fill);
    Rim(p, balloon, 2.2);
    Gloss(p, RoundRect(QRectF(6, 4, 308, 106), 40), 0.25);
    return image;
}

// A stopwatch: gold case, ivory dial, a hand on the last minutes.
void Stopwatch(QPainter& p, QPointF c, double r) {
    const QPainterPath crown =
        RoundRect(QRectF(c.x() - r * 0.18, c.y() - r * 1.3, r * 0.36, r * 0.26), r * 0.06);
    const QPainterPath stem =
        RoundRect(QRectF(c.x() - r * 0.08, c.y() - r * 1.08, r * 0.16, r * 0.16), 1);
    QPainterPath knob;
    knob.addPath(RoundRect(QRectF(-r * 0.12, -r * 1.12, r * 0.24, r * 0.18), r * 0.05));
    QTransform turn;
    turn.translate(c.x(), c.y());
    turn.rotate(45);
    const QPainterPath side = turn.map(knob);
    const QPainterPath all = Circle(c, r).united(crown).united(stem).united(side);
    SoftShadow(p, all, r * 0.12, QColor(0, 0, 0, 160), QPointF(0, r * 0.08));
    FillGold(p, crown.united(stem).united(side));
    GoldRing(p, c, r, r * 0.8);
    p.fillPath(Circle(c, r * 0.8),
               Lit(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), tone::kIvory, 105, 125));
    p.save();
    p.setPen(QPen(tone::kInk, r * 0.05, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        const double inner = i % 3 == 0 ? 0.56 : 0.64;
        p.drawLine(c + QPointF(r * inner * std::sin(a), -r * inner * std::cos(a)),
                   c + QPointF(r * 0.72 * std::sin(a), -r * 0.72 * std::cos(a)));
    }
    p.restore();
    // The last stretch of the dial in red: the time that is left.
    p.fillPath(RingSector(c, r * 0.5, 0, 90, 60), QColor(0xc4, 0x1e, 0x3e, 180));
    p.save();
    p.setPen(QPen(tone::kRuby, r * 0.07, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(-r * 0.52 * std::sin(kPi / 3), -r * 0.52 * std::cos(kPi / 3)));
    p.restore();
    p.fillPath(Circle(c, r * 0.08), tone::kInk);
    Gloss(p, Circle(c, r * 0.8), 0.35);
}

// The tournament's end countdown, 560 x 168: a dark glass plate with a gold rim, a stopwatch
// at its left and room for two lines of text (see TableArt.h).
QImage TournamentBanner() {
    QImage image = Canvas(560, 168);
    QPainter p(&image);
    Smooth(p);
    const QPainterPath plate = RoundRect(QRectF(8, 16, 544, 136), 34);
    SoftShadow(p, plate, 9, QColor(0, 0, 0, 170), QPointF(0, 6));
    QLinearGradient fill(QPointF(0, 16), QPointF(0, 152));
    fill.setColorAt(0, QColor(0x3a, 0x12, 0x22, 240));
    fill.setColorAt(0.5, QColor(0x24, 0x0a, 0x16, 240));
    fill.setColorAt(1, QColor(0x10, 0x04, 0x0a, 240));
    p.fillPath(plate, fill);
    Rim(p, plate, 4);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xf3, 0xd2, 0x7a, 80), 1.5));
    p.drawPath(RoundRect(QRectF(18, 26, 524, 116), 26));
    p.restore();
    Gloss(p, plate, 0.18);
    Stopwatch(p, QPointF(72, 88), 44);
    return image;
}

// ---------------------------------------------------------------- the table's buttons

// An open door with an arrow leaving through it.
QPainterPath LeaveGlyph(QPointF c, double h) {
    const QRectF frame(c.x() - h * 0.9, c.y() - h * 0.85, h * 1.1, h * 1.7);
    QPainterPath door =
        RoundRect(frame, h * 0.1)
            .subtracted(RoundRect(frame.adjusted(h * 0.16, h * 0.16, -h * 0.16, 0), h * 0.04));
    QPainterPath leaf;
    leaf.moveTo(frame.left() + h * 0.16, frame.top() + h * 0.16);
    leaf.lineTo(frame.left() + h * 0.62, frame.top() + h * 0.32);
    leaf.lineTo(frame.left() + h * 0.62, frame.bottom() - h * 0.04);
    leaf.lineTo(frame.left() + h * 0.16, frame.bottom());
    leaf.closeSubpath();
    door = door.united(leaf).subtracted(
        Circle(QPointF(frame.left() + h * 0.5, c.y() + h * 0.08), h * 0.07));
    QPainterPath shaft;
    shaft.moveTo(c.x() - h * 0.05, c.y());
    shaft.lineTo(c.x() + h * 0.62, c.y());
    QPainterPath head;
    head.moveTo(c.x() + h * 0.95, c.y());
    head.lineTo(c.x() + h * 0.5, c.y() - h * 0.42);
    head.lineTo(c.x() + h * 0.5, c.y() + h * 0.42);
    head.closeSubpath();
    QPainterPathStroker gap;
    gap.setWidth(h * 0.14);
    const QPainterPath arrow = Stroke(shaft, h * 0.24, Qt::FlatCap).united(head);
    return door.subtracted(gap.createStroke(arrow).united(arrow)).united(arrow);
}

// A speech balloon with three dots.
QPainterPath ChatGlyph(QPointF c, double h) {
    QPainterPath balloon =
        RoundRect(QRectF(c.x() - h * 0.95, c.y() - h * 0.75, h * 1.9, h * 1.2), h * 0.45);
    QPainterPath tail;
    tail.moveTo(c.x() - h * 0.5, c.y() + h * 0.3);
    tail.lineTo(c.x() - h * 0.6, c.y() + h * 0.9);
    tail.lineTo(c.x() - h * 0.05, c.y() + h * 0.38);
    tail.closeSubpath();
    balloon = balloon.united(tail);
    for (int i = -1; i <= 1; ++i)
        balloon = balloon.subtracted(Circle(c + QPointF(i * h * 0.5, -h * 0.15), h * 0.14));
    return balloon;
}

// A person with a plus beside them.
QPainterPath InviteGlyph(QPointF c, double h) {
    const QPainterPath person = Place(Person(), c + QPointF(-h * 0.22, h * 0.08), h * 0.82);
    const QPointF at = c + QPointF(h * 0.6, -h * 0.42);
    const QPainterPath plus =
        RoundRect(QRectF(at.x() - h * 0.36, at.y() - h * 0.11, h * 0.72, h * 0.22), h * 0.05)
            .united(RoundRect(QRectF(at.x() - h * 0.11, at.y() - h * 0.36, h * 0.22, h * 0.72),
                              h * 0.05));
    QPainterPathStroker gap;
    gap.setWidth(h * 0.2);
    return person.subtracted(gap.createStroke(plus).united(plus)).united(plus);
}

}  // namespace

QList<PictureJob> TablePictures() {
    QList<PictureJob> pictures = {
        {"table_felt", TableFelt},
        {"seat_frame_local", [] { return SeatFrame(true); }},
        {"seat_frame_robot", [] { return SeatFrame(false); }},
        {"seat_invite", SeatInvite},
        {"glow_turn", [] { return SeatGlow(tone::kCyan, false); }},
        {"glow_winner", [] { return SeatGlow(QColor(0xff, 0xc6, 0x3a), true); }},
        {"timer_ring", TimerRing},
        {"dealer_button", DealerButton},
        {"chip_stack", ChipStack},
        {"pot_plate", PotPlate},
        {"mark_call", [] { return Mark("CALL", tone::kEmerald); }},
        {"mark_check", [] { return Mark("CHECK", tone::kSapphire); }},
        {"mark_fold", [] { return Mark("FOLD", tone::kSlate); }},
        {"mark_blind", [] { return Mark("BLIND", tone::kAmber); }},
        {"hint_banner", HintBanner},
        {"winner_label", WinnerLabel},
        {"btn_fold", [] { return OptionButton("FOLD", tone::kRuby, false); }},
        {"btn_check", [] { return OptionButton("CHECK", tone::kSapphire, false); }},
        {"btn_call", [] { return OptionButton("CALL", tone::kEmerald, true); }},
        {"btn_bet", [] { return OptionButton("BET", tone::kAmber, false); }},
        {"btn_allin", [] { return OptionButton("ALL IN", tone::kAmethyst, false); }},
        {"card_glow", CardGlow},
        {"card_shine", CardShine},
    };
    // The online table: its five looks, its marks, the chat bubble, the tournament's banner and
    // the buttons the lobby has no icon for (settings and buddies use the lobby's).
    for (int look = 0; look < 5; ++look) {
        pictures.push_back(
            {QStringLiteral("play_bg_%1").arg(look), [look] { return PlayBackground(look); }});
        pictures.push_back(
            {QStringLiteral("play_felt_%1").arg(look), [look] { return PlayFelt(look); }});
    }
    pictures.append({
        {"logo_side_diamonds", [] { return SideLogo(true); }},
        {"logo_side_chips", [] { return SideLogo(false); }},
        {"logo_center", CenterLogo},
        {"chat_bubble", ChatBubble},
        {"tournament_banner", TournamentBanner},
        {"icon_leave", [] { return GlyphBadge(192, tone::kRuby, LeaveGlyph, 0.58); }},
        {"icon_chat", [] { return GlyphBadge(192, tone::kEmerald, ChatGlyph, 0.58); }},
        {"icon_invite", [] { return GlyphBadge(192, tone::kAmber, InviteGlyph, 0.58); }},
    });
    return pictures;
}
