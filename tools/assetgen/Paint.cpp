/*
 * Drawing helpers for pictures painted with QPainter: transparent canvases, gold and lit
 * gradients, blurred shadows, gloss, symbol outlines and larger pieces such as chips and badges.
 * Suits, stars and the person are paths around the origin, about one unit from centre to edge with
 * y pointing down. Place moves and sizes them, and the fill helpers then paint them. Square
 * prepares an image and a painter with Smooth and passes the centre and half size to a drawing
 * callback. LoadFonts must run before Lettering unless the system already provides Roboto.
 */
#include "Paint.h"

#include <QFontDatabase>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <vector>

#ifndef ASSETGEN_FONT_DIR
// A build may define its own folder, but it has to be a string literal, because LoadFonts joins it
// to the file name at compile time.
#define ASSETGEN_FONT_DIR "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF"
#endif

namespace paint {

QImage Canvas(int width, int height) {
    // BoxBlur averages the four channels separately, which gives right colours at soft edges only
    // when they are premultiplied by alpha. The fill is needed because a new QImage holds
    // undefined pixels.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Switching the pen off matters to helpers that call drawEllipse or drawPolygon with only a brush
// set: QPainter's default pen would add a black outline.
void Smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
}

QLinearGradient Gold(QPointF from, QPointF to) {
    QLinearGradient g(from, to);
    g.setColorAt(0.0, tone::kGoldLight);
    g.setColorAt(0.22, tone::kGold);
    g.setColorAt(0.48, tone::kGoldDeep);
    g.setColorAt(0.62, tone::kGoldMid);
    g.setColorAt(0.8, tone::kGold);
    g.setColorAt(1.0, tone::kGoldDeep);
    return g;
}

QConicalGradient GoldAround(QPointF centre) {
    QConicalGradient g(centre, 120);
    const QColor stops[] = {tone::kGoldLight, tone::kGoldDeep, tone::kGold,     tone::kGoldDeep,
                            tone::kGoldLight, tone::kGoldMid,  tone::kGoldDeep, tone::kGold};
    for (int i = 0; i < 8; ++i) g.setColorAt(i / 8.0, stops[i]);
    // The eight colours sit at 0, 0.125 and so on up to 0.875. Repeating the first at 1.0 closes
    // the circle without a visible seam.
    g.setColorAt(1.0, stops[0]);
    return g;
}

// The light and deep arguments are percentages for QColor: 135 makes the focus 1.35 times
// brighter, 180 divides the brightness at the rim by 1.8. The focus lies up and to the left. In a
// square box of side 100 the farthest point of the inscribed disc is about 75 from it and the
// gradient radius is 85, so a disc stops short of the darkest tone.
QRadialGradient Lit(const QRectF& box, const QColor& base, double light, double deep) {
    const QPointF focus(box.left() + box.width() * 0.38, box.top() + box.height() * 0.28);
    QRadialGradient g(focus, std::max(box.width(), box.height()) * 0.85, focus);
    g.setColorAt(0, base.lighter(int(light)));
    g.setColorAt(0.55, base);
    g.setColorAt(1, base.darker(int(deep)));
    return g;
}

namespace {

// Three box blurs in a row approximate a Gaussian; each pass runs along rows, then columns.
void BoxBlur(QImage& image, int radius) {
    if (radius < 1) return;
    const int w = image.width(), h = image.height();
    std::vector<quint32> line(std::max(w, h));
    auto pass = [&](quint32* start, int count, int stride) {
        // The pass writes back into the same pixels, so it reads from a copy; otherwise the window
        // would pick up values already blurred.
        for (int i = 0; i < count; ++i) line[i] = start[i * stride];
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            // Pixels beyond the ends count as transparent but the divisor stays the full span, so
            // the blur fades out at the image border.
            if (i < 0 || i >= count) return;
            const quint32 v = line[i];
            for (int c = 0; c < 4; ++c) sum[c] += sign * int((v >> (c * 8)) & 0xff);
        };
        for (int i = -radius; i <= radius; ++i) add(i, 1);
        const int span = 2 * radius + 1;
        for (int i = 0; i < count; ++i) {
            quint32 out = 0;
            for (int c = 0; c < 4; ++c)
                out |= quint32(std::clamp(sum[c] / span, 0, 255)) << (c * 8);
            start[i * stride] = out;
            // Slides the window to be centred on i + 1 by dropping the oldest pixel and adding the
            // next. The cost per pixel therefore does not grow with the radius.
            add(i - radius, -1);
            add(i + radius + 1, 1);
        }
    };
    auto* bits = reinterpret_cast<quint32*>(image.bits());
    // The step between rows in pixels, taken from the real line length. Column passes use it to
    // move straight down.
    const int stride = image.bytesPerLine() / 4;
    for (int round = 0; round < 3; ++round) {
        for (int y = 0; y < h; ++y) pass(bits + y * stride, w, 1);
        for (int x = 0; x < w; ++x) pass(bits + x, h, stride);
    }
}

}  // namespace

