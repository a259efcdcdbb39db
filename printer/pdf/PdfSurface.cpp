/*
 * Turns the writer's drawing calls into PDF page operators. Positions and sizes are held in
 * points, and UnitsPerPoint converts them where the caller passes or reads them. The first text or
 * page break opens the document through Started; PrintText then lays out the text, notes the faces
 * it draws with and appends to page_, which EndPage hands to the PdfDocument. The first failure
 * stays in status_ and stops further output until EndDocument returns it or KillDocument drops it.
 * Both end in Reset, so the surface can take another document.
 */
#include "printer/pdf/PdfSurface.h"

#include <algorithm>
#include <utility>

#include "platform/Directory.h"
#include "platform/Utf8.h"
#include "printer/pdf/PdfSyntax.h"

namespace kartolin::printer::pdf {

using printer::SurfaceScale;

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kMaxFontSize = 1638;

}  // namespace

// Half the cores, at most four: 2 cores give 1 thread, 6 give 3, 16 give 4. A single core gives 0,
// which leaves the compression to the drawing thread.
unsigned PdfSurface::DefaultThreads() {
    const auto cores = static_cast<unsigned>(platform::AvailableCores());
    return cores <= 1 ? 0 : std::min(4u, cores / 2);
}

PdfSurface::PdfSurface(std::unique_ptr<PdfTarget> target, printer::Paper paper, unsigned threads, std::string title)
    : target_(std::move(target)), paper_(paper), threads_(threads), title_(std::move(title)) {}

PdfSurface::~PdfSurface() { KillDocument(); }

// No printers: the document goes to its target. -------------------------------------------

kartolin::Result<std::vector<std::string>> PdfSurface::InstalledPrinters() const { return std::vector<std::string>{}; }

kartolin::Status PdfSurface::SelectPrinter(std::size_t) { return kartolin::Error{"a PDF file has no printers", 0}; }

kartolin::Result<std::string> PdfSurface::DeviceName() const { return target_->Name(); }

kartolin::Result<printer::DeviceCaps> PdfSurface::DeviceCapabilities() const {
    // 1200 / 72 is about 16.67 pixels to a point, so a sheet of 612 by 792 points reports 10200 by
    // 13200 pixels.
    const double pixelsPerPoint = kPixelsPerInch / kPointsPerInch;
    return printer::DeviceCaps{SheetWidthPt() * pixelsPerPoint, SheetHeightPt() * pixelsPerPoint, 0, 0};
}

// Scale and settings -------------------------------------------------------------------------

double PdfSurface::UnitsPerPoint() const {
    switch (scale_) {
        case SurfaceScale::kDevicePixels: return kPixelsPerInch / kPointsPerInch;
        case SurfaceScale::kInches: return 1 / kPointsPerInch;
        case SurfaceScale::kMillimetres: return kMillimetresPerInch / kPointsPerInch;
    }
    return 1;
}

kartolin::Status PdfSurface::SetScale(SurfaceScale scale) {
    // The position is stored in points, so a change of scale in the middle of a page does not move
    // it; only the numbers the caller sees change.
    scale_ = scale;
    return {};
}

kartolin::Status PdfSurface::SetOrientation(int orientation) {
    // The document gets its sheet size when Started creates it, so the orientation must be settled
    // before the first text or page break.
    if ((orientation != printer::kPortrait && orientation != printer::kLandscape) || started_) {
        return kartolin::Error{"the PDF does not take this orientation", 0};
    }
    landscape_ = orientation == printer::kLandscape;
    return {};
}

kartolin::Status PdfSurface::SetCopies(int copies) {
    if (copies < 1) return kartolin::Error{"the PDF does not take this number of copies", 0};
    return {};
}

kartolin::Status PdfSurface::SetFontName(std::string_view name) {
    if (name.empty()) return kartolin::Error{"the PDF does not take this font", 0};
    // Setting the same name again keeps the resolved face. A new name is only stored here: whether
    // a face can be found for it shows at the next measurement or text.
    if (name != family_) {
        family_ = std::string(name);
        face_.reset();
    }
    return {};
}

kartolin::Status PdfSurface::SetFontSize(double points) {
    // Written as a negation so that NaN is refused too. The resolved face stays valid, since it
    // depends on the family and the weight but not on the size.
    if (!(points > 0) || points > kMaxFontSize) return kartolin::Error{"the PDF does not take this font size", 0};
    size_ = points;
    return {};
}

