// A printing surface for exact layouts: a sheet in millimetres with unreachable strips, 10
// device pixels per millimetre (5.67 twips per pixel, so the writer's 56.7 twips per
// millimetre give whole millimetres back), and a fixed-pitch font whose characters are
// 0.2 mm per point wide (2 mm at 10 points) and whose lines are 0.5 mm per point high.
// It records every text drawn, with its page, position and font, and every setting applied.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "printer/PageSurface.h"
#include "platform/Utf8.h"

using namespace kartolin;

namespace printertest {

// Coordinates are copied already converted, so a later SetScale leaves earlier records in their
// old units. Compare only records drawn under the same scale.
struct Drawn {
    int page = 0;
    double x = 0;  // page units of the scale at drawing time
    double y = 0;
    std::string text;
    std::string font;
    double size = 0;
    bool bold = false;
};

class RecordingSurface final : public printer::PageSurface {
public:
    using Scale_ = printer::SurfaceScale;

    // The sheet, in millimetres, portrait.
    double sheetWidthMm = 210;
    double sheetHeightMm = 297;
    double stripLeftMm = 5;
    double stripTopMm = 5;
    double stripRightMm = 5;
    double stripBottomMm = 5;

    std::vector<std::string> printers{"Office", "Laser"};
    bool printersFail = false;
    // Also decides what InstalledPrinters reports: with nullopt the list comes back empty even
    // though the names in printers are still there.
    std::optional<std::size_t> current = 0;  // nullopt: no printer installed
    // The keys are the strings passed to Apply and Refuse, so print quality is matched as
    // "Quality". SetScale, SelectPrinter and SetFontBold never look here.
    std::set<std::string> refused;           // names of settings the driver refuses: "PaperBin", ...
    // Read only by the first PrintText or PrintLine, so it has to be set before any text is
    // printed.
    bool failOnFirstText = false;            // the job cannot be started

    // What happened.
    std::vector<Drawn> drawn;        // every non-empty text
    // Refusals are logged too, as "Copies refused". Bold changes leave no entry.
    std::vector<std::string> calls;  // settings in the order applied: "Copies 2", "Select Laser"
    int page = 1;
    bool ended = false;
    bool killed = false;
    bool started = false;
    // The pointed-to bool must outlive this surface, since KillDocument writes through it.
    bool* killedFlag = nullptr;  // set by KillDocument, for a surface destroyed with its writer

    static constexpr double kPixelsPerMm = 10;
    static constexpr double kTwipsPerPixel = 5.67;

    kartolin::Result<std::vector<std::string>> InstalledPrinters() const override {
        if (printersFail) return kartolin::Error{"printer list unavailable", 0};
        if (!current) return std::vector<std::string>{};
        return printers;
    }
    kartolin::Status SelectPrinter(std::size_t index) override {
        if (index >= printers.size()) return kartolin::Error{"no such printer", 0};
        current = index;
        calls.push_back("Select " + std::to_string(index) + " " + printers[index]);
        return {};
    }
    kartolin::Result<std::string> DeviceName() const override {
        if (!current) return kartolin::Error{"no printer installed", 0};
        return printers[*current];
    }
    // Always in device pixels, whatever scale is set: the default portrait sheet gives 2100 by
    // 2970 with strips of 50.
    kartolin::Result<printer::DeviceCaps> DeviceCapabilities() const override {
        return printer::DeviceCaps{SheetW() * kPixelsPerMm, SheetH() * kPixelsPerMm, StripL() * kPixelsPerMm,
                                   StripT() * kPixelsPerMm};
    }

    // The pen position is kept in millimetres, so changing the scale does not move it; only the
    // numbers read back by CurrentX and CurrentY change.
    kartolin::Status SetScale(Scale_ scale) override {
        calls.push_back("Scale " + std::to_string(static_cast<int>(scale)));
        scale_ = scale;
        return {};
    }
    Scale_ Scale() const override { return scale_; }
    // The sheet less both strips: 210 - 5 - 5 = 200 mm in portrait, or about 7.87 when the scale
    // is inches.
    double PrintableWidth() const override { return FromMm(SheetW() - StripL() - StripR()); }
    double PrintableHeight() const override { return FromMm(SheetH() - StripT() - StripB()); }
    double TwipsPerPixelX() const override { return kTwipsPerPixel; }
    double TwipsPerPixelY() const override { return kTwipsPerPixel; }

    kartolin::Status SetOrientation(int orientation) override {
        // Values other than 1 and 2 are refused even when "Orientation" is not in the refused set.
        if (orientation != 1 && orientation != 2) return Refuse("Orientation");
        return Apply("Orientation", orientation, [&] { landscape_ = orientation == 2; });
    }
    kartolin::Status SetCopies(int copies) override {
        return Apply("Copies", copies, [] {});
    }
    kartolin::Status SetDuplex(int duplex) override {
        return Apply("Duplex", duplex, [] {});
    }
    kartolin::Status SetPrintQuality(int quality) override {
        return Apply("Quality", quality, [] {});
    }
    kartolin::Status SetPaperBin(int bin) override {
        return Apply("PaperBin", bin, [] {});
    }

    kartolin::Status SetFontName(std::string_view name) override {
        if (refused.count("FontName")) return Refuse("FontName");
        font_ = std::string(name);
        calls.push_back("FontName " + font_);
        return {};
    }
    kartolin::Status SetFontSize(double points) override {
        // A refused size leaves the previous one in force, so text widths and line heights stay as
        // they were.
        if (points <= 0 || refused.count("FontSize")) return Refuse("FontSize");
        size_ = points;
        calls.push_back("FontSize " + Number(points));
        return {};
    }
    kartolin::Status SetFontBold(bool bold) override {
        bold_ = bold;
        return {};
    }

