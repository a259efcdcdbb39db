// The texts the command line prints: --help, --version, a command-line error, and the
// note for a start without -g when there is no main window to show.
#pragma once

#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "lang/MessageTable.h"

namespace kartolin::app {

std::string HelpText();
std::string VersionText();

// The sentence of a parse error (message 21 for a wrong -t letter).
std::string ErrorSentence(const ParseError& error, const lang::MessageTable& messages);

// What a command-line error shows, as its message box would: message 22, the text, a
// blank line, message 23; every line ended by a newline.
std::string CommandLineErrorText(std::string_view text, const lang::MessageTable& messages);

// A start that would show the main window, where none can be shown.
std::string NoWindowText(bool hasDisplay, const lang::MessageTable& messages);

}  // namespace kartolin::app
