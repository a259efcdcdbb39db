// Every user choice of the program, with its default. One record for the whole program,
// owned by whoever runs it (the main window, the command-line run, a test) and passed to
// the code that needs it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kartolin::settings {

// A date with day resolution (the filter dates).
struct CivilDate {
    int year = 1980;
    int month = 1;
    int day = 1;
    auto operator<=>(const CivilDate&) const = default;
};

// Indices into Settings::FShow.
enum FileColumn { kColName = 0, kColShortName = 1, kColSize = 2, kColDateTime = 3, kColAttributes = 4 };
// Indices into Settings::TShow.
enum DirColumn { kColFiles = 0, kColDirSize = 1, kColTotalFiles = 2, kColTotalSize = 3 };
// Indices into Settings::Filter.
enum FilterSwitch { kFilterName = 0, kFilterSize = 1, kFilterDate = 2, kFilterAttributes = 3 };
// Indices into Settings::Attr; values 0 clear, 1 set, 2 either.
enum AttrCondition { kAttrArchive = 0, kAttrReadOnly = 1, kAttrHidden = 2, kAttrSystem = 3, kAttrDirectory = 4 };

// The listing styles (Settings::Format). Stored as their numbers; a stored number outside
// them is kept as it is (every int32_t is a value of the type) and lists as style 0.
enum ListingFormat : int32_t {
    kNoSubdirectories = 0,
    kIncludeSubdirectories = 1,
    kTreeStyle = 2,
    kDirectoryView = 3,
    kFullPathList = 4,
    kFindWindowList = 5,
    kListFile = 6,
};

// Where a listing goes (Settings::OutputTo), stored as its number.
enum OutputTarget : int32_t {
    kToPrinter = 0,
    kToFile = 1,
    kToScreen = 2,
};

struct Settings {
    // Options group: store only.
#ifdef _WIN32
    std::string TextViewer = "notepad.exe";
#else
    std::string TextViewer = "xdg-open";
#endif
    int32_t TextWidth = 80;
    int32_t TextHeight = 26;
    int16_t DateFormat = 5;
    bool Inches = false;
    bool ExitWhenDone = true;
    bool FilesFirst = true;
    bool EmptyDirs = false;
    std::string Language = "english.ini";
    // Options group: also in filter files.
    float MarginLeft = 20;
    float MarginRight = 20;
    float MarginTop = 15;
    float MarginBottom = 20;
    bool Portrait = true;
    std::string FontName = "Courier New";
    int16_t FontSize = 10;
    bool Font80HF = true;
    std::string FontNameHF = "Courier New";
    int16_t FontSizeHF = 8;
    std::string Header = "Kartolin - %d %t   %p (%g)";
    std::string Footer = "- %n -";

    // Printer group: store only.
    std::string PrinterName = "(no printer)";
    int16_t PrinterCopies = 1;
    int16_t PrinterDuplex = 1;
    int16_t PrinterQuality = -2;
    int16_t PrinterPaperBin = 1;
    // The sheet of PDF files, and of printouts when it names one: A4, Letter, Legal, A3
    // or A5; empty for the locale's paper.
    std::string PaperSize;

    // Columns group.
    int32_t SubLevel = 0;
    std::array<bool, 5> FShow{true, false, true, true, false};
    std::array<bool, 4> TShow{true, true, true, true};

    // Filter group.
    std::array<bool, 4> Filter{true, false, false, false};
    std::string FilterName = "*.*";
    bool FilterSizeMin = true;
    int32_t FilterSize = 0;  // kilobytes; the byte threshold is computed in 64 bits
    CivilDate FilterDateMin{1980, 1, 1};
    CivilDate FilterDateMax{2039, 12, 31};
    std::array<int16_t, 5> Attr{2, 2, 0, 0, 2};
    int16_t OrderBy = 1;
    bool OrderAZ = true;

    // Format group.
    ListingFormat Format = kIncludeSubdirectories;

    // General group.
    std::string Path;  // default: the process's current directory at load time
    OutputTarget OutputTo = kToPrinter;
    int32_t Threads = 0;  // the walk's threads; 0: one per core, 1: no read-ahead
};

// The date patterns of the DateFormat index.
inline constexpr std::array<const char*, 6> kDatePatterns{"dd/mm/yy",   "mm/dd/yy",   "yy/mm/dd",
                                                          "dd/mm/yyyy", "mm/dd/yyyy", "yyyy/mm/dd"};

}  // namespace kartolin::settings