    double CurrentX() const override { return FromMm(xMm_); }
    double CurrentY() const override { return FromMm(yMm_); }
    void SetCurrentX(double x) override { xMm_ = ToMm(x); }
    void SetCurrentY(double y) override { yMm_ = ToMm(y); }

    // Counts UTF-8 characters, not bytes: "äöü" at 10 points is 3 * 10 / 5 = 6 mm.
    double TextWidth(std::string_view text) const override { return FromMm(CharsMm(text)); }
    // Depends on the font size alone, and equals the step PrintLine takes: 5 mm at 10 points.
    double TextHeight(std::string_view) const override { return FromMm(size_ / 2); }

    // Text is recorded at the pen position before the pen moves right by its width, so consecutive
    // calls continue the same line. Empty text starts the job but is not recorded. After a failed
    // start nothing is recorded and x stays put.
    void PrintText(std::string_view text) override {
        if (!Start()) return;
        if (!text.empty()) drawn.push_back({page, CurrentX(), CurrentY(), std::string(text), font_, size_, bold_});
        xMm_ += CharsMm(text);
    }
    // x returns to 0, the edge of the printable area and not the margin, so a caller must set x
    // again for each line. y advances even when the job failed to start.
    void PrintLine(std::string_view text) override {
        PrintText(text);
        xMm_ = 0;
        yMm_ += size_ / 2;
    }
    void NewPage() override {
        ++page;
        xMm_ = 0;
        yMm_ = 0;
    }
    // Marks the document ended even when the returned status is an error.
    kartolin::Status EndDocument() override {
        ended = true;
        return status();
    }
    void KillDocument() override {
        killed = true;
        if (killedFlag) *killedFlag = true;
    }
    // A failed start is permanent: nothing resets failed_, so each later call reports the same
    // error.
    kartolin::Status status() const override {
        if (failed_) return kartolin::Error{"cannot start the print job", 5};
        return {};
    }

    // The texts on a page, in drawing order.
    std::vector<Drawn> OnPage(int p) const {
        std::vector<Drawn> out;
        std::copy_if(drawn.begin(), drawn.end(), std::back_inserter(out), [&](const Drawn& d) { return d.page == p; });
        return out;
    }
    // Matches the whole text and returns the earliest drawn; page 0 means any page. The pointer
    // refers into drawn, so printing more text can invalidate it.
    const Drawn* Find(std::string_view text, int p = 0) const {
        for (const Drawn& d : drawn) {
            if (d.text == text && (p == 0 || d.page == p)) return &d;
        }
        return nullptr;
    }

private:
    // Refusal is checked before set runs, so a refused setting changes no state.
    template <class F>
    kartolin::Status Apply(const std::string& what, int value, F set) {
        if (refused.count(what)) return Refuse(what);
        set();
        calls.push_back(what + " " + std::to_string(value));
        return {};
    }
    kartolin::Status Refuse(const std::string& what) {
        calls.push_back(what + " refused");
        return kartolin::Error{what + " refused", 0};
    }
    bool Start() {
        if (!started && failOnFirstText) failed_ = true;
        started = true;
        return !failed_;
    }
    // Written so that whole sizes give exact widths (10 points: 2 mm a character).
    double CharsMm(std::string_view text) const { return static_cast<double>(platform::utf8::Count(text)) * size_ / 5; }
    static std::string Number(double v) {
        std::string s = std::to_string(v);
        // std::to_string gives six decimals: "10.000000" becomes "10." here and "10" below, while
        // "7.500000" becomes "7.5". The dot stops the erasing, so the zero of 10 survives.
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    double SheetW() const { return landscape_ ? sheetHeightMm : sheetWidthMm; }
    double SheetH() const { return landscape_ ? sheetWidthMm : sheetHeightMm; }
    // Landscape turns the sheet a quarter counterclockwise: the portrait top strip becomes the
    // left one, right becomes top, bottom becomes right and left becomes bottom. This matters once
    // the strips differ.
    double StripL() const { return landscape_ ? stripTopMm : stripLeftMm; }
    double StripT() const { return landscape_ ? stripRightMm : stripTopMm; }
    double StripR() const { return landscape_ ? stripBottomMm : stripRightMm; }
    double StripB() const { return landscape_ ? stripLeftMm : stripBottomMm; }
    double MmPerUnit() const {
        switch (scale_) {
            case Scale_::kDevicePixels: return 1 / kPixelsPerMm;
            // 1440 / 5.67 / 10 is about 25.397, not 25.4, so inch results need a small tolerance
            // against exact millimetres.
            case Scale_::kInches: return 1440 / kTwipsPerPixel / kPixelsPerMm;
            case Scale_::kMillimetres: return 1;
        }
        return 1;
    }
    double FromMm(double mm) const { return mm / MmPerUnit(); }
    double ToMm(double units) const { return units * MmPerUnit(); }

    // Until SetScale is called, positions are read as pixels: 20 means 2 mm.
    Scale_ scale_ = Scale_::kDevicePixels;
    bool landscape_ = false;
    std::string font_ = "Default";
    double size_ = 10;
    bool bold_ = false;
    double xMm_ = 0;
    double yMm_ = 0;
    bool failed_ = false;
};

}  // namespace printertest
