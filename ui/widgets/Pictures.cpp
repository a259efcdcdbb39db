/*
 * Paints the small pictures of the dialogs in code, so that no image files are needed. Each public
 * function creates a transparent pixmap, opens a painter on it and lets helpers add shapes from
 * back to front, so the order of the drawing calls decides what stays visible. The flag helpers
 * work in the rectangle they are given and may leave pen and brush changed, so later steps set
 * their own. The duplex and orientation pictures derive their measures from the requested height,
 * which is raised to a minimum first.
 */
#include "ui/widgets/Pictures.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

#include <algorithm>
#include <array>
#include <cmath>

namespace kartolin::ui {

namespace {

// Every flag is drawn into a 16 x 11 field in the middle of the 16 x 16 picture.
constexpr QRectF kField(0, 2.5, 16, 11);

void Stripes(QPainter& p, const QRectF& r, const std::array<QColor, 3>& colours, bool vertical) {
    for (int i = 0; i < 3; ++i) {
        // Bands are computed in fractions of a pixel: a field 16 wide gives vertical bands of
        // about 5.33 each, with no rounding gap left at the end.
        QRectF band = vertical ? QRectF(r.left() + r.width() * i / 3, r.top(), r.width() / 3, r.height())
                               : QRectF(r.left(), r.top() + r.height() * i / 3, r.width(), r.height() / 3);
        p.fillRect(band, colours[static_cast<std::size_t>(i)]);
    }
}

// A Nordic cross: the vertical bar left of the middle.
void NordicCross(QPainter& p, const QRectF& r, const QColor& field, const QColor& cross, const QColor* inner) {
    p.fillRect(r, field);
    // x is the left edge of the vertical bar, whereas y is the middle of the horizontal one. In
    // the 16 x 11 field the plain cross covers 4.48 to 6.88 across and 6.8 to 9.2 down.
    const double x = r.left() + r.width() * 0.28;
    const double y = r.top() + r.height() * 0.5;
    // With an inner cross the outer one is wider, so that (3.6 - 1.6) / 2 = 1 pixel of it shows on
    // either side.
    const double w = inner ? 3.6 : 2.4;
    p.fillRect(QRectF(x, r.top(), w, r.height()), cross);
    p.fillRect(QRectF(r.left(), y - w / 2, r.width(), w), cross);
    if (inner) {
        const double iw = 1.6;
        p.fillRect(QRectF(x + (w - iw) / 2, r.top(), iw, r.height()), *inner);
        p.fillRect(QRectF(r.left(), y - iw / 2, r.width(), iw), *inner);
    }
}

void UnitedKingdom(QPainter& p, const QRectF& r) {
    const QColor blue(1, 33, 105), red(200, 16, 46);
    p.fillRect(r, blue);
    p.save();
    // The thick diagonal lines would stick out at the corners without the clip; restore() below
    // removes it again.
    p.setClipRect(r);
    p.setPen(QPen(Qt::white, 2.6));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.topRight());
    p.setPen(QPen(red, 1.0));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.topRight());
    p.restore();
    const QPointF c = r.center();
    // The upright cross goes over the diagonals. White 4.4 wide under red 2.6 wide leaves a white
    // edge of 0.9 on both sides.
    p.fillRect(QRectF(c.x() - 2.2, r.top(), 4.4, r.height()), Qt::white);
    p.fillRect(QRectF(r.left(), c.y() - 2.2, r.width(), 4.4), Qt::white);
    p.fillRect(QRectF(c.x() - 1.3, r.top(), 2.6, r.height()), red);
    p.fillRect(QRectF(r.left(), c.y() - 1.3, r.width(), 2.6), red);
}

