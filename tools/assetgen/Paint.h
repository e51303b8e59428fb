#pragma once

// The drawing kit shared by the lobby pictures: the palette, metal and felt fills, soft
// shadows, unit shapes (each in a 2 x 2 box centred on the origin) and lettering.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <functional>

namespace paint {

constexpr double kPi = 3.14159265358979323846;

// The palette: the app theme's felt and gold, and the jewel tones of the badges.
namespace tone {
inline const QColor kWindow{0x03, 0x10, 0x0a};
inline const QColor kFeltTop{0x1d, 0x5c, 0x3a};
inline const QColor kFeltBottom{0x0b, 0x2e, 0x1c};
inline const QColor kTeal{0x0f, 0x5a, 0x55};
inline const QColor kTealDark{0x04, 0x22, 0x20};
inline const QColor kGoldLight{0xff, 0xf1, 0xb8};
inline const QColor kGold{0xf3, 0xd2, 0x7a};
inline const QColor kGoldMid{0xd8, 0xa6, 0x3c};
inline const QColor kGoldDeep{0xa8, 0x72, 0x1a};
inline const QColor kGoldDark{0x5e, 0x3c, 0x0a};
inline const QColor kIvory{0xfb, 0xf4, 0xe2};
inline const QColor kInk{0x1a, 0x14, 0x10};
inline const QColor kRuby{0xb3, 0x1d, 0x3a};
inline const QColor kEmerald{0x16, 0x8a, 0x5a};
inline const QColor kSapphire{0x1f, 0x5f, 0xc0};
inline const QColor kAmethyst{0x6e, 0x3a, 0xb0};
inline const QColor kAmber{0xd9, 0x7a, 0x12};
inline const QColor kSlate{0x3a, 0x4a, 0x5c};
inline const QColor kCyan{0x37, 0xc8, 0xf0};
}  // namespace tone

// A transparent picture and a painter set up for smooth drawing.
QImage Canvas(int width, int height);
void Smooth(QPainter& p);

// Polished gold running along the line from `from` to `to`: bright bands over a deep base.
QLinearGradient Gold(QPointF from, QPointF to);
// Brushed gold around a centre, for rings.
QConicalGradient GoldAround(QPointF centre);
// A colour lit from the top left: light at the top, deep at the bottom of `box`.
QRadialGradient Lit(const QRectF& box, const QColor& base, double light = 150, double deep = 170);

// Draws `path` (in the painter's coordinates) as a soft blurred shape under what follows.
void SoftShadow(QPainter& p, const QPainterPath& path, double blur, const QColor& color,
                QPointF offset = {});
// A glossy highlight over the top part of `shape`.
void Gloss(QPainter& p, const QPainterPath& shape, double strength = 0.45);
// A gold ring between the radii, with a dark hairline at both edges.
void GoldRing(QPainter& p, QPointF centre, double outer, double inner);

// A round badge: shadow, gold rim, a lit jewel-tone disc and a gloss. Returns the disc's
// radius, inside which the caller draws the glyph.
double Badge(QPainter& p, QPointF centre, double radius, const QColor& base);
// Fills `glyph` in ivory with a soft shadow, the way every badge shows its symbol.
void Glyph(QPainter& p, const QPainterPath& glyph, double size);

// Unit shapes: a box from -1 to 1 on both axes, point up where it has one.
QPainterPath Spade();
QPainterPath Heart();
QPainterPath Club();
QPainterPath Diamond();
QPainterPath Star(int points, double inner);
QPainterPath Person();  // head and shoulders
// `path` scaled by `half` and moved to `centre`.
QPainterPath Place(const QPainterPath& path, QPointF centre, double half);
QPainterPath Place(const QPainterPath& path, QPointF centre, double halfX, double halfY);

// Plain shapes: `line` widened into an outline, a circle, a rounded rectangle, and the sector
// of a ring between two angles (degrees, counter-clockwise from 3 o'clock).
QPainterPath Stroke(const QPainterPath& line, double width, Qt::PenCapStyle cap = Qt::RoundCap);
QPainterPath Circle(QPointF c, double r);
QPainterPath RoundRect(const QRectF& r, double radius);
QPainterPath RingSector(QPointF c, double outer, double inner, double from, double span);

// Fills `shape` with polished gold running from its top to its bottom.
void FillGold(QPainter& p, const QPainterPath& shape);
// A four-pointed twinkle with a soft halo.
void Sparkle(QPainter& p, QPointF c, double r, int alpha = 230);
// A casino chip seen from above: body colour, six ivory edge inserts, a gold spade.
void Chip(QPainter& p, QPointF c, double r, const QColor& body);
// Darkens the corners of `area` towards black.
void Vignette(QPainter& p, const QRectF& area, int alpha);
// A soft elliptical pool of light.
void Spotlight(QPainter& p, QPointF c, double rx, double ry, const QColor& light);

// A faint lattice of the four suits over `area`, `step` apart, in alternate rows shifted.
void SuitLattice(QPainter& p, const QRectF& area, double step, const QColor& colour);
// Soft warm rays round `c`, clear at the centre, fading out by `radius`.
void Rays(QPainter& p, QPointF c, double radius, int count, int alpha);

// A transparent square picture of `size` drawn by `draw` (centre, half the size).
using Draw = std::function<void(QPainter&, QPointF, double)>;
QImage Square(int size, const Draw& draw);
// A round badge of `size` in `base` with `glyph` (made for a centre and a half size) in ivory.
QImage GlyphBadge(int size, const QColor& base,
                  const std::function<QPainterPath(QPointF, double)>& glyph, double glyphScale);

// Lettering in the bundled Roboto, as an outline whose bounds fit `box`, centred.
QPainterPath Lettering(const QString& text, const QRectF& box, int weight = QFont::Black,
                       double letterSpacing = 0);
// Loads the Roboto faces the lettering uses; false if a file is missing.
bool LoadFonts();

}  // namespace paint