void SoftShadow(QPainter& p, const QPainterPath& path, double blur, const QColor& color,
                QPointF offset) {
    // The shadow is built in device pixels, so its resolution follows the painter's scale. The
    // blur grows by the square root of the determinant: at scale 2 the determinant is 4 and the
    // blur doubles.
    const QTransform toDevice = p.transform();
    const QPainterPath device = toDevice.map(path.translated(offset));
    const double deviceBlur = blur * std::sqrt(std::abs(toDevice.determinant()));
    // The blur runs on a quarter-size copy: soft shapes lose nothing by it.
    constexpr double kScale = 0.25;
    // Three box passes reach about 3 / 1.7 = 1.76 times the blur before rounding, so a margin of
    // twice the blur leaves room for the fade.
    const QRectF area = device.boundingRect().adjusted(-2 * deviceBlur, -2 * deviceBlur,
                                                       2 * deviceBlur, 2 * deviceBlur);
    const QSize size(std::max(1, int(std::ceil(area.width() * kScale))),
                     std::max(1, int(std::ceil(area.height() * kScale))));
    QImage small = Canvas(size.width(), size.height());
    {
        // The inner scope ends this painter before BoxBlur changes the pixels directly.
        QPainter s(&small);
        Smooth(s);
        // Qt applies the later call to the points first: the shape is shifted to the origin, then
        // shrunk.
        s.scale(kScale, kScale);
        s.translate(-area.topLeft());
        s.fillPath(device, color);
    }
    BoxBlur(small, std::max(1, int(std::lround(deviceBlur * kScale / 1.7))));
    p.save();
    p.resetTransform();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target size comes from the rounded-up small image, not from the area, to keep the
    // enlargement at exactly 4. An area 101 wide gives 26 small pixels and is drawn 104 wide.
    p.drawImage(QRectF(area.topLeft(), QSizeF(size) / kScale), small);
    p.restore();
}

// The highlight is the part of the shape under a wide ellipse that ends at 45% of the height. The
// gradient reaches zero at 48%, so the lower edge of the ellipse is already faint. Strength runs
// from 0 to 1; 0.35 gives a top alpha of 89.
void Gloss(QPainter& p, const QPainterPath& shape, double strength) {
    const QRectF box = shape.boundingRect();
    QPainterPath cap;
    cap.addEllipse(QRectF(box.left() - box.width() * 0.15, box.top() - box.height() * 0.55,
                          box.width() * 1.3, box.height() * 1.0));
    QLinearGradient g(box.topLeft(), QPointF(box.left(), box.top() + box.height() * 0.48));
    g.setColorAt(0, QColor(255, 255, 255, int(255 * strength)));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(shape.intersected(cap), g);
}

