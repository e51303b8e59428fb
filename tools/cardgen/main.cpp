// cardgen: draws the card artwork.
//
//   cardgen OUTDIR         writes the 52 faces "L-1.png" ... "K-13.png" and "back.png"
//   cardgen --sheet PATH   writes a contact sheet of all cards at their table sizes
//
// Suit letters and the suits they show (used by every picture of the game):
//   L = hearts (red), C = clubs (black), F = diamonds (red), K = spades (black).
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cstdio>

namespace {

// Many positions below are plain numbers worked out for a 200 by 280 card, such as the centre
// (100, 140), so changing these two means changing those as well.
constexpr int kWidth = 200;
constexpr int kHeight = 280;
constexpr qreal kCorner = 14;

const QColor kRed(0xc8, 0x10, 0x2e);
const QColor kBlack(0x18, 0x18, 0x1c);
const QColor kFace(0xff, 0xfd, 0xf7);
const QColor kEdge(0xa8, 0xa4, 0x98);
const QColor kGold(0xd9, 0xa5, 0x20);
const QColor kGoldDark(0x6b, 0x4e, 0x0a);

enum class Suit { Hearts, Clubs, Diamonds, Spades };

struct SuitLetter {
    char letter;
    Suit suit;
};
// The order here is also the row order of the contact sheet, and the letter becomes the first part
// of each file name.
constexpr SuitLetter kSuits[] = {
    {'L', Suit::Hearts}, {'C', Suit::Clubs}, {'F', Suit::Diamonds}, {'K', Suit::Spades}};

bool isRed(Suit suit) {
    return suit == Suit::Hearts || suit == Suit::Diamonds;
}

QString rankText(int value) {
    switch (value) {
        case 1:
            return "A";
        case 11:
            return "J";
        case 12:
            return "Q";
        case 13:
            return "K";
        default:
            return QString::number(value);
    }
}

// The suit symbol in a box from -1 to 1 on both axes.
QPainterPath unitSuit(Suit suit) {
    // The y axis points down, as in all Qt painting, so the tip of the heart is at y 0.95 and the
    // tip of the spade at y -1.
    QPainterPath path;
    switch (suit) {
        case Suit::Hearts:
            path.moveTo(0, 0.95);
            path.cubicTo(-0.55, 0.45, -1.0, 0.05, -1.0, -0.42);
            path.cubicTo(-1.0, -0.95, -0.3, -1.12, 0, -0.6);
            path.cubicTo(0.3, -1.12, 1.0, -0.95, 1.0, -0.42);
            path.cubicTo(1.0, 0.05, 0.55, 0.45, 0, 0.95);
            break;
        case Suit::Diamonds:
            path.moveTo(0, -1);
            path.quadTo(0.35, -0.45, 0.78, 0);
            path.quadTo(0.35, 0.45, 0, 1);
            path.quadTo(-0.35, 0.45, -0.78, 0);
            path.quadTo(-0.35, -0.45, 0, -1);
            break;
        case Suit::Spades:
            path.moveTo(0, -1);
            path.cubicTo(0.45, -0.5, 1.0, -0.2, 1.0, 0.25);
            path.cubicTo(1.0, 0.72, 0.4, 0.8, 0.1, 0.45);
            path.quadTo(0.18, 0.8, 0.45, 1.0);
            path.lineTo(-0.45, 1.0);
            path.quadTo(-0.18, 0.8, -0.1, 0.45);
            path.cubicTo(-0.4, 0.8, -1.0, 0.72, -1.0, 0.25);
            path.cubicTo(-1.0, -0.2, -0.45, -0.5, 0, -1);
            break;
        case Suit::Clubs:
            path.addEllipse(QPointF(0, -0.5), 0.45, 0.45);
            path.addEllipse(QPointF(-0.5, 0.2), 0.45, 0.45);
            path.addEllipse(QPointF(0.5, 0.2), 0.45, 0.45);
            path.addRect(-0.2, -0.2, 0.4, 0.5);
            path.moveTo(-0.08, 0.2);
            path.quadTo(-0.12, 0.8, -0.45, 1.0);
            path.lineTo(0.45, 1.0);
            path.quadTo(0.12, 0.8, 0.08, 0.2);
            path.closeSubpath();
            path.setFillRule(Qt::WindingFill);
            break;
    }
    return path;
}

// `half` is half the side of the symbol's box: with centre (31, 92) and half 20, the box runs from
// (11, 72) to (51, 112). The translation has to come before the scaling, or the centre would be
// scaled too. The painter's own transform is put back at the end.
void drawSuit(QPainter& p, Suit suit, QPointF centre, qreal half, const QColor& color) {
    p.save();
    p.translate(centre);
    p.scale(half, half);
    p.fillPath(unitSuit(suit), color);
    p.restore();
}

// Draws `text` as an outline fitted into `box`, keeping its proportions, centred.
void drawFittedText(QPainter& p, const QString& text, const QRectF& box, const QColor& color) {
    QFont font("DejaVu Sans");
    font.setStretch(QFont::Condensed);
    font.setWeight(QFont::Bold);
    // The size only gives the outline enough detail to measure, because the path is scaled to the
    // box afterwards.
    font.setPixelSize(100);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    // The smaller ratio wins so that neither side overflows. An outline 60 wide and 75 high in a
    // box of 48 by 52 gives min(0.8, 0.693), and is drawn about 41.6 by 52. The text must have a
    // visible outline, since an empty one would mean dividing by zero.
    const qreal scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    p.save();
    p.translate(box.center());
    p.scale(scale, scale);
    // Painter transforms apply to the path in reverse order: this one moves the middle of the
    // outline to the origin, then it is scaled, then moved to the middle of the box. Using the
    // measured bounds makes the baseline and side bearings irrelevant.
    p.translate(-bounds.center());
    p.fillPath(path, color);
    p.restore();
}

// Rank and suit in the top-left corner, drawn in the card's own coordinates.
void drawIndex(QPainter& p, int value, Suit suit, const QColor& color) {
    // The rank box ends at y 64 and the suit starts at y 72. Both stay left of x 60, where the
    // court panel begins.
    drawFittedText(p, rankText(value), QRectF(7, 12, 48, 52), color);
    drawSuit(p, suit, QPointF(31, 92), 20, color);
}

// A crown for the court cards, standing on a base line at `baseY`, 64 wide.
QPainterPath crown(int value, qreal cx, qreal baseY) {
    QPainterPath path;
    // With the base line at 94, `top` is 54 and the king's cross reaches up to 38, still below the
    // panel's inner frame at 35.
    const qreal l = cx - 32, r = cx + 32, top = baseY - 40;
    if (value == 13) {  // king: three spikes and a cross
        path.moveTo(l, baseY);
        path.lineTo(l - 2, top + 8);
        path.lineTo(l + 16, top + 24);
        path.lineTo(cx, top);
        path.lineTo(r - 16, top + 24);
        path.lineTo(r + 2, top + 8);
        path.lineTo(r, baseY);
        path.closeSubpath();
        path.addRect(cx - 2.5, top - 16, 5, 16);
        path.addRect(cx - 8, top - 11, 16, 5);
        path.addEllipse(QPointF(l - 2, top + 6), 4, 4);
        path.addEllipse(QPointF(r + 2, top + 6), 4, 4);
    } else if (value == 12) {  // queen: scalloped tiara with pearls
        path.moveTo(l, baseY);
        path.lineTo(l, top + 14);
        // Four scallops of 16 make up the full width of 64, so the last one ends exactly at `r`.
        // Each curve dips only halfway to its control point, to top + 24.
        for (int i = 0; i < 4; ++i) {
            const qreal x0 = l + i * 16;
            path.quadTo(x0 + 8, top + 34, x0 + 16, top + 14);
        }
        path.lineTo(r, baseY);
        path.closeSubpath();
        // Five pearls, one on each end of the four scallops, hence `<=`.
        for (int i = 0; i <= 4; ++i) path.addEllipse(QPointF(l + i * 16, top + 10), 4.5, 4.5);
        path.addEllipse(QPointF(cx, top + 2), 6, 6);
    } else {  // jack: a cap with a feather
        path.moveTo(l + 4, baseY);
        path.cubicTo(l + 4, top + 6, r - 4, top + 6, r - 4, baseY);
        path.closeSubpath();
        path.moveTo(cx + 6, top + 14);
        path.cubicTo(cx + 20, top - 10, cx + 40, top - 8, cx + 44, top - 14);
        path.cubicTo(cx + 36, top + 4, cx + 22, top + 10, cx + 10, top + 18);
        path.closeSubpath();
    }
    path.addRoundedRect(l - 4, baseY - 2, 72, 9, 3, 3);
    // The parts overlap, for instance the two bars of the king's cross. The default odd-even rule
    // would leave those overlaps unfilled.
    path.setFillRule(Qt::WindingFill);
    return path;
}

void drawCourt(QPainter& p, int value, Suit suit, const QColor& color) {
    // The panel is centred on the card's centre (100, 140), so the half turn below maps it onto
    // itself.
    const QRectF panel(60, 30, 80, 220);
    QColor tint = isRed(suit) ? QColor(0xfb, 0xe4, 0xe4) : QColor(0xe2, 0xe7, 0xf0);
    p.setPen(QPen(kGold, 3));
    p.setBrush(tint);
    p.drawRoundedRect(panel, 8, 8);
    p.setPen(QPen(color, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(panel.adjusted(5, 5, -5, -5), 5, 5);

    // The design is turned half a turn for the lower half, as on a printed court card.
    for (int half = 0; half < 2; ++half) {
        p.save();
        if (half == 1) {
            // Turns about the card's centre: the suit at (100, 120) lands at (100, 160), and the
            // crown's base line moves from 94 to 186.
            p.translate(kWidth / 2.0, kHeight / 2.0);
            p.rotate(180);
            p.translate(-kWidth / 2.0, -kHeight / 2.0);
        }
        const QPainterPath shape = crown(value, 100, 94);
        p.setPen(QPen(kGoldDark, 1.5));
        p.setBrush(kGold);
        p.drawPath(shape);
        drawSuit(p, suit, QPointF(100, 120), 15, color);
        p.restore();
    }
    // Drawn once, outside the loop, along the line where the two halves meet.
    p.setPen(QPen(kGold, 2));
    p.drawLine(QPointF(70, 140), QPointF(130, 140));
}

// Paints from back to front: the card plate, the two corner indexes, then the middle. `value` runs
// from 1 (ace) to 13 (king).
QImage drawFace(int value, Suit suit) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Clearing it also leaves the area outside the rounded
    // corners transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = isRed(suit) ? kRed : kBlack;

    p.setPen(QPen(kEdge, 2));
    p.setBrush(kFace);
    // The 2 pixel pen is centred on the outline, so the inset of 1 keeps the whole edge inside the
    // image.
    p.drawRoundedRect(QRectF(1, 1, kWidth - 2, kHeight - 2), kCorner, kCorner);

    for (int corner = 0; corner < 2; ++corner) {
        p.save();
        if (corner == 1) {
            // Moving to the bottom-right corner and turning sends (x, y) to (200 - x, 280 - y), so
            // the suit at (31, 92) appears again at (169, 188).
            p.translate(kWidth, kHeight);
            p.rotate(180);
        }
        drawIndex(p, value, suit, color);
        p.restore();
    }

    if (value >= 11) {
        drawCourt(p, value, suit, color);
    } else if (value == 1) {
        p.setPen(QPen(color, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(100, 140), 52, 52);
        drawSuit(p, suit, QPointF(100, 140), 40, color);
    } else {
        // Cards 2 to 10 show one large suit symbol instead of a pip count, so only the corners
        // tell their rank.
        drawSuit(p, suit, QPointF(100, 140), 42, color);
    }
    return image;
}

QImage drawBack() {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF outer(1, 1, kWidth - 2, kHeight - 2);
    p.setPen(QPen(kEdge, 2));
    p.setBrush(QColor(0xfa, 0xfa, 0xfa));
    p.drawRoundedRect(outer, kCorner, kCorner);

    const QRectF inner = outer.adjusted(9, 9, -9, -9);
    QPainterPath clip;
    clip.addRoundedRect(inner, 8, 8);
    // Keeps the square gradient fill and the long diagonals inside the rounded inner panel.
    p.setClipPath(clip);
    QLinearGradient gradient(inner.topLeft(), inner.bottomRight());
    gradient.setColorAt(0, QColor(0x1d, 0x4e, 0x8f));
    gradient.setColorAt(1, QColor(0x10, 0x2c, 0x5a));
    p.fillRect(inner, gradient);
    p.setPen(QPen(QColor(255, 255, 255, 50), 1.5));
    // Each line runs 280 to the right over the card's height. Starting at -280 brings in the lines
    // that enter through the left edge, without which a corner triangle would stay bare for each
    // direction.
    for (int d = -kHeight; d < kWidth + kHeight; d += 16) {
        p.drawLine(QPointF(d, 0), QPointF(d + kHeight, kHeight));
        p.drawLine(QPointF(d, kHeight), QPointF(d + kHeight, 0));
    }
    p.setClipping(false);

    const QPointF centre(kWidth / 2.0, kHeight / 2.0);
    p.setPen(QPen(kGold, 4));
    p.setBrush(QColor(0x10, 0x2c, 0x5a));
    p.drawEllipse(centre, 46, 46);
    const QColor light(0xf4, 0xee, 0xdc);
    // An offset of 20 plus a half size of 14 reaches 34 from the centre, inside the disc's radius
    // of 46.
    drawSuit(p, Suit::Spades, centre + QPointF(0, -20), 14, light);
    drawSuit(p, Suit::Hearts, centre + QPointF(0, 20), 14, light);
    drawSuit(p, Suit::Clubs, centre + QPointF(-20, 0), 14, light);
    drawSuit(p, Suit::Diamonds, centre + QPointF(20, 0), 14, light);
    return image;
}

// The name carries no extension; main adds ".png" when it saves the image.
struct NamedImage {
    QString name;
    QImage image;
};

// Returns 13 cards for each suit and then the back. contactSheet relies on this order: index / 13
// is the suit's row, and the back at index 52 starts a fifth row.
QList<NamedImage> allCards() {
    QList<NamedImage> cards;
    for (const auto& [letter, suit] : kSuits) {
        for (int value = 1; value <= 13; ++value)
            cards.push_back({QString("%1-%2").arg(letter).arg(value), drawFace(value, suit)});
    }
    cards.push_back({"back", drawBack()});
    return cards;
}

// Every card at the size of other players' cards (80 x 110) and of the player's own (1.2x),
// on the table colour.
QImage contactSheet(const QList<NamedImage>& cards) {
    const QSize sizes[] = {{80, 110}, {96, 132}};
    constexpr int kColumns = 13, kGap = 8;
    int height = kGap;
    // Five rows for each size, four suits and the back: 8 + (5 * 118 + 8) + (5 * 140 + 8) = 1314.
    // The step of `y` below must stay the same as this sum.
    for (const QSize& s : sizes) height += 5 * (s.height() + kGap) + kGap;
    // Uses the second size because it is the wider one: 8 + 13 * 104 = 1360.
    const int width = kGap + kColumns * (sizes[1].width() + kGap);
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(0x1f, 0x5e, 0x3a));
    QPainter p(&sheet);
    int y = kGap;
    for (const QSize& s : sizes) {
        for (int i = 0; i < cards.size(); ++i) {
            const int x = kGap + (i % kColumns) * (s.width() + kGap);
            const int row = i / kColumns;
            // The card is stretched to the exact table size, 0.4 across and about 0.393 down, so
            // its proportions change slightly. Its transparent corners let the table colour
            // through.
            p.drawImage(QPoint(x, y + row * (s.height() + kGap)),
                        cards[i].image.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        y += 5 * (s.height() + kGap) + kGap;
    }
    return sheet;
}

}  // namespace

// Exit codes are 0 for success, 1 when a folder or image cannot be written and 2 for wrong
// arguments.
int main(int argc, char** argv) {
    // Must run before QGuiApplication is constructed, which is when Qt picks its platform plugin.
    // "offscreen" lets the tool run without a display, and a platform already set by the caller is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);

    if (args.size() == 3 && args[1] == "--sheet") {
        // QImage::save picks the image format from the suffix of the path.
        if (!contactSheet(allCards()).save(args[2])) {
            err << "cardgen: cannot write " << args[2] << "\n";
            return 1;
        }
        return 0;
    }
    if (args.size() != 2) {
        err << "usage: cardgen OUTDIR | cardgen --sheet PATH\n";
        return 2;
    }
    QDir dir(args[1]);
    // Creates missing parent folders too, and succeeds if the folder is already there.
    if (!dir.mkpath(".")) {
        err << "cardgen: cannot create " << args[1] << "\n";
        return 1;
    }
    // All the images are drawn before the first is saved. A failed save stops the run and leaves
    // the files written so far in place.
    for (const auto& card : allCards()) {
        if (!card.image.save(dir.filePath(card.name + ".png"))) {
            err << "cardgen: cannot write " << card.name << ".png\n";
            return 1;
        }
    }
    return 0;
}