kartolin::Status PdfSurface::SetFontBold(bool bold) {
    if (bold != bold_) {
        bold_ = bold;
        face_.reset();
    }
    return {};
}

// Text ---------------------------------------------------------------------------------------

std::optional<uint16_t> PdfSurface::CurrentFace() const {
    // Measuring is const and must not fail the document, so an error goes to fontStatus_ and
    // PrintText passes it on when text is really drawn. A failed lookup leaves face_ empty and is
    // tried again at the next call.
    if (!face_) {
        kartolin::Result<uint16_t> face = fonts_.Primary(family_, bold_);
        if (!face) {
            fontStatus_ = face.error();
            return std::nullopt;
        }
        face_ = *face;
    }
    return face_;
}

double PdfSurface::LineHeightPt() const {
    const std::optional<uint16_t> face = CurrentFace();
    if (!face) return size_ * 1.2;  // no font at all: the document fails at its first text
    const Face& f = fonts_.face(*face);
    return f.LineSpacing() * size_ / f.UnitsPerEm();
}

// Fills characters_ with one entry per code point, bad UTF-8 becoming U+FFFD, and glyphs_ with the
// placed glyphs. Both stay valid only until the next call, and measuring overwrites them as well.
double PdfSurface::LayOut(std::string_view text) const {
    glyphs_.clear();
    const std::optional<uint16_t> face = CurrentFace();
    if (!face) return 0;
    characters_.clear();
    for (std::size_t i = 0; i < text.size();) {
        const platform::utf8::CodePoint cp = platform::utf8::Decode(text, i);
        characters_ += platform::utf8::IsInvalid(cp) ? U'\uFFFD' : cp.value;
        i += cp.length;
    }
    fonts_.LayOut(*face, characters_, glyphs_);
    double width = 0;
    // Each glyph is scaled by the units of its own face, because one text can mix faces: an
    // advance of 1024 at size 10 is 5 points in a face of 2048 units per em, but 10.24 in one of
    // 1000.
    for (const PlacedGlyph& g : glyphs_) width += g.advance * size_ / fonts_.face(g.face).UnitsPerEm();
    return width;
}

double PdfSurface::TextWidth(std::string_view text) const { return LayOut(text) * UnitsPerPoint(); }

double PdfSurface::TextHeight(std::string_view) const { return LineHeightPt() * UnitsPerPoint(); }

void PdfSurface::PrintText(std::string_view text) {
    if (!Started() || text.empty()) return;
    const std::optional<uint16_t> primary = CurrentFace();
    if (!primary) {
        Fail(fontStatus_.error());
        return;
    }
    const double width = LayOut(text);
    const Face& main = fonts_.face(*primary);
    // yPt_ is the top of the line measured down from the top of the sheet, while PDF measures up
    // from the bottom. With a sheet of 792, yPt_ 72 and an ascent of 8 points, the baseline is at
    // 712.
    const double baseline = SheetHeightPt() - (yPt_ + main.Ascent() * size_ / main.UnitsPerEm());
    // This must follow LayOut, which may bring new faces into fonts_; the flags need a place for
    // each face a glyph can name.
    if (drawnFaces_.size() < fonts_.size()) drawnFaces_.resize(fonts_.size(), false);

    // Runs of glyphs that follow one another by their own advances go in one string; a
    // glyph placed otherwise (a mark, a kerned pair) starts a new one.
    double pen = xPt_;
    for (std::size_t i = 0; i < glyphs_.size();) {
        const PlacedGlyph& first = glyphs_[i];
        Face& face = fonts_.face(first.face);
        const double scale = size_ / face.UnitsPerEm();
        const double x = pen + first.xOffset * scale;
        const double y = baseline + first.yOffset * scale;
        run_.clear();
        std::size_t j = i;
        for (;;) {
            const PlacedGlyph& g = glyphs_[j];
            run_.push_back(g.glyph);
            const int32_t width =
                face.Use(g.glyph, std::u32string_view(characters_).substr(g.textStart, g.textLength), g.advance);
            pen += g.advance * scale;
            ++j;
            if (j == glyphs_.size()) break;
            const PlacedGlyph& next = glyphs_[j];
            // Within one string the reader advances by the font's widths alone, so the string ends
            // after a glyph whose laid-out advance differs from the width Use returned.
            const bool natural = g.xOffset == 0 && g.yOffset == 0 && g.advance == width;
            if (!natural || next.face != first.face || next.xOffset != 0 || next.yOffset != 0) break;
        }
        drawnFaces_[first.face] = true;
        // Font and size are written only when they change. The number after /F is the face's index
        // in fonts_, the same index under which EndDocument passes the face to Finish.
        if (pageFont_ != first.face || pageSize_ != size_) {
            page_ += "/F";
            page_ += std::to_string(first.face);
            page_ += ' ';
            AppendNumber(page_, size_);
            page_ += " Tf\n";
            pageFont_ = first.face;
            pageSize_ = size_;
        }
        page_ += "1 0 0 1 ";
        AppendNumber(page_, x);
        page_ += ' ';
        AppendNumber(page_, y);
        page_ += " Tm";
        AppendGlyphString(page_, run_.data(), run_.size());
        page_ += "Tj\n";
        i = j;
    }
    // Moves by the laid-out width, the same sum that TextWidth reports, so text printed next
    // continues where this one ends.
    xPt_ += width;
}

