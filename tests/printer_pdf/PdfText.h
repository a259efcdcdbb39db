// Reading a PDF back with poppler: the words of each page with their boxes in points
// (pdftotext -bbox), the page count and size (pdfinfo), the fonts (pdffonts).
#pragma once

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/TempTree.h"

namespace pdftest {

// The standard output of a shell command, or "" when it fails.
inline std::string CommandOutput(const std::string& command) {
    const std::string out = testsupport::MakeTempDirectory("kartolin-poppler") + "/out";
    // Errors are dropped and a non-zero exit gives an empty string, so callers see a failed tool
    // as a document without pages or text.
    if (std::system((command + " >'" + out + "' 2>/dev/null").c_str()) != 0) return {};
    return testsupport::ReadFile(out);
}

struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

struct Page {
    double width = 0, height = 0;
    std::vector<Word> words;
};

inline std::string Unescape(std::string s) {
    // "&amp;" must come last: decoded first, "&amp;lt;" would become "&lt;" and then wrongly "<".
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities) {
        // The search resumes behind the one character just inserted, so a replaced "&" is not
        // decoded a second time.
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) {
            s.replace(at, std::string(from).size(), to);
        }
    }
    return s;
}

// Reads the output line by line: a page line opens a new page, and the word lines after it go to
// that page.
inline std::vector<Page> Pages(const std::string& pdf) {
    const std::string xml = CommandOutput("pdftotext -bbox '" + pdf + "' -");
    std::vector<Page> pages;
    static const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    static const std::regex word(
        R"re(<word xMin="([0-9.-]+)" yMin="([0-9.-]+)" xMax="([0-9.-]+)" yMax="([0-9.-]+)">(.*)</word>)re");
    std::size_t start = 0;
    while (start < xml.size()) {
        std::size_t end = xml.find('\n', start);
        if (end == std::string::npos) end = xml.size();
        // The matches in m point into this string, so it has to be a named variable that outlives
        // them.
        const std::string line = xml.substr(start, end - start);
        std::smatch m;
        if (std::regex_search(line, m, page)) {
            pages.push_back({std::stod(m[1]), std::stod(m[2]), {}});
        } else if (std::regex_search(line, m, word) && !pages.empty()) {
            pages.back().words.push_back(
                {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), Unescape(m[5])});
        }
        start = end + 1;
    }
    return pages;
}

// No page range is passed, so this is the text of the whole document, not of one page.
inline std::string PageText(const std::string& pdf) { return CommandOutput("pdftotext -layout '" + pdf + "' -"); }

}  // namespace pdftest