void Portugal(QPainter& p, const QRectF& r) {
    // The colours meet at two fifths of the width, 6.4 in the 16 wide field, and the emblem is
    // centred on that line.
    const double split = r.left() + r.width() * 0.4;
    p.fillRect(QRectF(r.left(), r.top(), split - r.left(), r.height()), QColor(0, 102, 0));
    p.fillRect(QRectF(split, r.top(), r.right() - split, r.height()), QColor(218, 41, 28));
    p.setPen(QPen(QColor(255, 225, 0), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(split, r.center().y()), 2.6, 2.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(218, 41, 28));
    p.drawRect(QRectF(split - 1.1, r.center().y() - 1.4, 2.2, 2.6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(split - 0.5, r.center().y() - 0.8, 1.0, 1.3));
}

void Brazil(QPainter& p, const QRectF& r) {
    p.fillRect(r, QColor(0, 151, 57));
    const QPointF c = r.center();
    const QPolygonF rhombus{QPointF(r.left() + 1.5, c.y()), QPointF(c.x(), r.top() + 1.2),
                            QPointF(r.right() - 1.5, c.y()), QPointF(c.x(), r.bottom() - 1.2)};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(254, 221, 0));
    p.drawPolygon(rhombus);
    p.setBrush(QColor(1, 33, 105));
    p.drawEllipse(c, 2.8, 2.8);
    p.setPen(QPen(Qt::white, 0.7));
    // y grows downwards, so the white band falls slightly to the right; its ends stay within the
    // disc of radius 2.8.
    p.drawLine(QPointF(c.x() - 2.7, c.y() - 0.5), QPointF(c.x() + 2.7, c.y() + 0.6));
}

void Greece(QPainter& p, const QRectF& r) {
    const QColor blue(13, 94, 175);
    const double stripe = r.height() / 9;
    for (int i = 0; i < 9; ++i) {
        // Even stripes are blue, so the first and the last of the nine are blue.
        p.fillRect(QRectF(r.left(), r.top() + stripe * i, r.width(), stripe), i % 2 == 0 ? blue : QColor(Qt::white));
    }
    // The canton is a square of five stripes, about 6.1 pixels a side; the cross arms are one
    // stripe thick and start after two, which centres them.
    const QRectF canton(r.left(), r.top(), stripe * 5, stripe * 5);
    p.fillRect(canton, blue);
    p.fillRect(QRectF(canton.left() + stripe * 2, canton.top(), stripe, canton.height()), Qt::white);
    p.fillRect(QRectF(canton.left(), canton.top() + stripe * 2, canton.width(), stripe), Qt::white);
}

void Slovakia(QPainter& p, const QRectF& r) {
    Stripes(p, r, {QColor(Qt::white), QColor(11, 78, 162), QColor(238, 28, 37)}, false);
    // The shield: red with a white double cross over blue hills, white rimmed.
    const QRectF s(r.left() + 3, r.top() + 2, 5, 7);
    QPainterPath shield;
    shield.moveTo(s.topLeft());
    shield.lineTo(s.topRight());
    // The sides run straight down for 55 percent of the height, then two curves meet at the middle
    // of the bottom edge.
    shield.lineTo(s.right(), s.top() + s.height() * 0.55);
    shield.quadTo(s.right(), s.bottom(), s.center().x(), s.bottom());
    shield.quadTo(s.left(), s.bottom(), s.left(), s.top() + s.height() * 0.55);
    shield.closeSubpath();
    p.setPen(QPen(Qt::white, 0.8));
    p.setBrush(QColor(238, 28, 37));
    p.drawPath(shield);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const double cx = s.center().x();
    p.drawRect(QRectF(cx - 0.45, s.top() + 0.8, 0.9, 4.6));
    p.drawRect(QRectF(cx - 1.6, s.top() + 1.8, 3.2, 0.8));
    p.drawRect(QRectF(cx - 2.0, s.top() + 3.2, 4.0, 0.8));
    // Drawn after the cross so that the hills cover its foot.
    p.setBrush(QColor(11, 78, 162));
    p.drawEllipse(QPointF(cx, s.bottom() - 0.6), 1.9, 1.2);
}

}  // namespace

QPixmap FlagPicture(int number) {
    // An unknown number gives a null pixmap, unlike number 1, which gives a transparent one of
    // full size.
    if (number < 1 || number > 14) return {};
    QPixmap pixmap(kFlagSize, kFlagSize);
    pixmap.fill(Qt::transparent);
    if (number == 1) return pixmap;  // the empty picture
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = kField;
    switch (number) {
        case 2: UnitedKingdom(p, r); break;
        case 3: Stripes(p, r, {QColor(174, 28, 40), QColor(Qt::white), QColor(33, 70, 139)}, false); break;
        case 4: Stripes(p, r, {QColor(0, 146, 70), QColor(Qt::white), QColor(206, 43, 55)}, true); break;
        case 5: Stripes(p, r, {QColor(0, 35, 149), QColor(Qt::white), QColor(237, 41, 57)}, true); break;
        case 6: {
            const QColor blue(0, 32, 91);
            NordicCross(p, r, QColor(186, 12, 47), Qt::white, &blue);
            break;
        }
        case 7: Stripes(p, r, {QColor(Qt::black), QColor(221, 0, 0), QColor(255, 206, 0)}, false); break;
        case 8:
            p.fillRect(r, QColor(170, 21, 27));
            // The middle band takes half the height: 2.75, 5.5 and 2.75 pixels in a field of 11.
            p.fillRect(QRectF(r.left(), r.top() + r.height() / 4, r.width(), r.height() / 2), QColor(241, 191, 0));
            break;
        case 9: Portugal(p, r); break;
        case 10: Brazil(p, r); break;
        case 11: NordicCross(p, r, QColor(200, 16, 46), Qt::white, nullptr); break;
        case 12: Greece(p, r); break;
        case 13: NordicCross(p, r, QColor(0, 106, 167), QColor(254, 204, 0), nullptr); break;
        case 14: Slovakia(p, r); break;
        default: break;
    }
    // A thin frame so that white parts stand out from a white list.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0, 0, 0, 90));
    p.setBrush(Qt::NoBrush);
    // A one pixel pen paints one pixel more than the rectangle's width and height, so 15 x 11 from
    // row 2 frames columns 0 to 15 and rows 2 to 13, all round the field.
    p.drawRect(QRect(0, 2, kFlagSize - 1, 11));
    return pixmap;
}

