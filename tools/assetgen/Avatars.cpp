// The twelve built-in avatars: friendly characters of the card room, each with its own
// colours, hair, face, outfit and one or two things to recognise them by.
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <cmath>

#include "Paint.h"
#include "Pictures.h"

using namespace paint;

namespace {

// Paints a square avatar from a row of a table: colours, one choice each of hair, eyes, mouth and
// clothes, and a set of flags for extras. MakeAvatar() picks the row and scales the painter, then
// calls the part functions from back to front, so later parts cover earlier ones. Coordinates are
// those of a 256 x 256 picture, with the face placed by kHead, kCx, kEyeY and kMouthY. The parts
// share the painter: many set a brush and count on having no pen, so a part that sets a pen puts
// Qt::NoPen back or restores the saved state.
enum class Hair { None, Side, Curly, Bangs, Bun, Spiky, Long, Short, Bob };
// Eyes and Mouth are also the names of drawing functions further down. A name before "::" is
// looked up as a type, so Eyes::Dots still works there, but a plain use after the function means
// the function.
enum class Eyes { Dots, Round, Happy, Wink, Sleepy };
enum class Mouth { Smile, Open, Grin, Small, Tongue };
enum class Outfit { Dealer, Tee, Hoodie, Blouse, Jacket, Suit, Sweater };

// Single bits, so that extras combine with "|": the visor with glasses is 4 | 2 = 6. The order of
// the bits has no bearing on the order of drawing.
enum Extra : unsigned {
    kGlasses = 1 << 0,
    kShades = 1 << 1,
    kVisor = 1 << 2,
    kHat = 1 << 3,
    kCap = 1 << 4,
    kBeard = 1 << 5,
    kMoustache = 1 << 6,
    kEarrings = 1 << 7,
    kBow = 1 << 8,
    kFreckles = 1 << 9,
    kHeadphones = 1 << 10,
    kPearls = 1 << 11,
    kCheeks = 1 << 12,
};

// The rows of kCast fill this by position, so a field that is added or moved must be added or
// moved in all of them.
struct Character {
    QColor background;
    QColor skin;
    // Also colours the eyebrows, beard and moustache, so it matters for a character without hair.
    QColor hair;
    QColor outfit;
    Hair hairStyle;
    // Happy eyes also raise the eyebrows.
    Eyes eyes;
    Mouth mouth;
    Outfit clothes;
    // An unsigned rather than an Extra, since a combination of bits is not one of the enumerators.
    unsigned extras;
};

const QColor kSkinLight(0xf8, 0xd9, 0xbd), kSkinFair(0xf1, 0xc5, 0x9c), kSkinTan(0xdc, 0xa4, 0x76),
    kSkinBrown(0xb0, 0x76, 0x4f), kSkinDeep(0x7c, 0x4e, 0x33);

// The position in this table is the avatar's number, so reordering rows changes which picture a
// number gives. The length 12 is repeated in MakeAvatar() and must change with it.
const Character kCast[12] = {
    // 0: the dealer, bow tie and waistcoat.
    {QColor(0x3f, 0x8f, 0xe0), kSkinFair, QColor(0x3a, 0x26, 0x1a), QColor(0x22, 0x22, 0x2a),
     Hair::Side, Eyes::Round, Mouth::Smile, Outfit::Dealer, kCheeks},
    // 1: curls and gold hoops.
    {QColor(0xf2, 0x86, 0x66), kSkinBrown, QColor(0x1e, 0x16, 0x12), QColor(0xf5, 0xd0, 0x4a),
     Hair::Curly, Eyes::Happy, Mouth::Grin, Outfit::Blouse, kEarrings},
    // 2: ginger fringe, freckles and a hoodie.
    {QColor(0x4e, 0xb8, 0x7e), kSkinLight, QColor(0xd6, 0x72, 0x28), QColor(0x2f, 0x5d, 0xa8),
     Hair::Bangs, Eyes::Dots, Mouth::Open, Outfit::Hoodie, kFreckles | kCheeks},
    // 3: a bun and pearls.
    {QColor(0x93, 0x6f, 0xd8), kSkinDeep, QColor(0x15, 0x12, 0x10), QColor(0xd9, 0x3a, 0x6a),
     Hair::Bun, Eyes::Round, Mouth::Smile, Outfit::Blouse, kPearls | kCheeks},
    // 4: the green visor of the card room, and glasses.
    {QColor(0xf2, 0xbf, 0x3c), kSkinFair, QColor(0x6b, 0x3e, 0x26), QColor(0xf4, 0xf1, 0xe8),
     Hair::Short, Eyes::Round, Mouth::Grin, Outfit::Dealer, kVisor | kGlasses},
    // 5: the pro in shades and a leather jacket.
    {QColor(0x35, 0xb0, 0xb8), kSkinTan, QColor(0x24, 0x24, 0x30), QColor(0x2a, 0x22, 0x20),
     Hair::Spiky, Eyes::Dots, Mouth::Smile, Outfit::Jacket, kShades},
    // 6: long blonde hair with a bow.
    {QColor(0xe8, 0x6a, 0x98), kSkinLight, QColor(0xf0, 0xc8, 0x5a), QColor(0x7a, 0x4f, 0xc8),
     Hair::Long, Eyes::Happy, Mouth::Small, Outfit::Sweater, kBow | kCheeks},
    // 7: the bearded gentleman in a suit.
    {QColor(0x6f, 0x85, 0x9e), kSkinBrown, QColor(0x4a, 0x40, 0x3a), QColor(0x2c, 0x3a, 0x52),
     Hair::None, Eyes::Round, Mouth::Smile, Outfit::Suit, kBeard | kGlasses},
    // 8: red curls, content and sleepy, a moustache.
    {QColor(0x9c, 0xc8, 0x4e), kSkinFair, QColor(0xb5, 0x48, 0x24), QColor(0x1f, 0x6e, 0x58),
     Hair::Curly, Eyes::Sleepy, Mouth::Smile, Outfit::Sweater, kMoustache},
    // 9: the cowboy.
    {QColor(0xef, 0x94, 0x3a), kSkinDeep, QColor(0x11, 0x11, 0x11), QColor(0x8e, 0x2a, 0x2a),
     Hair::Short, Eyes::Wink, Mouth::Grin, Outfit::Tee, kHat},
    // 10: a grey bob and a cap, cheerful.
    {QColor(0x5a, 0x6c, 0xe0), kSkinLight, QColor(0xb8, 0xbc, 0xc6), QColor(0xe0, 0x5a, 0x3a),
     Hair::Bob, Eyes::Happy, Mouth::Open, Outfit::Tee, kCap | kCheeks},
    // 11: long dark hair and headphones.
    {QColor(0xd4, 0x52, 0x52), kSkinTan, QColor(0x2e, 0x1c, 0x12), QColor(0x24, 0x2c, 0x3a),
     Hair::Long, Eyes::Round, Mouth::Tongue, Outfit::Hoodie, kHeadphones | kCheeks},
};

const QColor kInkColour(0x2a, 0x20, 0x26);

// Turns a line into the closed outline of its stroke, so that it can be filled like any other
// shape. A width of 14 reaches 7 to each side of the line, and the round caps reach 7 past its
// ends.
QPainterPath StrokeOf(const QPainterPath& line, double width) {
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(Qt::RoundCap);
    s.setJoinStyle(Qt::RoundJoin);
    return s.createStroke(line);
}

// The head: 144 wide, 150 high, centred at x 128.
const QRectF kHead(56, 58, 144, 150);
// The middle of kHead: 56 + 144 / 2. Mirrored features are placed at kCx plus and minus an offset.
constexpr double kCx = 128;
// These come to 140 for the eyes and 176 for the mouth. They follow the head's top, but the neck
// and the clothes in Body() use fixed numbers and would not move with it.
const double kEyeY = kHead.top() + 82, kMouthY = kHead.top() + 118;

void Backdrop(QPainter& p, const Character& c) {
    // The corners at the bottom are the farthest from the centre, about 209.6 away, so a radius of
    // 210 lets the gradient reach its darkest just there.
    QRadialGradient bg(QPointF(128, 90), 210);
    bg.setColorAt(0, c.background.lighter(125));
    bg.setColorAt(1, c.background.darker(125));
    p.fillRect(QRectF(0, 0, 256, 256), bg);
    // Soft rings of light behind the head.
    p.save();
    // Without a brush the ellipses stay rings; with one they would fill over the gradient.
    p.setBrush(Qt::NoBrush);
    // The radii are 96, 122 and 148 and the opacities 26, 20 and 14 out of 255. The last ring is
    // larger than half the picture, so it shows just towards the corners.
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 26 - i * 6), 10));
        p.drawEllipse(QPointF(128, 128), 96 + i * 26, 96 + i * 26);
    }
    p.restore();
}

