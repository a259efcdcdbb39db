// The help: the HTML manual of the language, opened in the desktop's browser.
#pragma once

#include <string>

namespace kartolin::ui {

// Opens `helpFile` (a full path) with the desktop's handler for HTML files.
void ShowHelp(const std::string& helpFile);

}  // namespace kartolin::ui
