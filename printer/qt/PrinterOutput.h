// The printed outputs of a run over Qt: the printer writer on the system's printers
// (OutputKind 5) or on a PDF file (kOutputPdf, the file named by OutputFileName), and the
// default printer's name for the settings load.
//
// Printing needs a QGuiApplication (fonts, the print system). A run without one (an
// unattended run from the command line) gets its own for as long as the writer lives,
// on Qt's offscreen platform unless QT_QPA_PLATFORM names another: such a run never shows
// a window, so it needs no display and does not fail on an unreachable one.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "listing/Writer.h"
#include "listing/RunContext.h"
#include "printer/qt/QtPageSurface.h"

namespace kartolin::printer::qt {

// The writer of ctx.run.OutputKind (kOutputPrinter or kOutputPdf); null for any other kind.
// With no printer installed, the printer's writer ends the run at BeginDocument with
// Msg::NoPrinterInstalled; the PDF needs no printer. Matches app::PrinterWriterFactory.
std::unique_ptr<listing::Writer> MakePrinterWriter(listing::RunContext& ctx);

// The printer's writer for the print preview: the document laid out for the printer goes
// to `keep` at its end instead of being printed. Needs a QGuiApplication.
std::unique_ptr<listing::Writer> MakePreviewWriter(listing::RunContext& ctx, QtPageSurface::PreviewSink keep);

// The device name of the system's default printer; nullopt when no printer is installed.
// Matches settings::StorageCallbacks::DefaultPrinterName. Needs a QGuiApplication.
std::optional<std::string> DefaultPrinterName();

}  // namespace kartolin::printer::qt