// Paints the hair that lies behind the figure. It must come before Body() and Head(), which cover
// its middle; styles not named here have nothing at the back.
void HairBack(QPainter& p, const Character& c) {
    p.setBrush(c.hair.darker(112));
    if (c.hairStyle == Hair::Long)
        p.drawRoundedRect(QRectF(kHead.left() - 16, kHead.top() - 6, kHead.width() + 32, 178), 64,
                          64);
    if (c.hairStyle == Hair::Bob)
        p.drawRoundedRect(QRectF(kHead.left() - 12, kHead.top() - 4, kHead.width() + 24, 138), 60,
                          60);
    if (c.hairStyle == Hair::Bun) {
        // The bun takes the plain hair colour, since it rises above the head: it spans y 22 to 78
        // and the head begins at 58.
        p.setBrush(c.hair);
        p.drawEllipse(QPointF(kCx, kHead.top() - 8), 32, 28);
    }
}

void Body(QPainter& p, const Character& c) {
    // Neck, then the shoulders in the outfit's colour.
    p.setBrush(c.skin.darker(115));
    // The neck spans y 184 to 228. The shoulders, from 212, and the head, down to 208, later cover
    // most of it, so no gap can open between them.
    p.drawRoundedRect(QRectF(108, 184, 40, 44), 12, 12);
    QPainterPath shoulders;
    // The outline is symmetrical about x 128 and rests on the bottom edge of the picture, from 14
    // to 242.
    shoulders.moveTo(14, 256);
    shoulders.cubicTo(18, 226, 60, 212, 128, 212);
    shoulders.cubicTo(196, 212, 238, 226, 242, 256);
    shoulders.closeSubpath();
    // The gradient runs over the height of the shoulders themselves, 212 to 256, not over the
    // whole picture.
    const QRectF box = shoulders.boundingRect();
    QLinearGradient cloth(box.topLeft(), box.bottomLeft());
    cloth.setColorAt(0, c.outfit.lighter(118));
    cloth.setColorAt(1, c.outfit.darker(125));

    switch (c.clothes) {
        // The waistcoat normally takes the outfit's colour, but a very pale outfit would vanish
        // against the shirt, so above a lightness of 200 it turns dark instead. Character 0 has
        // lightness 38 and keeps its colour; character 4 has 238 and gets the dark waistcoat.
        case Outfit::Dealer: {
            // White shirt, a dark waistcoat opening in a V, a red bow tie.
            const QColor shirt =
                c.outfit.lightness() > 200 ? QColor(0xf8, 0xf6, 0xf0) : QColor(0xf4, 0xf1, 0xe8);
            p.fillPath(shoulders, shirt);
            QPainterPath vest;
            vest.moveTo(40, 256);
            vest.cubicTo(46, 232, 70, 220, 100, 216);
            vest.lineTo(128, 256);
            vest.lineTo(156, 216);
            vest.cubicTo(186, 220, 210, 232, 216, 256);
            vest.closeSubpath();
            // The intersection cuts off whatever part of the waistcoat's curves would stick out
            // past the shoulders.
            p.fillPath(vest.intersected(shoulders),
                       c.outfit.lightness() > 200 ? QColor(0x2a, 0x2e, 0x3a) : c.outfit);
            QPainterPath bow;
            bow.moveTo(128, 226);
            bow.lineTo(108, 216);
            bow.lineTo(108, 238);
            bow.closeSubpath();
            bow.moveTo(128, 226);
            bow.lineTo(148, 216);
            bow.lineTo(148, 238);
            bow.closeSubpath();
            p.fillPath(bow, QColor(0xc8, 0x1e, 0x36));
            // The knot goes on last, over the point where the two triangles meet.
            p.setBrush(QColor(0x9a, 0x12, 0x26));
            p.drawEllipse(QPointF(128, 226), 6, 6);
            break;
        }
        case Outfit::Tee:
            p.fillPath(shoulders, cloth);
            p.setBrush(c.skin.darker(115));
            // Qt counts angles in sixteenths of a degree, anticlockwise from the right. Starting
            // at 180 and running 180 more gives the lower half of the ellipse, a neckline of bare
            // skin in the neck's own shade.
            p.drawChord(QRectF(104, 196, 48, 36), 180 * 16, 180 * 16);
            p.save();
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(c.outfit.darker(140), 5));
            // The same half ellipse again, as a line, makes the collar's edge.
            p.drawArc(QRectF(104, 196, 48, 36), 180 * 16, 180 * 16);
            p.restore();
            break;
        case Outfit::Hoodie: {
            p.fillPath(shoulders, cloth);
            // The hood lies round the neck; two strings hang from it.
            QPainterPath hood;
            hood.moveTo(84, 218);
            hood.cubicTo(92, 246, 164, 246, 172, 218);
            p.fillPath(StrokeOf(hood, 14), c.outfit.darker(130));
            p.save();
            p.setPen(QPen(QColor(0xf4, 0xf1, 0xe8), 4, Qt::SolidLine, Qt::RoundCap));
            // The strings start at y 236, within the hood's thick stroke, so they seem to come out
            // of it.
            p.drawLine(QPointF(116, 236), QPointF(114, 254));
            p.drawLine(QPointF(140, 236), QPointF(142, 254));
            p.restore();
            break;
        }
        case Outfit::Blouse: {
            p.fillPath(shoulders, cloth);
            QPainterPath v;
            // The V is filled with a skin shade over the cloth, so it reads as an opening although
            // nothing is cut out.
            v.moveTo(104, 212);
            v.lineTo(128, 244);
            v.lineTo(152, 212);
            v.closeSubpath();
            p.fillPath(v, c.skin.darker(108));
            break;
        }
        case Outfit::Jacket: {
            // The shirt fills the whole shoulders first. The two fronts painted over it leave a
            // strip that narrows from 40 wide at the top to 16 at the bottom.
            p.fillPath(shoulders, QColor(0xf4, 0xf1, 0xe8));
            QPainterPath left, right;
            left.moveTo(14, 256);
            left.cubicTo(18, 226, 60, 212, 108, 212);
            left.lineTo(120, 256);
            left.closeSubpath();
            right.moveTo(242, 256);
            right.cubicTo(238, 226, 196, 212, 148, 212);
            right.lineTo(136, 256);
            right.closeSubpath();
            p.fillPath(left, cloth);
            p.fillPath(right, cloth);
            p.save();
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(c.outfit.lighter(190), 3));
            p.drawLine(QPointF(108, 214), QPointF(96, 240));
            p.drawLine(QPointF(148, 214), QPointF(160, 240));
            p.restore();
            break;
        }
        case Outfit::Suit: {
            p.fillPath(shoulders, cloth);
            QPainterPath shirt;
            shirt.moveTo(106, 212);
            shirt.lineTo(128, 256);
            shirt.lineTo(150, 212);
            shirt.closeSubpath();
            // Shirt and then tie go over the cloth; in another order the wider shape would hide
            // the narrower.
            p.fillPath(shirt, QColor(0xf8, 0xf6, 0xf0));
            QPainterPath tie;
            tie.moveTo(122, 220);
            tie.lineTo(134, 220);
            tie.lineTo(138, 250);
            tie.lineTo(128, 256);
            tie.lineTo(118, 250);
            tie.closeSubpath();
            p.fillPath(tie, QColor(0xc2, 0x8a, 0x1e));
            break;
        }
        case Outfit::Sweater: {
            p.fillPath(shoulders, cloth);
            // A shirt collar over the sweater's round neck.
            p.setBrush(QColor(0xf8, 0xf6, 0xf0));
            QPainterPath collar;
            collar.moveTo(106, 212);
            collar.lineTo(126, 232);
            collar.lineTo(112, 238);
            collar.closeSubpath();
            collar.moveTo(150, 212);
            collar.lineTo(130, 232);
            collar.lineTo(144, 238);
            collar.closeSubpath();
            // drawPath() would also outline the collar with the current pen, so this needs the
            // painter to have none.
            p.drawPath(collar);
            break;
        }
    }
    if (c.extras & kPearls) {
        for (int i = 0; i <= 8; ++i) {
            // The nine pearls follow the lower part of an ellipse, from 0.15 to 0.85 of a half
            // turn. The first lies at about (103, 219), the fifth at (128, 228), the lowest point.
            const double a = kPi * (0.15 + 0.7 * i / 8.0);
            const QPointF at(kCx - 28 * std::cos(a), 212 + 16 * std::sin(a));
            // The gradient's centre is shifted up and left of the pearl's, which puts the
            // highlight on that side.
            QRadialGradient pearl(at - QPointF(1.5, 1.5), 5);
            pearl.setColorAt(0, Qt::white);
            pearl.setColorAt(1, QColor(0xe0, 0xd4, 0xc0));
            p.setBrush(pearl);
            p.drawEllipse(at, 4.5, 4.5);
        }
    }
}

