// The Windows command line: the whole text after the program's name, as the shell hands
// it over, read into the same CommandLine value as the POSIX grammar gives.
//
//   /deletesendto                      exactly this text: remove the Send To entries
//   PATH                               no "/" anywhere: a directory or a list file,
//                                      optionally in double quotes
//   /f FILE /d DIR /t LETTER /o OUT /g switches, in any order; /f is required
//
// A switch is "/" and a lower-case letter, found anywhere in the text (case-sensitive,
// the first occurrence counts). Its argument is the text after the switch up to the next
// "/" or the end, through StripQuotes; so an argument cannot hold "/" (a path written
// with forward slashes is read in switch mode). The letter of /t is the character three
// places after its "/", after exactly one blank.
#pragma once

#include <string>
#include <string_view>

#include "app/CommandLine.h"

namespace kartolin::app {

ParseResult ParseWindowsCommandLine(std::string_view text);

// The argument of the switch whose "/" stands at `position`.
std::string GetArgument(std::string_view text, std::size_t position);

// Without blanks around it; if it then holds a double quote, without a double quote at
// its start and one at its end, and without the blanks around what is left.
std::string StripQuotes(std::string_view text);

}  // namespace kartolin::app