void GoldRing(QPainter& p, QPointF centre, double outer, double inner) {
    QPainterPath ring;
    ring.addEllipse(centre, outer, outer);
    // Under the path's default odd-even fill rule the second circle cuts the hole.
    ring.addEllipse(centre, inner, inner);
    p.fillPath(ring, GoldAround(centre));
    // A bevel: light from the top on the outer half, shade at the bottom.
    QLinearGradient bevel(centre - QPointF(0, outer), centre + QPointF(0, outer));
    bevel.setColorAt(0, QColor(255, 255, 255, 90));
    bevel.setColorAt(0.5, QColor(255, 255, 255, 0));
    bevel.setColorAt(1, QColor(60, 30, 0, 90));
    p.fillPath(ring, bevel);
    // Both hairlines are inset by half their width to stay within the ring. With radii 100 and 86
    // they are 1.68 wide.
    const double hair = std::max(1.0, (outer - inner) * 0.12);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x4a, 0x2c, 0x06, 200), hair));
    p.drawEllipse(centre, outer - hair / 2, outer - hair / 2);
    p.drawEllipse(centre, inner + hair / 2, inner + hair / 2);
    p.restore();
}

// Returns the radius of the coloured disc inside the ring, 86 for a radius of 100, so that the
// caller can fit a symbol to it.
double Badge(QPainter& p, QPointF centre, double radius, const QColor& base) {
    QPainterPath outline;
    outline.addEllipse(centre, radius, radius);
    SoftShadow(p, outline, radius * 0.12, QColor(0, 0, 0, 150), QPointF(0, radius * 0.06));
    const double disc = radius * 0.86;
    GoldRing(p, centre, radius, disc);
    QPainterPath face;
    face.addEllipse(centre, disc, disc);
    p.fillPath(face, Lit(face.boundingRect(), base));
    // An inner shade under the rim so the disc sits in it.
    QRadialGradient rim(centre, disc);
    rim.setColorAt(0.82, QColor(0, 0, 0, 0));
    rim.setColorAt(1, QColor(0, 0, 0, 90));
    p.fillPath(face, rim);
    return disc;
}

// The size only sets the blur and drop of the shadow; the glyph must already be placed and scaled.
void Glyph(QPainter& p, const QPainterPath& glyph, double size) {
    SoftShadow(p, glyph, size * 0.05, QColor(0, 0, 0, 140), QPointF(0, size * 0.035));
    const QRectF box = glyph.boundingRect();
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(0.6, tone::kIvory);
    fill.setColorAt(1, QColor(0xf1, 0xd9, 0x9a));
    p.fillPath(glyph, fill);
}

QPainterPath Spade() {
    QPainterPath s;
    s.moveTo(0, -1);
    s.cubicTo(0.45, -0.5, 1.0, -0.2, 1.0, 0.25);
    s.cubicTo(1.0, 0.72, 0.4, 0.8, 0.1, 0.45);
    s.quadTo(0.18, 0.8, 0.45, 1.0);
    s.lineTo(-0.45, 1.0);
    s.quadTo(-0.18, 0.8, -0.1, 0.45);
    s.cubicTo(-0.4, 0.8, -1.0, 0.72, -1.0, 0.25);
    s.cubicTo(-1.0, -0.2, -0.45, -0.5, 0, -1);
    s.closeSubpath();
    return s;
}

QPainterPath Heart() {
    QPainterPath h;
    h.moveTo(0, 0.95);
    h.cubicTo(-0.55, 0.45, -1.0, 0.05, -1.0, -0.42);
    h.cubicTo(-1.0, -0.95, -0.3, -1.12, 0, -0.6);
    h.cubicTo(0.3, -1.12, 1.0, -0.95, 1.0, -0.42);
    h.cubicTo(1.0, 0.05, 0.55, 0.45, 0, 0.95);
    h.closeSubpath();
    return h;
}