void Head(QPainter& p, const Character& c) {
    // The ears are painted before the face, whose ellipse then hides their inner parts.
    p.setBrush(c.skin.darker(110));
    p.drawEllipse(QPointF(kHead.left() + 4, kHead.center().y() + 8), 16, 20);  // ears
    p.drawEllipse(QPointF(kHead.right() - 4, kHead.center().y() + 8), 16, 20);
    // The light comes from the upper left: the centre is 14 left of the head's middle. The plain
    // skin colour is reached 84 away, and the shading begins beyond that.
    QRadialGradient face(QPointF(kCx - 14, kHead.top() + 60), 120);
    face.setColorAt(0, c.skin.lighter(106));
    face.setColorAt(0.7, c.skin);
    face.setColorAt(1, c.skin.darker(112));
    p.setBrush(face);
    p.drawEllipse(kHead);
}

// Paints the hair over the forehead as one closed shape per style, then shades it from top to
// bottom. It runs after the face and cheeks, so it covers what they share with it.
void HairFront(QPainter& p, const Character& c) {
    const double top = kHead.top(), w = kHead.width(), left = kHead.left(), right = kHead.right();
    QPainterPath path;
    // Curls overlap, and under the default odd-even rule the overlaps would become holes.
    path.setFillRule(Qt::WindingFill);
    switch (c.hairStyle) {
        case Hair::None:
            return;
        case Hair::Short:
            // The first curve goes over the skull and the second comes back as the hairline. In
            // the middle they pass through top - 7 and top + 38, so the hair stands 7 above the
            // head and leaves the face free from y 96 down.
            path.moveTo(left + 4, top + 62);
            path.cubicTo(left - 2, top - 30, right + 2, top - 30, right - 4, top + 62);
            path.cubicTo(right - 14, top + 30, left + 14, top + 30, left + 4, top + 62);
            break;
        case Hair::Bangs:
            path.moveTo(left + 2, top + 72);
            path.cubicTo(left, top - 46, right, top - 46, right - 2, top + 72);
            // The return is made of two curves that meet at (kCx, top + 40), which parts the
            // fringe into two locks.
            path.cubicTo(right - 30, top + 40, kCx, top + 58, kCx, top + 40);
            path.cubicTo(kCx - 20, top + 60, left + 20, top + 50, left + 2, top + 72);
            break;
        case Hair::Spiky: {
            // Swept tufts, each a curved point leaning to the right.
            path.moveTo(left + 2, top + 66);
            const int tufts = 7;
            // The width of 140 is divided into seven strips of 20. The sine makes the middle tufts
            // start higher and stand taller: the first has its tip at about (88, 42), the fourth
            // at (148, 16).
            for (int i = 0; i < tufts; ++i) {
                const double x0 = left + 2 + (w - 4) * i / tufts;
                const double x1 = left + 2 + (w - 4) * (i + 1) / tufts;
                const double rise = 30 + 14 * std::sin(kPi * (i + 0.5) / tufts);
                const double base = top + 22 - 20 * std::sin(kPi * (i + 0.5) / tufts);
                // The tip lies 10 beyond the right end of the strip, which gives the lean. The
                // second curve ends at the strip's edge, where the next tuft starts, so the
                // outline has no breaks.
                path.quadTo(QPointF(x0 + 4, base - rise * 0.6), QPointF(x1 + 10, base - rise));
                path.quadTo(QPointF(x1 - 2, base - rise * 0.3), QPointF(x1, base + 6));
            }
            path.lineTo(right - 2, top + 66);
            path.cubicTo(right - 20, top + 34, left + 20, top + 34, left + 2, top + 66);
            break;
        }
        // These four share a side parting, with the hairline rising to a point at (kCx - 24, top +
        // 18). What tells Bun, Long and Bob apart is painted by HairBack().
        case Hair::Bun:
        case Hair::Long:
        case Hair::Side:
        case Hair::Bob:
            path.moveTo(left + 2, top + 76);
            path.cubicTo(left - 4, top - 46, right + 4, top - 46, right - 2, top + 76);
            path.cubicTo(right - 40, top + 36, kCx - 10, top + 30, kCx - 24, top + 18);
            path.cubicTo(kCx - 40, top + 44, left + 16, top + 50, left + 2, top + 76);
            break;
        case Hair::Curly:
            for (int i = 0; i < 8; ++i) {
                // Eight circles sit along the upper half of an ellipse, from ear to ear. Dividing
                // by 7 puts the first and last at its two ends, stopping short by 0.02 of a half
                // turn.
                const double a = kPi * (0.02 + 0.96 * i / 7.0);
                path.addEllipse(QPointF(kCx - std::cos(a) * w * 0.47, top + 42 - std::sin(a) * 42),
                                25, 25);
            }
            // A wider ellipse closes the space under the curls at the crown.
            path.addEllipse(QPointF(kCx, top + 4), 40, 24);
            break;
    }
    // Merges overlapping pieces into one outline, so that the fill and the clip below treat the
    // hair as a single shape.
    const QPainterPath hair = path.simplified();
    const QRectF box = hair.boundingRect();
    QLinearGradient shade(box.topLeft(), box.bottomLeft());
    shade.setColorAt(0, c.hair.lighter(125));
    shade.setColorAt(1, c.hair.darker(115));
    p.fillPath(hair, shade);
    // A sheen across the top.
    if (c.hairStyle != Hair::None) {
        p.save();
        // The sheen is an arc that does not follow every style's outline; the clip keeps it off
        // the skin and the background.
        p.setClipPath(hair);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 60), 7, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(kCx - 50, top - 6, 70, 50), 100 * 16, 60 * 16);
        p.restore();
    }
}

