/*
 * Turns the surface's device name into an optional: a failed query becomes nullopt and its error
 * is dropped.
 */
#include "printer/PrinterSettings.h"

#include <utility>

namespace kartolin::printer {

std::optional<std::string> CurrentPrinterName(const PageSurface& surface) {
    auto name = surface.DeviceName();
    if (!name.ok()) return std::nullopt;
    return std::move(name).value();
}

}  // namespace kartolin::printer
