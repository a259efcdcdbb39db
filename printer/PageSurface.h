// The printing surface: everything the printer writer, the printer dialog and the Options
// dialog need from a printer, and nothing more. The Qt surface (printer/qt/) serves it with
// QPrinter and QPainter; tests use a recording fake.
//
// Units: every position, extent and text measure is in the current scale (device pixels,
// inches or millimetres). The origin is the top-left corner of the area the printer can
// reach. A document starts implicitly with the first text drawn after the settings are
// applied and runs until EndDocument or KillDocument.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"
#include "text/TextMeasure.h"

namespace kartolin::printer {

enum class SurfaceScale { kDevicePixels, kInches, kMillimetres };

// The sheet and the offset of the reachable area from its top-left corner, in device
// pixels (what GetDeviceCaps reports as PHYSICALWIDTH/HEIGHT and PHYSICALOFFSETX/Y).
struct DeviceCaps {
    double physicalWidth = 0;
    double physicalHeight = 0;
    double physicalOffsetX = 0;
    double physicalOffsetY = 0;
};

// Orientation codes.
inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

// A surface also measures text for ShortenPath: Width() is TextWidth() in the current font.
class PageSurface : public text::TextMeasure {
public:
    // The device names of the installed printers in the platform's order; empty when none
    // is installed. Reading the list may fail.
    virtual kartolin::Result<std::vector<std::string>> InstalledPrinters() const = 0;
    // Makes entry `index` of InstalledPrinters() the printer of the next document.
    virtual kartolin::Status SelectPrinter(std::size_t index) = 0;
    // The device name of the current printer (the system's default printer until another
    // is selected); fails when no printer is installed.
    virtual kartolin::Result<std::string> DeviceName() const = 0;
    virtual kartolin::Result<DeviceCaps> DeviceCapabilities() const = 0;

    virtual kartolin::Status SetScale(SurfaceScale scale) = 0;
    virtual SurfaceScale Scale() const = 0;
    virtual double PrintableWidth() const = 0;
    virtual double PrintableHeight() const = 0;
    virtual double TwipsPerPixelX() const = 0;  // 1440 twips make an inch
    virtual double TwipsPerPixelY() const = 0;

    // Codes handed to the driver as they are (orientation 1 portrait, 2 landscape; duplex
    // 1 simplex, 2 horizontal, 3 vertical; quality -1 draft to -4 high, or dots per inch;
    // paper bin 1 upper, 2 lower, 3 middle, 4 manual, ...). A code the printer does not
    // take is refused and the printer's own value stays in force.
    virtual kartolin::Status SetOrientation(int orientation) = 0;
    virtual kartolin::Status SetCopies(int copies) = 0;
    virtual kartolin::Status SetDuplex(int duplex) = 0;
    virtual kartolin::Status SetPrintQuality(int quality) = 0;
    virtual kartolin::Status SetPaperBin(int bin) = 0;

    virtual kartolin::Status SetFontName(std::string_view name) = 0;
    virtual kartolin::Status SetFontSize(double points) = 0;  // fractional sizes allowed
    virtual kartolin::Status SetFontBold(bool bold) = 0;

    // The position of the top-left corner of the next text.
    virtual double CurrentX() const = 0;
    virtual double CurrentY() const = 0;
    virtual void SetCurrentX(double x) = 0;
    virtual void SetCurrentY(double y) = 0;

    virtual double TextWidth(std::string_view text) const = 0;
    virtual double TextHeight(std::string_view text) const = 0;
    // Draws the text at the current position; current x moves to the end of the text.
    virtual void PrintText(std::string_view text) = 0;
    // PrintText, then current x = 0 and current y grows by one line of the current font.
    // With no text it only moves down one line.
    virtual void PrintLine(std::string_view text = {}) = 0;
    virtual void NewPage() = 0;
    // Ends the document and releases it to the printer (or writes the file).
    virtual kartolin::Status EndDocument() = 0;
    // Discards the document, pages already drawn included.
    virtual void KillDocument() = 0;

    // The first failure of the current document (it cannot be started, drawn or spooled);
    // ok otherwise. Refused settings are not failures of the document.
    virtual kartolin::Status status() const = 0;

    double Width(std::string_view text) const final { return TextWidth(text); }
};

}  // namespace kartolin::printer
