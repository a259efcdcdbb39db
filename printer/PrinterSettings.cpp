#include "printer/PrinterSettings.h"

#include <utility>

namespace mdlPrintPrinter {

std::optional<std::string> CurrentPrinterName(const PageSurface& surface) {
    auto name = surface.DeviceName();
    if (!name.ok()) return std::nullopt;
    return std::move(name).value();
}

}  // namespace mdlPrintPrinter
