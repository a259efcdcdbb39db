/*
 * Lays out a document's texts and sends them to a printer, a PDF file or a preview. The current
 * position is kept in inches, but PrintText stores each text in device pixels, so the printer's
 * settings are refused once the document has started. The first text, page break or end of
 * document starts it through Started. Printer pages gather in pages_ until EndDocument paints them
 * or gives them to the preview; PDF pages are painted at each page break. The first failure stays
 * in status_ and stops further output until EndDocument or KillDocument resets the surface.
 */
#include "printer/qt/QtPageSurface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "printer/PaperSize.h"

namespace kartolin::printer::qt {

namespace {

constexpr double kMillimetresPerInch = 25.4;

// Looks for the marker in the last 32 bytes, which leaves room for a line end after it. A shorter
// file is read from its start, and one under 5 bytes cannot hold the marker.
bool EndsWithEofMarker(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 5) return false;
    file.seek(std::max<qint64>(0, file.size() - 32));
    return file.readAll().contains("%%EOF");
}

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Print quality: the driver codes -1 draft to -4 high, or a positive resolution in dots per inch.
std::optional<int> ResolutionOf(int quality) {
    static constexpr std::array<int, 4> kDpi{150, 300, 600, 1200};
    // The code is negated and shifted to an index: -1 gives 0 and so 150 dpi, -4 gives 3 and so
    // 1200 dpi. Zero is neither a code nor a resolution and yields nullopt.
    if (quality >= -4 && quality <= -1) return kDpi[static_cast<std::size_t>(-quality - 1)];
    if (quality > 0) return quality;
    return std::nullopt;
}

// Paper bins: the driver codes (1 upper, 2 lower, 3 middle, 4 manual, 5 envelope, ...).
std::optional<QPrinter::PaperSource> PaperSourceOf(int bin) {
    switch (bin) {
        case 1: return QPrinter::Upper;
        case 2: return QPrinter::Lower;
        case 3: return QPrinter::Middle;
        case 4: return QPrinter::Manual;
        case 5: return QPrinter::Envelope;
        case 6: return QPrinter::EnvelopeManual;
        case 7: return QPrinter::Auto;
        case 8: return QPrinter::Tractor;
        case 9: return QPrinter::SmallFormat;
        case 10: return QPrinter::LargeFormat;
        case 11: return QPrinter::LargeCapacity;
        case 14: return QPrinter::Cassette;
        case 15: return QPrinter::FormSource;
        // Codes without an entry, such as 12 and 13, are refused by SetPaperBin rather than mapped
        // to some default bin.
        default: return std::nullopt;
    }
}

// Duplex: 1 simplex; 2, labelled horizontal, turns pages about the long edge of a portrait
// sheet; 3, labelled vertical, about the short edge.
std::optional<QPrinter::DuplexMode> DuplexOf(int duplex) {
    switch (duplex) {
        case 1: return QPrinter::DuplexNone;
        case 2: return QPrinter::DuplexLongSide;
        case 3: return QPrinter::DuplexShortSide;
        default: return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<QtPageSurface> QtPageSurface::ForPrinter(std::string_view paperSize) {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (!all.isEmpty()) info = all.first();
    }
    // Without an installed printer the surface is still made; DeviceName then reports the lack as
    // an error.
    auto printer = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                 : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(QStringLiteral("Kartolin"));
    printer->setCreator(QStringLiteral("Kartolin"));
    // The queue's own paper unless the setting names one.
    if (const std::optional<Paper> paper = PaperNamed(paperSize)) {
        // The size is in points and matched loosely, so a sheet slightly off a standard size is
        // taken as that size. A name PaperNamed does not know leaves the queue's paper.
        printer->setPageSize(QPageSize(QSizeF(paper->widthPt, paper->heightPt), QPageSize::Point,
                                       ToQString(paper->name), QPageSize::FuzzyMatch));
    }
    return std::unique_ptr<QtPageSurface>(new QtPageSurface(Kind::kPrinter, std::move(printer)));
}

std::unique_ptr<QtPageSurface> QtPageSurface::ForPreview(std::string_view paperSize, PreviewSink keep) {
    // Layout is the same as for printing; only EndDocument looks at preview_ to decide where the
    // pages go.
    std::unique_ptr<QtPageSurface> surface = ForPrinter(paperSize);
    surface->preview_ = std::move(keep);
    return surface;
}

std::unique_ptr<QtPageSurface> QtPageSurface::ForPdf(std::string path) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    // A PDF page has no strip the device cannot reach.
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer->setCreator(QStringLiteral("Kartolin"));
    printer->setDocName(QFileInfo(ToQString(path)).fileName());
    std::unique_ptr<QtPageSurface> surface(new QtPageSurface(Kind::kPdf, std::move(printer)));
    surface->pdfPath_ = std::move(path);
    return surface;
}

QtPageSurface::QtPageSurface(Kind kind, std::unique_ptr<QPrinter> printer) : kind_(kind), printer_(std::move(printer)) {
    font_.setPointSizeF(10);
}

QtPageSurface::~QtPageSurface() { KillDocument(); }

// Printers ----------------------------------------------------------------------------------

kartolin::Result<std::vector<std::string>> QtPageSurface::InstalledPrinters() const {
    // The list is kept because SelectPrinter's index refers to it: until this has been called,
    // that method refuses every index. A PDF surface lists no printers.
    printerNames_.clear();
    if (kind_ == Kind::kPrinter) {
        for (const QString& name : QPrinterInfo::availablePrinterNames()) printerNames_.push_back(name.toStdString());
    }
    return printerNames_;
}

kartolin::Status QtPageSurface::SelectPrinter(std::size_t index) {
    if (kind_ != Kind::kPrinter || started_) return Refuse("printer");
    if (index >= printerNames_.size()) return kartolin::Error{"no such printer", 0};
    const QString name = ToQString(printerNames_[index]);
    printer_->setPrinterName(name);
    metrics_.reset();
    advances_.reset();
    // setPrinterName returns nothing, so reading the name back is how a printer Qt did not accept
    // is noticed.
    if (printer_->printerName() != name) return kartolin::Error{"cannot select the printer " + printerNames_[index], 0};
    return {};
}

kartolin::Result<std::string> QtPageSurface::DeviceName() const {
    if (kind_ == Kind::kPdf) return pdfPath_;
    const QString name = printer_->printerName();
    if (name.isEmpty() || !printer_->isValid()) return kartolin::Error{"no printer is installed", 0};
    return name.toStdString();
}

// The sheet's full size and the left and top strips the device cannot reach, all in pixels at the
// current resolution: a quarter-inch left margin at 300 dpi gives 75.
kartolin::Result<DeviceCaps> QtPageSurface::DeviceCapabilities() const {
    const int dpi = Resolution();
    if (dpi <= 0) return kartolin::Error{"the printer reports no resolution", 0};
    const QPageLayout layout = printer_->pageLayout();
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    return DeviceCaps{static_cast<double>(full.width()), static_cast<double>(full.height()),
                      static_cast<double>(paint.x()), static_cast<double>(paint.y())};
}

// Scale and page ------------------------------------------------------------------------------

int QtPageSurface::Resolution() const { return printer_->resolution(); }

// The factor between the inches kept inside and the caller's units. A position of 2 inches reads
// as 50.8 in millimetres and as 600 in pixels at 300 dpi, so a change of scale does not move it.
double QtPageSurface::UnitsPerInch() const {
    switch (scale_) {
        case SurfaceScale::kDevicePixels: return Resolution();
        case SurfaceScale::kInches: return 1;
        case SurfaceScale::kMillimetres: return kMillimetresPerInch;
    }
    return 1;
}

kartolin::Status QtPageSurface::SetScale(SurfaceScale scale) {
    scale_ = scale;
    return {};
}

double QtPageSurface::PrintableWidth() const {
    return printer_->pageLayout().paintRectPixels(Resolution()).width() / PixelsPerUnit();
}

double QtPageSurface::PrintableHeight() const {
    return printer_->pageLayout().paintRectPixels(Resolution()).height() / PixelsPerUnit();
}

// A twip is 1/1440 inch, so a pixel at 300 dpi is 4.8 twips.
double QtPageSurface::TwipsPerPixelX() const { return 1440.0 / Resolution(); }
double QtPageSurface::TwipsPerPixelY() const { return 1440.0 / Resolution(); }

// Settings handed to the printer ----------------------------------------------------------------

kartolin::Status QtPageSurface::Refuse(std::string_view what) const {
    // A refusal is only returned, not kept in status_, so the document can go on without the
    // setting.
    return kartolin::Error{"the printer does not take this " + std::string(what), 0};
}

kartolin::Status QtPageSurface::SetOrientation(int orientation) {
    if ((orientation != kPortrait && orientation != kLandscape) || started_) return Refuse("orientation");
    const bool set =
        printer_->setPageOrientation(orientation == kPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    return set ? kartolin::Status{} : Refuse("orientation");
}

kartolin::Status QtPageSurface::SetCopies(int copies) {
    if (copies < 1 || started_) return Refuse("number of copies");
    printer_->setCopyCount(copies);
    return {};
}

kartolin::Status QtPageSurface::SetDuplex(int duplex) {
    const std::optional<QPrinter::DuplexMode> mode = DuplexOf(duplex);
    if (!mode || started_) return Refuse("duplex mode");
    if (kind_ == Kind::kPrinter) {
        const QList<QPrinter::DuplexMode> supported = QPrinterInfo(*printer_).supportedDuplexModes();
        // An empty list means the driver tells nothing about its modes, so the setting is tried;
        // only a list that lacks the mode refuses it. SetPrintQuality treats resolutions the same
        // way.
        if (!supported.isEmpty() && !supported.contains(*mode)) return Refuse("duplex mode");
    }
    printer_->setDuplex(*mode);
    return {};
}

kartolin::Status QtPageSurface::SetPrintQuality(int quality) {
    const std::optional<int> dpi = ResolutionOf(quality);
    if (!dpi || started_) return Refuse("print quality");
    if (kind_ == Kind::kPrinter) {
        const QList<int> supported = QPrinterInfo(*printer_).supportedResolutions();
        if (!supported.isEmpty() && !supported.contains(*dpi)) return Refuse("print quality");
    }
    // Must come before the first text: one stored at 1 inch as pixel 300 under 300 dpi would be
    // painted at half an inch under 600 dpi.
    printer_->setResolution(*dpi);
    metrics_.reset();
    advances_.reset();
    return {};
}

kartolin::Status QtPageSurface::SetPaperBin(int bin) {
    const std::optional<QPrinter::PaperSource> source = PaperSourceOf(bin);
    if (!source || started_) return Refuse("paper bin");
    printer_->setPaperSource(*source);
    return {};
}

// Fonts and text --------------------------------------------------------------------------------

kartolin::Status QtPageSurface::SetFontName(std::string_view name) {
    // Unlike the printer's settings, the font may change within a document, since each text
    // records its own font index. Each font setter drops metrics_ and advances_, which describe
    // the old font and are rebuilt at the next measure.
    if (name.empty()) return Refuse("font");
    font_.setFamily(ToQString(name));
    metrics_.reset();
    advances_.reset();
    return {};
}

kartolin::Status QtPageSurface::SetFontSize(double points) {
    // Written as a negation so that NaN is refused too.
    if (!(points > 0) || points > 1638) return Refuse("font size");
    font_.setPointSizeF(points);
    metrics_.reset();
    advances_.reset();
    return {};
}

kartolin::Status QtPageSurface::SetFontBold(bool bold) {
    font_.setBold(bold);
    metrics_.reset();
    advances_.reset();
    return {};
}

double QtPageSurface::TextWidth(std::string_view text) const { return InchesOf(ToQString(text)) * UnitsPerInch(); }

// The line spacing of the current font whatever the text, so an empty text has the height of a
// full line.
double QtPageSurface::TextHeight(std::string_view) const {
    return Metrics().lineSpacing() / kMeasureDpi * UnitsPerInch();
}

struct QtPageSurface::AdvanceTable {
    QRawFont raw;
    bool usable = false;
    QHash<char16_t, double> inches;  // 0 for a character the font lacks
};

// Measures in inches, independent of the printer's resolution. A fixed-pitch font's plain text is
// summed from the table of advances; as soon as one character is not covered, the partial sum is
// dropped and Qt measures the whole text.
double QtPageSurface::InchesOf(const QString& text) const {
    if (!advances_) {
        advances_ = std::make_shared<AdvanceTable>();
        advances_->raw = QRawFont::fromFont(font_);
        // The font at the measuring resolution: 10 points become 10 * 12000 / 72, about 1667
        // pixels, and an advance of 1000 pixels is then 1/12 inch.
        advances_->raw.setPixelSize(font_.pointSizeF() * kMeasureDpi / 72);
        advances_->usable = advances_->raw.isValid() && QFontInfo(font_).fixedPitch();
    }
    // Texts that need shaping are kept out because the table goes by single UTF-16 units, which
    // cannot stand for characters beyond the first plane.
    if (advances_->usable && !NeedsShaping(text)) {
        double total = 0;
        bool complete = true;
        for (const QChar c : text) {
            auto found = advances_->inches.find(c.unicode());
            if (found == advances_->inches.end()) {
                const QList<quint32> glyph = advances_->raw.glyphIndexesForString(QString(c));
                double inches = 0;
                // Glyph 0 is the font's missing-glyph entry, so the character counts as lacking.
                if (!glyph.isEmpty() && glyph.front() != 0) {
                    const QList<QPointF> advance =
                        advances_->raw.advancesForGlyphIndexes(glyph, QRawFont::UseDesignMetrics);
                    if (!advance.isEmpty()) inches = advance.front().x() / kMeasureDpi;
                }
                // The zero of a lacking character is stored as well, so the font is asked about it
                // only once.
                found = advances_->inches.insert(c.unicode(), inches);
            }
            if (*found == 0) {  // a character from a fallback font: Qt measures it
                complete = false;
                break;
            }
            total += *found;
        }
        if (complete) return total;
    }
    return Metrics().horizontalAdvance(text) / kMeasureDpi;
}

const QFontMetricsF& QtPageSurface::Metrics() const {
    // Made once per font: a QFontMetricsF made for every measure cost seconds on long listings.
    if (!metrics_) metrics_.emplace(font_, MeasureDevice());
    return *metrics_;
}

uint16_t QtPageSurface::FontIndex() { return pages_.FontIndex(font_); }

// Even an empty text starts the document, though it adds nothing to the page.
void QtPageSurface::PrintText(std::string_view text) {
    if (!Started()) return;
    const QString s = ToQString(text);
    if (!s.isEmpty()) {
        const double dpi = Resolution();
        // The position becomes device pixels here: 1.5 inches at 600 dpi is 900. The font is
        // recorded by index, so later font changes leave this text alone.
        pages_.Add({QPointF(xInches_ * dpi, yInches_ * dpi), s, FontIndex()});
        xInches_ += InchesOf(s);
    }
}

// Moves down by the current font's line spacing even for an empty text, and returns to the left
// edge of the printable area, not to where the line began.
void QtPageSurface::PrintLine(std::string_view text) {
    PrintText(text);
    xInches_ = 0;
    yInches_ += Metrics().lineSpacing() / kMeasureDpi;
}

// The document ----------------------------------------------------------------------------------

bool QtPageSurface::Started() {
    // After a failure nothing more is accepted until Reset clears the status.
    if (!status_.ok()) return false;
    if (started_) return true;
    if (kind_ == Kind::kPrinter && !printer_->isValid()) {
        Fail("the printer " + printer_->printerName().toStdString() + " is not available");
        return false;
    }
    started_ = true;
    // The page has to exist before PrintText adds to it, as PrintedPages puts texts on its last
    // page.
    pages_.NewPage();
    pageCount_ = 1;
    // A PDF is written as it goes: a file that cannot be made fails the document at once.
    if (kind_ == Kind::kPdf) return BeginPainter();
    return true;
}

bool QtPageSurface::BeginPainter() {
    if (kind_ == Kind::kPdf) {
        const QFileInfo target(ToQString(pdfPath_));
        // A device or pipe (/dev/stdout, /dev/full) must stay what it is, so a rename must
        // not replace it: the PDF is made in the private temporary folder and copied into it.
        pdfCopy_ = target.exists() && !target.isFile();
        QDir folder = target.absoluteDir();
        if (pdfCopy_) {
            const kartolin::Result<std::string> temp = platform::PrivateTempDirectory();
            if (!temp) {
                Fail("cannot write " + pdfPath_ + ": " + temp.error().message);
                return false;
            }
            folder = QDir(ToQString(*temp));
        }
        // The temporary file gets a hidden, unique name. In the target's own folder it is on the
        // same file system, which the rename in EndDocument relies on.
        QTemporaryFile reserve(folder.filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
        // The file must outlive this object: it only reserves the name, which the printer then
        // writes to and EndDocument or KillDocument disposes of.
        reserve.setAutoRemove(false);
        if (!reserve.open()) {
            Fail("cannot create " + pdfPath_ + ": " + reserve.errorString().toStdString());
            return false;
        }
        pdfTemp_ = reserve.fileName();
        reserve.close();
        printer_->setOutputFileName(pdfTemp_);
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        // With no painter and no temporary name left, KillDocument finds nothing more to undo than
        // the pages and state.
        painter_.reset();
        if (kind_ == Kind::kPdf) {
            QFile::remove(pdfTemp_);
            pdfTemp_.clear();
            Fail("cannot write " + pdfPath_);
        } else {
            Fail("cannot start the print job on " + printer_->printerName().toStdString());
        }
        return false;
    }
    return true;
}

void QtPageSurface::PaintPage(std::size_t index) { pages_.Paint(*painter_, index, Resolution()); }

// A page break as the first call starts the document too, so page one stays empty and the count
// becomes 2.
void QtPageSurface::NewPage() {
    if (!Started()) return;
    xInches_ = 0;
    yInches_ = 0;
    ++pageCount_;
    if (kind_ == Kind::kPdf) {
        // The finished page is painted and its texts dropped, while its entry is reused for the
        // next page. A PDF thus holds one page in memory however long it gets.
        PaintPage(pages_.size() - 1);
        pages_.back().clear();
        if (!printer_->newPage()) Fail("cannot write " + pdfPath_);
        return;
    }
    pages_.NewPage();
}

kartolin::Status QtPageSurface::EndDocument() {
    if (!started_) {
        if (status_.ok()) Started();  // a document without any text is still one empty page
    }
    if (!status_.ok()) {
        // Copied first, because KillDocument resets status_.
        const kartolin::Status failed = status_;
        KillDocument();
        return failed;
    }
    if (kind_ == Kind::kPrinter && preview_) {
        // The pages go to the preview with the printer they were laid out for; the
        // surface goes on with a printer of its own.
        auto printer = std::exchange(printer_, std::make_unique<QPrinter>(QPrinter::HighResolution));
        metrics_.reset();
        advances_.reset();
        preview_(std::make_unique<PreviewDocument>(std::move(printer), std::move(pages_)));
        // A moved-from object has no dependable content, so it is emptied explicitly before the
        // surface is used again.
        pages_.Clear();
        Reset();
        return {};
    }
    if (kind_ == Kind::kPrinter) {
        // A printer's job begins only here, so until now KillDocument could drop the document
        // without a trace in the queue.
        if (!BeginPainter()) {
            const kartolin::Status failed = status_;
            Reset();
            return failed;
        }
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            // Starting the painter already opens the first page; a break is needed only before the
            // later ones.
            if (i > 0 && !printer_->newPage()) {
                Fail("cannot print the page " + std::to_string(i + 1));
                break;
            }
            PaintPage(i);
        }
    } else {
        // NewPage has painted the earlier pages, so only the last one is left.
        PaintPage(pages_.size() - 1);
    }
    // Ending the painter completes the PDF, so it has to come before the file is checked and
    // moved.
    const bool ended = painter_->end();
    painter_.reset();
    if (!ended && status_.ok()) Fail(kind_ == Kind::kPdf ? "cannot write " + pdfPath_ : "the print job failed");
    if (kind_ == Kind::kPdf && !pdfTemp_.isEmpty()) {
        // Qt does not report a failed write of the PDF (a full disk); a complete PDF ends
        // with its end-of-file marker.
        if (status_.ok() && !EndsWithEofMarker(pdfTemp_)) Fail("cannot write " + pdfPath_ + ": the file is incomplete");
        if (status_.ok() && pdfCopy_) {
            const kartolin::Result<std::string> bytes = platform::ReadWholeFile(pdfTemp_.toStdString(), SIZE_MAX);
            kartolin::Status copied = bytes ? kartolin::Status{} : kartolin::Status{bytes.error()};
            if (copied) {
                kartolin::Result<platform::OutputFile> file = platform::OutputFile::Create(pdfPath_);
                copied = file ? file->Write(*bytes) : kartolin::Status{file.error()};
                // Closing is checked as well, since a write error may show up only then.
                if (file && copied) copied = file->Close();
            }
            if (!copied) Fail(copied.error().message);
        } else if (status_.ok()) {
            // QTemporaryFile creates files only their owner can use. The PDF takes over the
            // permissions of the file it replaces, or becomes readable by all if it is new.
            QFile::setPermissions(pdfTemp_,
                                  QFileInfo::exists(ToQString(pdfPath_))
                                      ? QFile::permissions(ToQString(pdfPath_))
                                      : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            std::error_code error;
            // The target is replaced in one step, so a run that fails earlier leaves the existing
            // file untouched.
            std::filesystem::rename(pdfTemp_.toStdString(), pdfPath_, error);
            if (error) Fail("cannot write " + pdfPath_ + ": " + error.message());
        }
        // After a successful rename the temporary name is gone; a copy or a failure leaves the
        // file behind to be removed.
        if (!status_.ok() || pdfCopy_) QFile::remove(pdfTemp_);
        pdfTemp_.clear();
    }
    const kartolin::Status result = status_;
    Reset();
    return result;
}

void QtPageSurface::KillDocument() {
    if (painter_) {
        // A PDF being written: its temporary file goes; a printer's job never started.
        painter_->end();
        painter_.reset();
    }
    // Removed only after the painter has ended, as the printer writes to this file until then.
    if (!pdfTemp_.isEmpty()) {
        QFile::remove(pdfTemp_);
        pdfTemp_.clear();
    }
    Reset();
}

// Makes the surface ready for another document. Font, scale and printer settings stay, and so does
// the page count, which can still be read until the next document sets it to 1.
void QtPageSurface::Reset() {
    pages_.Clear();
    started_ = false;
    xInches_ = 0;
    yInches_ = 0;
    status_ = {};
}

void QtPageSurface::Fail(std::string message) {
    // Only the first failure is kept, as later ones tend to follow from it.
    if (status_.ok()) status_ = kartolin::Error{std::move(message), 0};
}

}  // namespace kartolin::printer::qt