QPainterPath Club() {
    QPainterPath c;
    // The winding rule keeps the places where two circles overlap filled; the default odd-even
    // rule would hollow them out.
    c.setFillRule(Qt::WindingFill);
    c.addEllipse(QPointF(0, -0.5), 0.45, 0.45);
    c.addEllipse(QPointF(-0.5, 0.2), 0.45, 0.45);
    c.addEllipse(QPointF(0.5, 0.2), 0.45, 0.45);
    c.addRect(-0.2, -0.2, 0.4, 0.5);
    c.moveTo(-0.08, 0.2);
    c.quadTo(-0.12, 0.8, -0.45, 1.0);
    c.lineTo(0.45, 1.0);
    c.quadTo(0.12, 0.8, 0.08, 0.2);
    c.closeSubpath();
    return c;
}

QPainterPath Diamond() {
    QPainterPath d;
    d.moveTo(0, -1);
    d.quadTo(0.35, -0.45, 0.78, 0);
    d.quadTo(0.35, 0.45, 0, 1);
    d.quadTo(-0.35, 0.45, -0.78, 0);
    d.quadTo(-0.35, -0.45, 0, -1);
    d.closeSubpath();
    return d;
}

// Corners alternate between radius 1 and the inner radius, starting at the top. Five points give
// ten corners, 36 degrees apart.
QPainterPath Star(int points, double inner) {
    QPainterPath s;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = -kPi / 2 + i * kPi / points;
        const double r = i % 2 ? inner : 1.0;
        const QPointF pt(r * std::cos(a), r * std::sin(a));
        if (i == 0)
            s.moveTo(pt);
        else
            s.lineTo(pt);
    }
    s.closeSubpath();
    return s;
}

QPainterPath Person() {
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    // The head ends at y = 0 and the shoulders begin at 0.06, which leaves a thin gap between
    // them.
    p.addEllipse(QPointF(0, -0.45), 0.42, 0.45);
    p.moveTo(-0.92, 1.0);
    p.cubicTo(-0.92, 0.3, -0.5, 0.06, 0, 0.06);
    p.cubicTo(0.5, 0.06, 0.92, 0.3, 0.92, 1.0);
    p.closeSubpath();
    return p;
}

QPainterPath Place(const QPainterPath& path, QPointF centre, double half) {
    return Place(path, centre, half, half);
}

QPainterPath Place(const QPainterPath& path, QPointF centre, double halfX, double halfY) {
    QTransform t;
    // Scaling acts on the path first, then the move. With centre (50, 50) and half 20, the tip of
    // a spade at (0, -1) lands on (50, 30).
    t.translate(centre.x(), centre.y());
    t.scale(halfX, halfY);
    return t.map(path);
}

// Text is outlined at 200 pixels, then scaled evenly and centred by its drawn bounds, not its
// baseline. Bounds of 400 x 150 in a box of 200 x 100 give a scale of 0.5. Letter spacing is in
// units of the 200-pixel size and shrinks with the text. The text needs a visible outline, since
// the scale divides by its bounds.
QPainterPath Lettering(const QString& text, const QRectF& box, int weight, double letterSpacing) {
    QFont font("Roboto");
    font.setWeight(QFont::Weight(weight));
    font.setPixelSize(200);
    if (letterSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    const double scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(scale, scale);
    t.translate(-bounds.center().x(), -bounds.center().y());
    return t.map(path);
}

bool LoadFonts() {
    bool ok = true;
    for (const char* face : {"Regular", "Medium", "Bold", "Black"}) {
        const QString file = QStringLiteral(ASSETGEN_FONT_DIR "/Roboto-%1.ttf").arg(face);
        // A failed load returns -1. The loop still tries the remaining faces, and one failure
        // makes the result false.
        ok &= QFontDatabase::addApplicationFont(file) >= 0;
    }
    return ok;
}

// Turns a line into a closed outline, so that it can take gradients, shadows and gloss like other
// shapes.
QPainterPath Stroke(const QPainterPath& line, double width, Qt::PenCapStyle cap) {
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(cap);
    s.setJoinStyle(Qt::RoundJoin);
    return s.createStroke(line);
}

QPainterPath Circle(QPointF c, double r) {
    QPainterPath p;
    p.addEllipse(c, r, r);
    return p;
}

QPainterPath RoundRect(const QRectF& r, double radius) {
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}

// The sector of a ring between two angles (degrees, counter-clockwise from 3 o'clock).
QPainterPath RingSector(QPointF c, double outer, double inner, double from, double span) {
    QPainterPath p;
    p.arcMoveTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), from);
    p.arcTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), from, span);
    // arcTo first draws a straight edge from the outer arc to the inner one, then runs back by the
    // same span. Closing the path adds the other edge.
    p.arcTo(QRectF(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner), from + span, -span);
    p.closeSubpath();
    return p;
}

