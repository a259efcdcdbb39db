// The records that carry a listing from the walker and the list sources to the writers,
// and the run totals. Record texts are finished display texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kartolin::listing {

// One entry (file or subdirectory) of a directory, as it will be printed.
struct FileRecord {
    std::string Name;       // long name in display case
    std::string ShortName;  // MS-DOS name in lower case, else the long name in lower case
    std::string SortKey;    // comparison key of the sort; empty when OrderBy is outside 1..5
    std::string SizeText;   // directory: Msg::DirectorySizeMarker + three blanks; file: FormatSize
    std::string DateText;   // DateFormatString + " hh:nn"
    std::string AttrText;   // five characters "dar sh" order: d a r s h
    int32_t Level = 0;      // -1 in the tree list: not printed
    // The raw values behind the texts, for the listings that write values (JSON).
    int64_t Bytes = 0;       // size in bytes; 0 for a directory
    int64_t MTime = 0;       // last-write time, seconds since 1970-01-01 UTC
    bool IsSymlink = false;  // listed with its target's type, size and time
};

// One directory of the directory view.
struct DirRecord {
    std::string Name;
    std::string FullPath;
    int32_t Level = 0;
    int64_t Files = 0;
    int64_t Bytes = 0;
    int64_t SubtreeFiles = 0;
    int64_t SubtreeBytes = 0;
};

// One row of a find list (list file or Find window): name, folder, size text, date text.
struct FindRecord {
    std::string Name;
    std::string Folder;
    std::string SizeText;
    std::string DateText;
    // The raw values where the source knows them (a list file does, a Find window gives texts).
    std::optional<int64_t> Bytes{};
    std::optional<int64_t> MTime{};
};

struct RunTotals {
    int64_t TotalFiles = 0;
    int64_t TotalDirs = 0;
    int64_t TotalBytes = 0;
};

}  // namespace kartolin::listing