void PdfSurface::PrintLine(std::string_view text) {
    // An empty text draws nothing and does not open the document, but the position still moves
    // down one line.
    PrintText(text);
    xPt_ = 0;
    yPt_ += LineHeightPt();
}

// The document -------------------------------------------------------------------------------

bool PdfSurface::Started() {
    if (!status_.ok()) return false;
    if (started_) return true;
    document_ = std::make_unique<PdfDocument>(*target_, SheetWidthPt(), SheetHeightPt(), threads_);
    if (kartolin::Status begun = document_->Begin(); !begun) {
        document_.reset();
        target_->Discard();
        // started_ stays false, but the kept error makes later calls return at the top instead of
        // opening the target again.
        Fail(begun.error());
        return false;
    }
    started_ = true;
    pageCount_ = 1;
    page_ = "BT\n";
    pageFont_ = -1;
    return true;
}

void PdfSurface::EndPage() {
    page_ += "ET\n";
    document_->AddPage(std::move(page_));
    // A moved-from string has no guaranteed content, so it is emptied explicitly before the next
    // page is built in it.
    page_.clear();
    if (const kartolin::Status& st = document_->status(); !st) Fail(st.error());
}

void PdfSurface::NewPage() {
    // Called before any text, this opens the document and leaves page 1 empty, so the drawing goes
    // on with page 2.
    if (!Started()) return;
    EndPage();
    page_ = "BT\n";
    // Text state does not carry over from one page's content stream to the next, so the first
    // string of the page has to set its font again.
    pageFont_ = -1;
    xPt_ = 0;
    yPt_ = 0;
    ++pageCount_;
}

kartolin::Status PdfSurface::EndDocument() {
    if (!started_ && status_.ok()) Started();  // a document without any text is still one empty page
    if (!status_.ok()) {
        // Copied first, because KillDocument clears status_ through Reset.
        const kartolin::Status failed = status_;
        KillDocument();
        return failed;
    }
    EndPage();
    std::vector<Face*> faces(fonts_.size(), nullptr);
    // Faces that were only measured stay null. drawnFaces_ can be shorter than fonts_ when a later
    // measurement added faces or no text was printed.
    for (std::size_t i = 0; i < faces.size() && i < drawnFaces_.size(); ++i) {
        if (drawnFaces_[i]) faces[i] = &fonts_.face(static_cast<uint16_t>(i));
    }
    if (status_.ok()) {
        if (kartolin::Status finished = document_->Finish(faces, title_); !finished) Fail(finished.error());
    }
    const kartolin::Status result = status_;
    if (!result.ok()) target_->Discard();
    document_.reset();
    Reset();
    return result;
}

void PdfSurface::KillDocument() {
    document_.reset();
    // A target that was never opened for this document is left alone.
    if (started_ || !status_.ok()) target_->Discard();
    Reset();
}

// Font, scale, orientation and loaded faces are kept for the next document. pageCount_ is kept
// too, so PageCount still answers after the end, until Started sets it to 1.
void PdfSurface::Reset() {
    started_ = false;
    page_.clear();
    pageFont_ = -1;
    drawnFaces_.clear();
    xPt_ = 0;
    yPt_ = 0;
    status_ = {};
}

void PdfSurface::Fail(kartolin::Error error) {
    if (status_.ok()) status_ = kartolin::Status(std::move(error));
}

}  // namespace kartolin::printer::pdf