void FillGold(QPainter& p, const QPainterPath& shape) {
    const QRectF b = shape.boundingRect();
    p.fillPath(shape, Gold(b.topLeft(), b.bottomLeft()));
}

// A four-pointed twinkle.
void Sparkle(QPainter& p, QPointF c, double r, int alpha) {
    QRadialGradient glow(c, r);
    glow.setColorAt(0, QColor(255, 250, 220, alpha));
    glow.setColorAt(0.25, QColor(255, 236, 170, alpha / 3));
    glow.setColorAt(1, QColor(255, 236, 170, 0));
    p.setBrush(glow);
    p.drawEllipse(c, r, r);
    QPainterPath star;
    // Each side uses the centre as its control point, which pulls it inwards and leaves four thin
    // points. The side points reach only 0.8 of the radius.
    star.moveTo(c + QPointF(0, -r));
    star.quadTo(c, c + QPointF(r * 0.8, 0));
    star.quadTo(c, c + QPointF(0, r));
    star.quadTo(c, c + QPointF(-r * 0.8, 0));
    star.quadTo(c, c + QPointF(0, -r));
    p.fillPath(star, QColor(255, 252, 235, alpha));
}

// A casino chip seen from above: body colour, six ivory edge inserts, a gold spade.
void Chip(QPainter& p, QPointF c, double r, const QColor& body) {
    SoftShadow(p, Circle(c, r), r * 0.12, QColor(0, 0, 0, 140), QPointF(0, r * 0.07));
    p.fillPath(Circle(c, r), Lit(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), body, 135, 180));
    for (int i = 0; i < 6; ++i) {
        // Angles run counter-clockwise from 3 o'clock, so insert 0 is at the top, covering 77 to
        // 103 degrees. Inserts 2 to 4, at 210, 270 and 330 degrees, form the lower half and get a
        // dark overlay.
        const double a = 90 + i * 60;
        p.fillPath(RingSector(c, r * 0.97, r * 0.72, a - 13, 26), tone::kIvory);
        p.fillPath(RingSector(c, r * 0.97, r * 0.72, a - 13, 26),
                   QColor(0, 0, 0, i >= 2 && i <= 4 ? 40 : 0));
    }
    p.save();
    p.setPen(QPen(QColor(0, 0, 0, 70), r * 0.03));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.985, r * 0.985);
    p.restore();
    const double inner = r * 0.62;
    GoldRing(p, c, inner, inner * 0.86);
    p.fillPath(Circle(c, inner * 0.86),
               Lit(QRectF(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner), body.darker(115),
                   130, 160));
    const QPainterPath spade = Place(Spade(), c + QPointF(0, r * 0.02), inner * 0.5);
    SoftShadow(p, spade, r * 0.04, QColor(0, 0, 0, 130), QPointF(0, r * 0.03));
    FillGold(p, spade);
    Gloss(p, Circle(c, r), 0.35);
}

