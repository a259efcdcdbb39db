// The pages of a printed document as they were drawn: each text with its position (device
// pixels of the printer, from the top-left corner of its printable area) and its font.
// Painting them is one routine for the printer, a Qt PDF and the images of the preview.
#pragma once

#include <QFont>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

namespace kartolin::printer::qt {

// Texts are measured on a device of this resolution whatever the printer's, so a printout
// and a PDF of a listing have the same layout: a printer's own metrics are rounded to its
// pixels, which at 300 dots per inch moves a page's last lines by millimetres.
inline constexpr double kMeasureDpi = 12000;
// That device.
QPaintDevice* MeasureDevice();

// True for a text Qt must shape to draw or measure right: marks, format characters,
// right-to-left text, characters beyond the first plane.
bool NeedsShaping(const QString& text);

struct PrintedText {
    QPointF topLeft;
    QString text;
    uint16_t font;  // index into PrintedPages' fonts
};

class PrintedPages {
public:
    // The index of a font of the document, added at its first use.
    uint16_t FontIndex(const QFont& font);
    void Add(PrintedText text) { pages_.back().push_back(std::move(text)); }
    void NewPage() { pages_.emplace_back(); }
    std::size_t size() const { return pages_.size(); }
    bool empty() const { return pages_.empty(); }
    std::vector<PrintedText>& back() { return pages_.back(); }
    void Clear();

    // Paints page `index` at the painter's origin, whose units are `pixelsPerInch` (the
    // printer's pixels); the baselines stand the fonts' ascents below the texts' tops. The
    // texts of each font go out as one glyph run per page, each glyph where the measure put
    // it; a text that needs shaping (marks, right-to-left, glyphs the font lacks) is drawn
    // as text.
    void Paint(QPainter& painter, std::size_t index, double pixelsPerInch);

private:
    std::vector<QFont> fonts_;     // in first-use order
    std::vector<double> ascents_;  // of fonts_ in inches, once painted
    // Glyph runs need the fonts at the device's pixel size.
    struct Glyphs;
    std::vector<std::shared_ptr<Glyphs>> glyphs_;  // of fonts_, for glyphsDpi_
    double glyphsDpi_ = 0;
    Glyphs& GlyphsOf(uint16_t font, double pixelsPerInch);
    std::vector<std::vector<PrintedText>> pages_;
};

}  // namespace kartolin::printer::qt
