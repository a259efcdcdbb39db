// The codes of the printer settings (PrinterDuplex, PrinterQuality, PrinterPaperBin), handed
// to the printer as they are, and the current printer's name for the settings load, which
// puts it in place of "(no printer)".
#pragma once

#include <optional>
#include <string>

#include "printer/PageSurface.h"

namespace kartolin::printer {

enum DuplexCode : int { kDuplexSimplex = 1, kDuplexHorizontal = 2, kDuplexVertical = 3 };
enum QualityCode : int { kQualityDraft = -1, kQualityLow = -2, kQualityMedium = -3, kQualityHigh = -4 };
enum PaperBinCode : int { kBinUpper = 1, kBinLower = 2, kBinMiddle = 3, kBinManual = 4 };

// The device name of the surface's current printer (the system's default printer until
// another is selected); nullopt when no printer is installed. Serves as
// settings::StorageCallbacks::DefaultPrinterName.
std::optional<std::string> CurrentPrinterName(const PageSurface& surface);

}  // namespace kartolin::printer
