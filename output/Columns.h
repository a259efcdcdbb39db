// The columns of the file view and of the directory view, said once for every writer: the
// heading, how the plain-text listing sizes the column, where the value comes from, and
// the element name of the XML listing. A writer walks the table in order and shows the
// columns the settings switch on (FShow, TShow); only where a column stands on the page
// belongs to the writer (the printer measures it, the text writer counts characters).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lang/Msg.h"
#include "listing/Records.h"
#include "listing/RunContext.h"
#include "settings/Settings.h"

namespace kartolin::output {

// How the plain-text listing fits a heading or a value into its column.
enum class TextFit {
    PadCut,      // cut to the width, padded with blanks on the right
    RightAlign,  // padded with blanks on the left to the width
    AsIs,        // written as it is, whatever its length
};

// A column of the file view (styles 0, 1, 2 and 4).
struct FileViewColumn {
    settings::FileColumn shown;  // its switch in Settings::FShow
    lang::Msg heading;
    std::string listing::FileRecord::*value;
    // Plain text: `gap` blanks, then the text fitted to `width` characters. The name column
    // (width 0) takes what the others leave; each other column takes `reserve` characters
    // from it.
    int32_t gap;
    int32_t width;
    TextFit fit;
    int32_t reserve;
    std::string_view xmlElement;
};

inline constexpr std::array<FileViewColumn, 5> kFileViewColumns{{
    {settings::kColName, lang::Msg::ColumnName, &listing::FileRecord::Name, 0, 0, TextFit::PadCut, 0, "name"},
    {settings::kColShortName, lang::Msg::ColumnShortName, &listing::FileRecord::ShortName, 2, 12, TextFit::PadCut, 14,
     "dosname"},
    {settings::kColSize, lang::Msg::HeadingSize, &listing::FileRecord::SizeText, 2, 8, TextFit::RightAlign, 10, "size"},
    {settings::kColDateTime, lang::Msg::ColumnDateTime, &listing::FileRecord::DateText, 2, 16, TextFit::PadCut, 18,
     "date"},
    {settings::kColAttributes, lang::Msg::HeadingAttributes, &listing::FileRecord::AttrText, 2, 0, TextFit::AsIs, 6,
     "attr"},
}};

// What a directory-view column counts.
enum class DirValue { Count, Size };

// A column of the directory view (style 3); the name column before them is the directory's.
struct DirViewColumn {
    settings::DirColumn shown;  // its switch in Settings::TShow
    lang::Msg heading;
    int64_t listing::DirRecord::*value;
    DirValue kind;
    // Plain text: the value right-aligned in kDirViewColumnWidth characters; the heading
    // after `headingGap` blanks.
    int32_t headingGap;
    std::string_view xmlElement;
};

inline constexpr int32_t kDirViewColumnWidth = 10;
inline constexpr lang::Msg kDirViewNameHeading = lang::Msg::DirHeadingDirectory;

inline constexpr std::array<DirViewColumn, 4> kDirViewColumns{{
    {settings::kColFiles, lang::Msg::DirHeadingFiles, &listing::DirRecord::Files, DirValue::Count, 5, "files"},
    {settings::kColDirSize, lang::Msg::DirHeadingSize, &listing::DirRecord::Bytes, DirValue::Size, 6, "size"},
    {settings::kColTotalFiles, lang::Msg::DirHeadingTotalFiles, &listing::DirRecord::SubtreeFiles, DirValue::Count, 3,
     "total_files"},
    {settings::kColTotalSize, lang::Msg::DirHeadingTotalSize, &listing::DirRecord::SubtreeBytes, DirValue::Size, 4,
     "total_size"},
}};

inline bool Shown(const settings::Settings& settings, const FileViewColumn& column) {
    return settings.FShow[column.shown];
}
inline bool Shown(const settings::Settings& settings, const DirViewColumn& column) {
    return settings.TShow[column.shown];
}

// The value of a file-view column as it is printed.
inline const std::string& ValueOf(const FileViewColumn& column, const listing::FileRecord& record) {
    return record.*column.value;
}

// The value of a directory-view column as it is printed: a grouped count or a size.
std::string ValueText(const DirViewColumn& column, const listing::DirRecord& dir, const listing::RunContext& ctx);

}  // namespace kartolin::output
