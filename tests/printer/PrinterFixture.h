// A run context and a printer writer over a RecordingSurface: the English texts the printed
// listing uses, C-locale separators, a fixed clock and a fixed volume for the free-space
// line. With the default sheet (210 x 297 mm, 5 mm strips), margins of 20 mm left and
// right, 15 mm top and 20 mm bottom and a 10-point body font:
//   LeftX 15, TextAreaWidth 170, characters 2 mm wide, LineHeight 5,
//   header line at y 10, footer line at y 267 (BottomY 272), body from y 24.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "printer/PrinterWriter.h"
#include "listing/RunContext.h"
#include "tests/printer/RecordingSurface.h"
#include "tests/support/RunFixture.h"

using namespace kartolin;

namespace printertest {

using lang::Msg;

// The texts of the printed listing beyond testsupport::kWriterTexts.
inline constexpr std::pair<lang::Msg, const char*> kTexts[] = {
    {Msg::NoPrinterInstalled, "No printer is installed."},
    {Msg::MarginsLeaveNoRoom, "The margins leave no room to print."},
};

inline constexpr double kLeftX = 15;
inline constexpr double kHeaderY = 10;
inline constexpr double kFooterY = 267;
inline constexpr double kBodyY = 24;
inline constexpr double kLine = 5;

struct Fixture : testsupport::RunFixture {
    RecordingSurface* surface = nullptr;  // owned by writer
    std::unique_ptr<printer::PrinterWriter> writer;

    Fixture() : RunFixture(settings::kOutputPrinter, kTexts) {
        settings.Header = "Listing of %p";
        settings.Footer = "- %n -";
        settings.PrinterName = "Office";
        auto owned = std::make_unique<RecordingSurface>();
        surface = owned.get();
        writer = std::make_unique<printer::PrinterWriter>(ctx, std::move(owned), [](const std::string&) {
            return std::optional<platform::DiskSpace>(platform::DiskSpace{2048, 8192});
        });
    }

    printer::PrinterWriter& w() { return *writer; }
    const printer::PrintLayout& layout() const { return writer->layout(); }
};

inline listing::FileRecord File(std::string name, std::string sizeText = "1 b", int32_t level = 0) {
    return testsupport::File(std::move(name), std::move(sizeText), "02/01/2023 09:15", " a   ", level);
}

// n files named f000.txt, f001.txt, ... and their listing order.
inline std::vector<listing::FileRecord> Files(int n) {
    std::vector<listing::FileRecord> files;
    for (int i = 0; i < n; ++i) {
        std::string name = std::to_string(1000 + i).substr(1);
        files.push_back(File("f" + name + ".txt"));
    }
    return files;
}

inline std::vector<int32_t> Order(std::size_t n) {
    std::vector<int32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<int32_t>(i);
    return order;
}

}  // namespace printertest