void Eyes(QPainter& p, const Character& c) {
    const double dx = 36;
    // The loop goes from the eye at x 92 to the one at x 164.
    for (int side = -1; side <= 1; side += 2) {
        const QPointF e(kCx + side * dx, kEyeY);
        // The eyebrow of the pass before left a pen set, which would outline the second eye.
        p.setPen(Qt::NoPen);
        switch (c.eyes) {
            case Eyes::Dots:
                p.setBrush(kInkColour);
                p.drawEllipse(e, 9, 10);
                p.setBrush(Qt::white);
                p.drawEllipse(e + QPointF(3, -3), 2.5, 2.5);
                break;
            case Eyes::Round:
                p.setBrush(Qt::white);
                p.drawEllipse(e, 15, 16);
                p.setBrush(kInkColour);
                // Pupil and highlight are shifted the same way in both eyes, not mirrored, so the
                // two look in one direction.
                p.drawEllipse(e + QPointF(2, 2), 9, 10);
                p.setBrush(Qt::white);
                p.drawEllipse(e + QPointF(5, -2), 3, 3);
                break;
            case Eyes::Happy:
                p.setPen(QPen(kInkColour, 6, Qt::SolidLine, Qt::RoundCap));
                p.setBrush(Qt::NoBrush);
                // From 20 to 160 degrees is the top of the ellipse, which gives an arch like that
                // of a smiling eye.
                p.drawArc(QRectF(e.x() - 13, e.y() - 6, 26, 22), 20 * 16, 140 * 16);
                break;
            case Eyes::Wink:
                // Just the eye on the picture's left closes; its arc from 200 to 340 degrees is
                // the bottom of the ellipse.
                if (side < 0) {
                    p.setPen(QPen(kInkColour, 6, Qt::SolidLine, Qt::RoundCap));
                    p.setBrush(Qt::NoBrush);
                    p.drawArc(QRectF(e.x() - 12, e.y() - 8, 24, 18), 200 * 16, 140 * 16);
                } else {
                    p.setBrush(kInkColour);
                    p.drawEllipse(e, 10, 12);
                    p.setBrush(Qt::white);
                    p.drawEllipse(e + QPointF(3, -4), 3, 3);
                }
                break;
            case Eyes::Sleepy:
                p.setPen(QPen(kInkColour, 6, Qt::SolidLine, Qt::RoundCap));
                p.setBrush(Qt::NoBrush);
                // The box sits 8 higher than for the happy eyes, so the lower arc ends up near the
                // eye's centre line as a closed lid.
                p.drawArc(QRectF(e.x() - 13, e.y() - 14, 26, 22), 200 * 16, 140 * 16);
                break;
        }
        // Eyebrows in the hair's colour, raised a little for the happy faces.
        const QColor brow = c.hairStyle == Hair::None ? c.hair : c.hair.darker(120);
        p.setPen(QPen(brow, 5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        const double lift = c.eyes == Eyes::Happy ? 4 : 0;
        p.drawArc(QRectF(e.x() - 14, e.y() - 30 - lift, 28, 16), 40 * 16, 100 * 16);
    }
    p.setPen(Qt::NoPen);
}

void Nose(QPainter& p, const Character& c) {
    p.setPen(QPen(c.skin.darker(135), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // From 220 to 320 degrees leaves just the underside of the nose.
    p.drawArc(QRectF(kCx - 9, kEyeY + 8, 18, 16), 220 * 16, 100 * 16);
    p.setPen(Qt::NoPen);
}

void Mouth(QPainter& p, const Character& c) {
    const QColor red(0xd9, 0x4a, 0x5a);
    const double y = kMouthY;
    switch (c.mouth) {
        case Mouth::Smile:
            p.setPen(QPen(kInkColour, 6, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // The visible arc is the bottom of an ellipse that begins 22 above kMouthY, so the
            // smile reaches its lowest point 18 below it.
            p.drawArc(QRectF(kCx - 26, y - 22, 52, 40), 200 * 16, 140 * 16);
            break;
        case Mouth::Open:
        case Mouth::Tongue: {
            QPainterPath m;
            // The cavity's lower edge reaches y + 24.5. The tongue goes down to y + 28 and so
            // hangs out, while the flat ellipse of the open mouth stops at y + 22 and stays
            // inside.
            m.moveTo(kCx - 28, y - 4);
            m.cubicTo(kCx - 24, y + 34, kCx + 24, y + 34, kCx + 28, y - 4);
            m.closeSubpath();
            p.setBrush(QColor(0x6a, 0x1e, 0x2a));
            p.drawPath(m);
            p.setBrush(red);
            if (c.mouth == Mouth::Tongue)
                p.drawEllipse(QPointF(kCx + 6, y + 18), 13, 10);
            else
                p.drawEllipse(QPointF(kCx, y + 16), 14, 6);
            break;
        }
        case Mouth::Grin: {
            QPainterPath m;
            m.moveTo(kCx - 32, y - 6);
            m.cubicTo(kCx - 26, y + 30, kCx + 26, y + 30, kCx + 32, y - 6);
            m.closeSubpath();
            p.setBrush(Qt::white);
            // The outline and the line between the rows of teeth use the same pen; round joins
            // keep the corners of the mouth from ending in spikes.
            p.setPen(QPen(kInkColour, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(m);
            p.drawLine(QPointF(kCx - 30, y + 2), QPointF(kCx + 30, y + 2));
            break;
        }
        case Mouth::Small:
            p.setBrush(red.darker(115));
            p.drawEllipse(QPointF(kCx, y + 4), 9, 8);
            break;
    }
    p.setPen(Qt::NoPen);
}

void Cheeks(QPainter& p, const Character& c) {
    if (c.extras & kCheeks) {
        // An opacity of 80 out of 255 lets the skin and its shading show through.
        p.setBrush(QColor(0xf0, 0x70, 0x80, 80));
        p.drawEllipse(QPointF(kCx - 50, kHead.top() + 110), 14, 9);
        p.drawEllipse(QPointF(kCx + 50, kHead.top() + 110), 14, 9);
    }
    if (c.extras & kFreckles) {
        p.setBrush(c.skin.darker(140));
        // The four offsets are mirrored by the sign of side, for example x 84 and 172 for the
        // first, so both cheeks carry the same pattern.
        for (int side = -1; side <= 1; side += 2)
            for (const QPointF& d :
                 {QPointF(44, 104), QPointF(54, 110), QPointF(40, 114), QPointF(52, 100)})
                p.drawEllipse(QPointF(kCx + side * d.x(), kHead.top() + d.y()), 2.2, 2.2);
    }
}

// Beard and moustache go over the mouth; the beard leaves the mouth showing.
void FacialHair(QPainter& p, const Character& c) {
    if (c.extras & kBeard) {
        QPainterPath beard;
        beard.moveTo(kHead.left() + 6, kHead.top() + 92);
        // The curve passes through y 213 in the middle, 5 below the chin, so that no skin shows
        // under the beard.
        beard.cubicTo(kHead.left() + 10, kHead.bottom() + 26, kHead.right() - 10,
                      kHead.bottom() + 26, kHead.right() - 6, kHead.top() + 92);
        beard.cubicTo(kHead.right() - 24, kHead.top() + 120, kCx + 30, kMouthY - 18, kCx,
                      kMouthY - 16);
        beard.cubicTo(kCx - 30, kMouthY - 18, kHead.left() + 24, kHead.top() + 120,
                      kHead.left() + 6, kHead.top() + 92);
        // The mouth is already painted, so the beard needs an opening: 98 to 158 across and 158 to
        // 198 down, enough for the smile.
        QPainterPath mouthHole;
        mouthHole.addEllipse(QPointF(kCx, kMouthY + 2), 30, 20);
        p.fillPath(beard.subtracted(mouthHole), c.hair);
    }
    // A beard brings the moustache with it, without its own flag.
    if (c.extras & (kMoustache | kBeard)) {
        QPainterPath m;
        // One outline runs out along the top of the left half, back beneath both halves, and home
        // along the top of the right. Its tips end 2 above kMouthY.
        m.moveTo(kCx, kMouthY - 12);
        m.cubicTo(kCx - 10, kMouthY - 22, kCx - 34, kMouthY - 18, kCx - 36, kMouthY - 2);
        m.cubicTo(kCx - 24, kMouthY - 8, kCx - 10, kMouthY - 6, kCx, kMouthY - 6);
        m.cubicTo(kCx + 10, kMouthY - 6, kCx + 24, kMouthY - 8, kCx + 36, kMouthY - 2);
        m.cubicTo(kCx + 34, kMouthY - 18, kCx + 10, kMouthY - 22, kCx, kMouthY - 12);
        p.fillPath(m, c.hair.darker(110));
    }
}

// Paints what is worn over the finished face. The order of the blocks counts where two are
// combined: the visor comes after the glasses and lies over them.
void Accessories(QPainter& p, const Character& c) {
    const double top = kHead.top();
    if (c.extras & kGlasses) {
        p.setPen(QPen(kInkColour, 5));
        // The lenses are faintly white, so the eyes painted before stay visible.
        p.setBrush(QColor(255, 255, 255, 40));
        for (int side = -1; side <= 1; side += 2)
            p.drawRoundedRect(QRectF(kCx + side * 36 - 24, kEyeY - 19, 48, 38), 12, 12);
        // The lenses end 12 to either side of kCx, so the bridge joins their inner edges.
        p.drawLine(QPointF(kCx - 12, kEyeY - 4), QPointF(kCx + 12, kEyeY - 4));
        p.setPen(Qt::NoPen);
    }
    if (c.extras & kShades) {
        QPainterPath lenses;
        for (int side = -1; side <= 1; side += 2)
            lenses.addRoundedRect(QRectF(kCx + side * 36 - 27, kEyeY - 16, 54, 32), 14, 14);
        p.fillPath(lenses, QColor(0x18, 0x18, 0x22));
        p.save();
        // The two glints are slanted lines longer than they need to be, cut to the lenses by the
        // clip.
        p.setClipPath(lenses);
        p.setPen(QPen(QColor(255, 255, 255, 110), 6));
        p.drawLine(QPointF(kCx - 60, kEyeY + 10), QPointF(kCx - 40, kEyeY - 14));
        p.drawLine(QPointF(kCx + 12, kEyeY + 10), QPointF(kCx + 32, kEyeY - 14));
        p.restore();
        p.setPen(QPen(QColor(0x18, 0x18, 0x22), 6));
        // The lenses start 9 from the middle; a bridge to 10 overlaps them a little.
        p.drawLine(QPointF(kCx - 10, kEyeY - 8), QPointF(kCx + 10, kEyeY - 8));
        p.setPen(Qt::NoPen);
    }
    if (c.extras & kVisor) {
        // The dealer's green eyeshade: a band round the head and a see-through brim.
        p.fillPath(StrokeOf(
                       [&] {
                           // The path is built by a lambda called on the spot, since StrokeOf()
                           // needs a finished line as its argument.
                           QPainterPath band;
                           band.moveTo(kHead.left() - 2, top + 44);
                           band.cubicTo(kHead.left() + 20, top + 26, kHead.right() - 20, top + 26,
                                        kHead.right() + 2, top + 44);
                           return band;
                       }(),
                       9),
                   QColor(0x10, 0x5a, 0x3a));
        QPainterPath brim;
        brim.moveTo(kHead.left() + 2, top + 44);
        brim.cubicTo(kHead.left() + 20, top + 30, kHead.right() - 20, top + 30, kHead.right() - 2,
                     top + 44);
        // The brim's front edge comes down to about y 121, just above round eyes, which begin at
        // 124.
        brim.cubicTo(kHead.right() + 8, top + 70, kHead.left() - 8, top + 70, kHead.left() + 2,
                     top + 44);
        p.fillPath(brim, QColor(0x1f, 0xa8, 0x5e, 170));
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x0c, 0x48, 0x2e), 3));
        p.drawPath(brim);
        p.restore();
    }
    if (c.extras & kHat) {
        const QColor felt(0x8a, 0x5a, 0x32);
        QPainterPath crown;
        crown.moveTo(kCx - 56, top + 22);
        crown.cubicTo(kCx - 60, top - 50, kCx - 20, top - 44, kCx, top - 30);
        crown.cubicTo(kCx + 20, top - 44, kCx + 60, top - 50, kCx + 56, top + 22);
        crown.closeSubpath();
        QPainterPath brim;
        brim.moveTo(kCx - 104, top + 4);
        brim.cubicTo(kCx - 80, top + 40, kCx + 80, top + 40, kCx + 104, top + 4);
        brim.cubicTo(kCx + 80, top + 30, kCx - 80, top + 30, kCx - 104, top + 4);
        // The brim's shadow is laid before the crown, so it darkens the head beneath while the
        // crown, painted next, stays clear of it.
        SoftShadow(p, brim, 4, QColor(0, 0, 0, 90), QPointF(0, 5));
        p.fillPath(crown, Lit(crown.boundingRect(), felt, 125, 150));
        // The rectangle is wider than the crown's foot, and the intersection trims the band to the
        // crown's sides.
        p.fillPath(QPainterPath(crown).intersected([&] {
            QPainterPath band;
            band.addRect(QRectF(kCx - 70, top + 4, 140, 14));
            return band;
        }()),
                   QColor(0x3a, 0x22, 0x14));
        p.fillPath(brim, felt.darker(110));
    }
    if (c.extras & kCap) {
        const QColor cap(0x2a, 0x6e, 0xc8);
        p.setBrush(cap);
        // The upper half of the ellipse forms the dome, down to y 98, and it is 4 wider than the
        // head on each side to take in the hair.
        p.drawChord(QRectF(kHead.left() - 4, top - 12, kHead.width() + 8, 104), 0, 180 * 16);
        p.setBrush(cap.darker(125));
        // The peak starts near the middle and points to the right, past the head's edge, so the
        // cap is seen as turned that way.
        p.drawRoundedRect(QRectF(kCx - 4, top + 30, 88, 18), 9, 9);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(kCx, top - 10), 8, 8);
        // A small spade on the front.
        p.fillPath(Place(Spade(), QPointF(kCx - 24, top + 14), 12), Qt::white);
    }
    if (c.extras & kHeadphones) {
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x22, 0x22, 0x2a), 10, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(kHead.left() - 8, top - 16, kHead.width() + 16, 150), 10 * 16, 160 * 16);
        p.restore();
        for (int side = -1; side <= 1; side += 2) {
            // The cups are centred 76 from the middle, 4 outside the head's edge, and so cover the
            // ears.
            const QRectF cup(kCx + side * 76 - 15, kHead.center().y() - 14, 30, 44);
            p.setBrush(QColor(0x22, 0x22, 0x2a));
            p.drawRoundedRect(cup, 12, 12);
            p.setBrush(QColor(0xe0, 0x4a, 0x4a));
            p.drawRoundedRect(cup.adjusted(6, 8, -6, -8), 6, 6);
        }
    }
    if (c.extras & kEarrings) {
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(tone::kGoldMid, 4));
        for (int side = -1; side <= 1; side += 2)
            p.drawEllipse(QPointF(kCx + side * 70, kHead.center().y() + 36), 9, 11);
        p.restore();
    }
    if (c.extras & kBow) {
        const QPointF at(kCx + 48, top + 12);
        QPainterPath bow;
        // Both loops start and end at the same point; their control points are not mirrored, which
        // tilts the bow. The knot then covers the join.
        bow.moveTo(at);
        bow.cubicTo(at + QPointF(-10, -26), at + QPointF(-34, -12), at + QPointF(-26, 8));
        bow.closeSubpath();
        bow.moveTo(at);
        bow.cubicTo(at + QPointF(26, -22), at + QPointF(36, 4), at + QPointF(20, 16));
        bow.closeSubpath();
        p.fillPath(bow, QColor(0xe2, 0x3c, 0x6a));
        p.setBrush(QColor(0xb0, 0x20, 0x4c));
        p.drawEllipse(at, 7, 7);
    }
}

}  // namespace

QImage MakeAvatar(int number, int size) {
    // The remainder of a negative number is negative in C++, so 12 is added and the remainder
    // taken again: -1 gives 11, 12 gives 0 and 14 gives 2. An index outside the table cannot
    // result.
    const Character& c = kCast[((number % 12) + 12) % 12];
    QImage image = Canvas(size, size);
    QPainter p(&image);
    Smooth(p);
    // The parts keep working in 256 units whatever the size: at 64 the factor is 0.25. The shapes
    // are drawn at the final resolution, not shrunk from a larger image.
    p.scale(size / 256.0, size / 256.0);
    Backdrop(p, c);
    // From here the order is what hides and shows: back hair goes under body and head, cheeks
    // under the fringe, eyes with their brows over it, and the beard over the mouth.
    HairBack(p, c);
    Body(p, c);
    Head(p, c);
    Cheeks(p, c);
    HairFront(p, c);
    Eyes(p, c);
    Nose(p, c);
    Mouth(p, c);
    FacialHair(p, c);
    Accessories(p, c);
    return image;
}
