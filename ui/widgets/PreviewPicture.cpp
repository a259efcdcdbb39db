/*
 * Draws a listing's text as a framed white sheet cut to its size. PaperPicture first tidies and
 * shortens the lines, then measures what is left in the given font, and only then creates the
 * pixmap and paints.
 */
#include "ui/widgets/PreviewPicture.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kartolin::ui {

QFont PreviewFont(double points) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(points);
    return font;
}

QPixmap PaperPicture(const QString& text, const QFont& font, int maxLines) {
    QString normalised = text;
    normalised.remove(u'\r');
    QStringList lines = normalised.split(u'\n');
    while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    if (lines.size() > maxLines) lines = lines.mid(0, maxLines);

    const QFontMetricsF metrics(font);
    // Twenty M's set the least width, so an empty text still gives a sheet, one line high.
    double textWidth = metrics.horizontalAdvance(QString(20, u'M'));
    for (const QString& line : lines) textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    const double lineHeight = metrics.lineSpacing();
    const int pad = static_cast<int>(std::ceil(metrics.averageCharWidth() * 1.5));
    const int width = static_cast<int>(std::ceil(textWidth)) + 2 * pad;
    const int height = static_cast<int>(std::ceil(lineHeight * std::max<qsizetype>(lines.size(), 1))) + 2 * pad;

    QPixmap pixmap(width, height);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    // drawText takes the baseline, not the top of the line, hence the ascent.
    double y = pad + metrics.ascent();
    for (const QString& line : lines) {
        p.drawText(QPointF(pad, y), line);
        y += lineHeight;
    }
    p.setPen(QColor(150, 150, 150));
    // The outline reaches one pixel beyond the size given, so the full size would lose the right
    // and bottom edges.
    p.drawRect(0, 0, width - 1, height - 1);
    return pixmap;
}

}  // namespace kartolin::ui
