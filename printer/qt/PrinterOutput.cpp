/*
 * Builds the listing writers that print through Qt and looks up the default printer's name.
 * MakePrinterWriter picks a surface by the output kind, hands it to a PrinterWriter and wraps that
 * with an application of its own if the process has none. The preview writer gets no such wrapper,
 * so its caller's application must outlive it. An application has to exist before a surface is
 * made and must go after it; the order of locals and members here keeps to that.
 */
#include "printer/qt/PrinterOutput.h"

#include <QGuiApplication>
#include <QPrinterInfo>

#include <array>

#include <utility>

#include "printer/PrinterWriter.h"
#include "printer/qt/QtPageSurface.h"
#if defined(KARTOLIN_HAVE_PDF)
#include "printer/pdf/PdfOutput.h"
#endif

namespace kartolin::printer::qt {

namespace {

// A QGuiApplication for a run that has none, with the arguments it keeps referring to.
class PrintingApplication {
public:
    PrintingApplication() {
        // Qt chooses its platform while the application is constructed, so the variable has to be
        // set first; one that is set but empty counts as unset.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_.data());
    }

private:
    int argc_ = 1;
    char name_[9] = "kartolin";
    std::array<char*, 2> argv_{name_, nullptr};
    // Declared last, so it is destroyed before the argument count and strings it refers to.
    std::unique_ptr<QGuiApplication> app_;
};

// The printer writer together with the application it may need; the writer (and its
// surface) go before the application.
class QtPrinterWriter final : public listing::Writer {
public:
    QtPrinterWriter(std::unique_ptr<PrintingApplication> app, std::unique_ptr<PrinterWriter> writer)
        : app_(std::move(app)), writer_(std::move(writer)) {}

    // Calls and results pass through unchanged; the class adds only the lifetime.
    listing::Flow BeginDocument() override { return writer_->BeginDocument(); }
    listing::Flow PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                                 std::span<const int32_t> order, std::string_view summary) override {
        return writer_->PrintDirectory(path, files, order, summary);
    }
    listing::Flow PrintDirectoryHeader(std::string_view path) override { return writer_->PrintDirectoryHeader(path); }
    listing::Flow PrintFileLine(std::string_view path, const listing::FileRecord& record) override {
        return writer_->PrintFileLine(path, record);
    }
    listing::Flow PrintDirectoryLine(const listing::DirRecord& dir) override {
        return writer_->PrintDirectoryLine(dir);
    }
    listing::Flow PrintFindList(std::string_view title, std::span<const listing::FindRecord> rows) override {
        return writer_->PrintFindList(title, rows);
    }
    listing::Flow EndDocument() override { return writer_->EndDocument(); }
    void AbortDocument() override { writer_->AbortDocument(); }
    kartolin::Status status() const override { return writer_->status(); }

private:
    // Members are destroyed in reverse order, so swapping these two would leave the writer's
    // QPrinter without its application.
    std::unique_ptr<PrintingApplication> app_;
    std::unique_ptr<PrinterWriter> writer_;
};

}  // namespace

std::unique_ptr<listing::Writer> MakePrinterWriter(listing::RunContext& ctx) {
    const int32_t kind = ctx.run.OutputKind;
    if (kind != settings::kOutputPrinter && kind != settings::kOutputPdf) return nullptr;
#if defined(KARTOLIN_HAVE_PDF)
    // PDF files are written by our own surface, which needs no application.
    if (kind == settings::kOutputPdf) return pdf::MakePdfWriter(ctx);
#endif
    std::unique_ptr<PrintingApplication> app;
    // Stays null when the process already has an application, as Qt allows one at a time. It is
    // made before the surface, whose QPrinter needs it.
    if (QCoreApplication::instance() == nullptr) app = std::make_unique<PrintingApplication>();
    std::unique_ptr<PageSurface> surface;
    if (kind == settings::kOutputPdf) {
        surface = QtPageSurface::ForPdf(ctx.run.OutputFileName);
    } else {
        surface = QtPageSurface::ForPrinter(ctx.settings.PaperSize);
    }
    return std::make_unique<QtPrinterWriter>(std::move(app), std::make_unique<PrinterWriter>(ctx, std::move(surface)));
}

std::unique_ptr<listing::Writer> MakePreviewWriter(listing::RunContext& ctx, QtPageSurface::PreviewSink keep) {
    return std::make_unique<PrinterWriter>(ctx, QtPageSurface::ForPreview(ctx.settings.PaperSize, std::move(keep)));
}

// Makes the same choice as QtPageSurface::ForPrinter: the system's default, else the first printer
// listed.
std::optional<std::string> DefaultPrinterName() {
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty()) return name.toStdString();
    const QStringList all = QPrinterInfo::availablePrinterNames();
    if (all.isEmpty()) return std::nullopt;
    return all.first().toStdString();
}

}  // namespace kartolin::printer::qt