namespace {

// A sheet with lines of text; `upsideDown` draws the text lines from the bottom (the back
// of a sheet turned over its top edge).
void Sheet(QPainter& p, const QRectF& r, bool upsideDown, const QColor& ink) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(ink, 1.2));
    const double margin = r.width() * 0.18;
    const int lines = 5;
    for (int i = 0; i < lines; ++i) {
        // Five lines stand at 1/6 to 5/6 of the height, which leaves equal space above and below.
        const double t = (i + 1.0) / (lines + 1.0);
        const double y = upsideDown ? r.bottom() - r.height() * t : r.top() + r.height() * t;
        // The last line is shorter, like the end of a paragraph.
        const double length = (i == lines - 1) ? 0.55 : 1.0;
        const double x0 = r.left() + margin;
        const double x1 = x0 + (r.width() - 2 * margin) * length;
        if (upsideDown) {
            // On an upside-down sheet the lines begin at the right margin, so the short one ends
            // on the left.
            p.drawLine(QPointF(r.right() - margin, y), QPointF(r.right() - margin - (x1 - x0), y));
        } else {
            p.drawLine(QPointF(x0, y), QPointF(x1, y));
        }
    }
}

void Arrow(QPainter& p, const QPointF& from, const QPointF& to, const QPointF& control) {
    QPainterPath path(from);
    path.quadTo(control, to);
    p.setPen(QPen(QColor(0, 90, 180), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // The head points along the end of the curve.
    const QPointF d = to - control;
    // The lower bound prevents a division by zero when the control point coincides with the end.
    const double len = std::max(1e-6, std::hypot(d.x(), d.y()));
    const QPointF u(d.x() / len, d.y() / len);
    const QPointF n(-u.y(), u.x());
    const double h = 4;
    p.setBrush(QColor(0, 90, 180));
    p.setPen(Qt::NoPen);
    // The tip lies on the end point; the base is 4 pixels behind it and reaches 2 pixels to either
    // side along the normal n.
    p.drawPolygon(QPolygonF{to, to - u * h + n * (h / 2), to - u * h - n * (h / 2)});
}

}  // namespace

QPixmap DuplexPicture(int mode, int height) {
    const int h = std::max(height, 24);
    const double sw = h * 0.46;  // sheet width (portrait sheet)
    const double sh = h * 0.62;
    // For a height of 40 the picture is 50 wide and a sheet is 18.4 x 24.8, so two sheets side by
    // side still fit.
    const int w = static_cast<int>(h * 1.25);
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(120, 120, 120);
    const QColor backInk(170, 110, 60);
    switch (mode) {
        case 0: {  // one side only
            Sheet(p, QRectF((w - sw) / 2, (h - sh) / 2, sw, sh), false, ink);
            break;
        }
        case 1: {  // turned over the top edge: the back stands upside down
            const QRectF front(2.5, h - sh - 1.5, sw, sh);
            const QRectF back(w - sw - 2.5, 1.5, sw, sh);
            Sheet(p, front, false, ink);
            Sheet(p, back, true, backInk);
            // The control point lies above the front's centre and level with the back's centre, so
            // the curve rises first and arrives horizontally at the back's left edge.
            Arrow(p, QPointF(front.center().x(), front.top() - 1), QPointF(back.left() - 1, back.center().y()),
                  QPointF(front.center().x(), back.center().y()));
            break;
        }
        default: {  // turned over the side edge, like a book
            // The sheets sit 3 pixels below the middle to leave room for the arrow above them;
            // they touch at the centre line like the pages of an open book.
            const double top = (h - sh) / 2 + 3;
            const QRectF left(w / 2.0 - sw, top, sw, sh);
            const QRectF right(w / 2.0, top, sw, sh);
            Sheet(p, left, false, ink);
            Sheet(p, right, false, backInk);
            Arrow(p, QPointF(left.center().x(), top - 1.5), QPointF(right.center().x(), top - 1.5),
                  QPointF(w / 2.0, 0));
            break;
        }
    }
    return pixmap;
}

QPixmap OrientationPicture(bool portrait, int height) {
    const int h = std::max(height, 16);
    // The picture is square, so both orientations take the same space in a dialog.
    const int w = h;
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double longSide = h - 3;
    const double shortSide = longSide * 0.72;
    const QRectF sheet = portrait ? QRectF((w - shortSide) / 2, 1.5, shortSide, longSide)
                                  : QRectF(1.5, (h - shortSide) / 2, longSide, shortSide);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    QFont font = p.font();
    // The shorter side is the same in both orientations, so the letter keeps its size: a height of
    // 40 gives sides of 37 and 26.64 and a letter of 18 pixels.
    font.setPixelSize(static_cast<int>(std::min(sheet.width(), sheet.height()) * 0.7));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 90, 180));
    p.drawText(sheet, Qt::AlignCenter, QStringLiteral("A"));
    return pixmap;
}

}  // namespace kartolin::ui
