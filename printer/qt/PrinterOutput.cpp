#include "printer/qt/PrinterOutput.h"

#include <QGuiApplication>
#include <QPrinterInfo>

#include <array>

#include <utility>

#include "printer/PrinterWriter.h"
#include "printer/qt/QtPageSurface.h"

namespace kartolin::printer::qt {

namespace {

// A QGuiApplication for a run that has none, with the arguments it keeps referring to.
class PrintingApplication {
public:
    PrintingApplication() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_.data());
    }

private:
    int argc_ = 1;
    char name_[9] = "kartolin";
    std::array<char*, 2> argv_{name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// The printer writer together with the application it may need; the writer (and its
// surface) go before the application.
class QtPrinterWriter final : public listing::Writer {
public:
    QtPrinterWriter(std::unique_ptr<PrintingApplication> app, std::unique_ptr<PrinterWriter> writer)
        : app_(std::move(app)), writer_(std::move(writer)) {}

    void BeginDocument() override { writer_->BeginDocument(); }
    void PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                        std::span<const int32_t> order, std::string_view summary) override {
        writer_->PrintDirectory(path, files, order, summary);
    }
    void PrintDirectoryHeader(std::string_view path) override { writer_->PrintDirectoryHeader(path); }
    void PrintFileLine(std::string_view path, const listing::FileRecord& record) override {
        writer_->PrintFileLine(path, record);
    }
    void PrintDirectoryLine(int32_t index) override { writer_->PrintDirectoryLine(index); }
    void EndDocument() override { writer_->EndDocument(); }
    void AbortDocument() override { writer_->AbortDocument(); }
    void PrintFindList() override { writer_->PrintFindList(); }
    kartolin::Status status() const override { return writer_->status(); }

private:
    std::unique_ptr<PrintingApplication> app_;
    std::unique_ptr<PrinterWriter> writer_;
};

}  // namespace

std::unique_ptr<listing::Writer> MakePrinterWriter(listing::RunContext& ctx) {
    const int32_t kind = ctx.run.OutputKind;
    if (kind != settings::kOutputPrinter && kind != settings::kOutputPdf) return nullptr;
    std::unique_ptr<PrintingApplication> app;
    if (QCoreApplication::instance() == nullptr) app = std::make_unique<PrintingApplication>();
    std::unique_ptr<PageSurface> surface;
    if (kind == settings::kOutputPdf) {
        surface = QtPageSurface::ForPdf(ctx.run.OutputFileName);
    } else {
        surface = QtPageSurface::ForPrinter();
    }
    return std::make_unique<QtPrinterWriter>(std::move(app), std::make_unique<PrinterWriter>(ctx, std::move(surface)));
}

std::optional<std::string> DefaultPrinterName() {
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty()) return name.toStdString();
    const QStringList all = QPrinterInfo::availablePrinterNames();
    if (all.isEmpty()) return std::nullopt;
    return all.first().toStdString();
}

}  // namespace kartolin::printer::qt
