/*
 * Keeps pages of positioned text with a shared font list and paints them at a given resolution.
 * Paint turns simple text into glyphs through a table per font and draws them in one run per font;
 * text that needs shaping, or that has a character its font lacks, goes to QPainter::drawText.
 * Items, ascents and glyph tables all refer to fonts by their index in fonts_.
 */
#include "printer/qt/PrintedPages.h"

#include <QFontMetricsF>
#include <QImage>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>

namespace kartolin::printer::qt {

QPaintDevice* MeasureDevice() {
    // Made once and kept, so that font metrics are taken at the same resolution whatever device is
    // painted on.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = static_cast<int>(kMeasureDpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}

uint16_t PrintedPages::FontIndex(const QFont& font) {
    // Searched from the newest font back, which finds the font of the preceding text at once. An
    // equal font is reused, so each is stored once.
    for (std::size_t i = fonts_.size(); i > 0; --i) {
        if (fonts_[i - 1] == font) return static_cast<uint16_t>(i - 1);
    }
    fonts_.push_back(font);
    return static_cast<uint16_t>(fonts_.size() - 1);
}

void PrintedPages::Clear() {
    // Ascents and glyph tables are indexed by font, so they have to go together with the fonts.
    fonts_.clear();
    ascents_.clear();
    glyphs_.clear();
    pages_.clear();
}

// A font at the device's pixel size and its glyph table: the glyph and the unhinted
// advance of each character met so far.
struct PrintedPages::Glyphs {
    QRawFont raw;
    QHash<char32_t, std::pair<quint32, double>> table;
};

PrintedPages::Glyphs& PrintedPages::GlyphsOf(uint16_t font, double pixelsPerInch) {
    // The tables hold advances in pixels, so they are valid for one resolution only and are
    // dropped when another is asked for.
    if (glyphsDpi_ != pixelsPerInch) {
        glyphs_.clear();
        glyphsDpi_ = pixelsPerInch;
    }
    if (glyphs_.size() <= font) glyphs_.resize(font + 1u);
    if (!glyphs_[font]) {
        auto glyphs = std::make_shared<Glyphs>();
        glyphs->raw = QRawFont::fromFont(fonts_[font]);
        // A font of 12 points at 600 dpi is 100 pixels high.
        glyphs->raw.setPixelSize(fonts_[font].pointSizeF() * pixelsPerInch / 72);
        glyphs_[font] = std::move(glyphs);
    }
    return *glyphs_[font];
}

bool NeedsShaping(const QString& text) {
    for (const QChar c : text) {
        // Paint places text one UTF-16 unit after another from left to right, which cannot work
        // for surrogate pairs, combining marks or right-to-left letters.
        if (c.isSurrogate() || c.isMark() || c.category() == QChar::Other_Format) return true;
        const QChar::Direction d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO || d == QChar::DirRLI)
            return true;
    }
    return false;
}

void PrintedPages::Paint(QPainter& painter, std::size_t index, double pixelsPerInch) {
    if (index >= pages_.size()) return;
    // Measures only the fonts added since the last call. The ascent is kept in inches: 0.125 is 75
    // pixels at 600 dpi.
    for (std::size_t i = ascents_.size(); i < fonts_.size(); ++i) {
        ascents_.push_back(QFontMetricsF(fonts_[i], MeasureDevice()).ascent() / kMeasureDpi);
    }
    struct Run {
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    std::vector<Run> runs(fonts_.size());
    for (const PrintedText& item : pages_[index]) {
        const QPointF baseline = item.topLeft + QPointF(0, ascents_[item.font] * pixelsPerInch);
        Glyphs& glyphs = GlyphsOf(item.font, pixelsPerInch);
        bool drawn = false;
        if (glyphs.raw.isValid() && !NeedsShaping(item.text)) {
            Run& run = runs[item.font];
            // The run is shared by the page's texts in this font, so the start is kept to take
            // back just this text's glyphs if one is missing.
            const qsizetype start = run.glyphs.size();
            double x = baseline.x();
            drawn = true;
            for (const QChar c : item.text) {
                auto found = glyphs.table.find(c.unicode());
                if (found == glyphs.table.end()) {
                    const QList<quint32> index = glyphs.raw.glyphIndexesForString(QString(c));
                    const quint32 glyph = index.isEmpty() ? 0 : index.front();
                    const QList<QPointF> advance =
                        glyphs.raw.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::UseDesignMetrics);
                    // Glyph 0 is stored as well, so a character the font lacks is looked up only
                    // once.
                    found = glyphs.table.insert(c.unicode(), {glyph, advance.isEmpty() ? 0 : advance.front().x()});
                }
                if (found->first == 0) {  // the font lacks it: Qt's own fallback draws the text
                    run.glyphs.resize(start);
                    run.positions.resize(start);
                    drawn = false;
                    break;
                }
                run.glyphs.push_back(found->first);
                run.positions.push_back(QPointF(x, baseline.y()));
                x += found->second;
            }
        }
        if (!drawn) {
            painter.setFont(fonts_[item.font]);
            painter.drawText(baseline, item.text);
        }
    }
    for (std::size_t font = 0; font < runs.size(); ++font) {
        if (runs[font].glyphs.isEmpty()) continue;
        QGlyphRun run;
        run.setRawFont(GlyphsOf(static_cast<uint16_t>(font), pixelsPerInch).raw);
        run.setGlyphIndexes(runs[font].glyphs);
        // The positions already contain each text's place on the page, hence the run is drawn at
        // the origin.
        run.setPositions(runs[font].positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
}

}  // namespace kartolin::printer::qt
