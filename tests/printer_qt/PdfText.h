// Reading a PDF back with poppler: its page count (pdfinfo) and the text of each page
// (pdftotext -layout, pages split at form feeds).
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TempTree.h"

namespace printertest {

// The standard output of a shell command, or "" when it fails.
inline std::string CommandOutput(const std::string& command) {
    const std::string out = testsupport::MakeTempDirectory("kartolin-pdftext") + "/out";
    if (std::system((command + " >'" + out + "' 2>/dev/null").c_str()) != 0) return {};
    return testsupport::ReadFile(out);
}

// The number of pages, or -1 when the file is no PDF.
inline int PdfPages(const std::string& path) {
    const std::string info = CommandOutput("pdfinfo '" + path + "'");
    const std::size_t at = info.find("Pages:");
    if (at == std::string::npos) return -1;
    return std::atoi(info.c_str() + at + 6);
}

inline std::vector<std::string> PdfPageTexts(const std::string& path) {
    const std::string text = CommandOutput("pdftotext -layout '" + path + "' -");
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t ff = text.find('\f'); ff != std::string::npos; ff = text.find('\f', start)) {
        pages.push_back(text.substr(start, ff - start));
        start = ff + 1;
    }
    if (start < text.size() && text.find_first_not_of("\n", start) != std::string::npos) {
        pages.push_back(text.substr(start));
    }
    return pages;
}

}  // namespace printertest
