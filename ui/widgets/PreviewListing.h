// The sample listing behind the Format dialog's preview pictures: a small made-up tree
// written in each listing style by the real text writer, so that a preview shows what the
// style prints, with the user's columns, header and language. Plain C++: no Qt.
#pragma once

#include <string>

#include "platform/Locale.h"
#include "settings/Settings.h"
#include "lang/MessageTable.h"

namespace kartolin::ui {

// Characters per line of the sample listings; the find list, which splits its line into
// name, folder, size and date, gets more.
inline constexpr int kPreviewTextWidth = 54;
inline constexpr int kPreviewFindListWidth = 72;

// The plain text (CR LF line ends) of the sample listing in style 0..5, written with the
// columns, header, sort direction, date format and files-first choice of `settings`. Any
// other style gives the empty text.
std::string PreviewText(int style, const settings::Settings& settings, const lang::MessageTable& messages,
                        const platform::LocaleFormats& locale);

}  // namespace kartolin::ui