void Vignette(QPainter& p, const QRectF& area, int alpha) {
    // Corners lie at 0.5 of the diagonal, which is 0.91 of this radius, so they get about 83% of
    // the given alpha.
    QRadialGradient v(area.center(), std::hypot(area.width(), area.height()) * 0.55);
    v.setColorAt(0.45, QColor(0, 0, 0, 0));
    v.setColorAt(1, QColor(0, 0, 0, alpha));
    p.fillRect(area, v);
}

void Spotlight(QPainter& p, QPointF c, double rx, double ry, const QColor& light) {
    p.save();
    p.translate(c);
    // A radial gradient is round, so a circle of radius rx is squashed to the height ry. This
    // needs a nonzero rx.
    p.scale(1, ry / rx);
    QRadialGradient g(QPointF(0, 0), rx);
    QColor edge = light;
    edge.setAlpha(0);
    g.setColorAt(0, light);
    g.setColorAt(1, edge);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), rx, rx);
    p.restore();
}

void SuitLattice(QPainter& p, const QRectF& area, double step, const QColor& colour) {
    const QPainterPath suits[] = {Spade(), Heart(), Club(), Diamond()};
    int k = 0;
    // Rows and columns start one step outside the area so that the pattern has no bare border.
    // Nothing is clipped here, and step must be above zero or the loops never advance.
    for (double y = area.top() - step; y < area.bottom() + step; y += step * 0.75) {
        // The row number's parity moves every other row by half a step. With step 40 the rows are
        // 30 apart and the shift is 20.
        const double shift = (int(std::lround(y / (step * 0.75))) % 2) * step / 2;
        for (double x = area.left() - step + shift; x < area.right() + step; x += step, ++k)
            p.fillPath(Place(suits[k % 4], QPointF(x, y), step * 0.14), colour);
    }
}

void Rays(QPainter& p, QPointF c, double radius, int count, int alpha) {
    QRadialGradient fade(c, radius);
    // Clear at the centre, where the wedges would meet in a hard point.
    fade.setColorAt(0, QColor(255, 236, 180, 0));
    fade.setColorAt(0.12, QColor(255, 236, 180, alpha / 2));
    fade.setColorAt(0.3, QColor(255, 236, 180, alpha));
    fade.setColorAt(0.65, QColor(255, 236, 180, alpha / 3));
    fade.setColorAt(1, QColor(255, 236, 180, 0));
    p.save();
    p.setBrush(fade);
    // One polygon per ray: a single path of touching wedges rasterises far slower.
    for (int i = 0; i < count; ++i) {
        // Each ray fills half of its slot and leaves the other half open: 12 rays give 30-degree
        // slots with 15-degree wedges.
        const double a0 = 2 * kPi * i / count, a1 = a0 + kPi / count;
        const QPointF wedge[] = {c, c + QPointF(radius * std::cos(a0), radius * std::sin(a0)),
                                 c + QPointF(radius * std::cos(a1), radius * std::sin(a1))};
        p.drawPolygon(wedge, 3);
    }
    p.restore();
}

QImage Square(int size, const Draw& draw) {
    QImage image = Canvas(size, size);
    QPainter p(&image);
    Smooth(p);
    draw(p, QPointF(size / 2.0, size / 2.0), size / 2.0);
    return image;
}

QImage GlyphBadge(int size, const QColor& base,
                  const std::function<QPainterPath(QPointF, double)>& glyph, double glyphScale) {
    return Square(size, [&](QPainter& p, QPointF c, double half) {
        // The badge is lifted by 0.03 of the half size, leaving more room for the shadow below
        // than above. At size 200 the centre is (100, 97), the ring radius 90 and the disc 77.4; a
        // glyph scale of 0.5 then passes 38.7 to the callback. Gloss goes on last to cover the
        // glyph as well as the disc.
        const double disc = Badge(p, c - QPointF(0, half * 0.03), half * 0.9, base);
        Glyph(p, glyph(c - QPointF(0, half * 0.03), disc * glyphScale), half);
        Gloss(p, Circle(c - QPointF(0, half * 0.03), disc), 0.28);
    });
}

}  // namespace paint
