/*
 * Builds the help, version and error texts of the command line as strings; writing them out is
 * left to the caller. A ParseError goes through ErrorSentence, which picks and fills one message,
 * then through UsageErrorText, which puts the program's name before it and a help hint below it. A
 * reason returned by ProcessCommandLine enters at UsageErrorText directly. The error texts come
 * from the message table passed in, while help and version are fixed English, because main prints
 * them before it loads the settings and messages.
 */
#include "app/Usage.h"

#include "Version.h"
#include "lang/ErrorText.h"
#include "lang/Msg.h"
#include "text/FileRoutines.h"
#include "text/TerminalText.h"

namespace kartolin::app {

using lang::Msg;

// Printed by main on Windows for "/?". The switches here have to agree with what
// ParseWindowsCommandLine reads, such as /f being required as soon as another switch is given.
std::string WindowsHelpText() {
    return "Usage: kartolin [PATH]\n"
           "  or:  kartolin /f FILE [/d DIR] [/t LETTER] [/o OUT] [/g]\n"
           "  or:  kartolin /deletesendto\n"
           "List a directory tree to the printer, a PDF file, or a text, tab-delimited, CSV,\n"
           "HTML or XML file.\n"
           "\n"
           "  PATH        a directory to list, or a list file of paths, one a line\n"
           "  /f FILE     load the filter file FILE (required with the other switches)\n"
           "  /d DIR      list DIR; a file there is a list file\n"
           "  /t LETTER   the output type: p printer, t text, a tab-delimited, h HTML,\n"
           "              c CSV, x XML, d PDF file\n"
           "  /o OUT      write the listing to the file OUT\n"
           "  /g          run the listing unattended, then end\n"
           "  /deletesendto  remove the Send To entries of every user, then end\n"
           "  /?          display this help\n";
}

// The order of the options and the exit statuses are promises kept elsewhere: ProcessCommandLine
// carries the switches out in this order, and the numbers are those of ExitStatus and
// platform::BrokenPipeExitStatus(). A change there needs the same change here.
std::string HelpText() {
    return "Usage: kartolin [PATH]\n"
           "  or:  kartolin [OPTION]... [PATH]\n"
           "  or:  kartolin --delete-sendto\n"
           "List a directory tree to the printer, a PDF file, or a text, tab-delimited, CSV,\n"
           "HTML, XML or JSON file.\n"
           "\n"
           "With a PATH alone, the main window opens on that directory, or on the list file\n"
           "PATH (a text file with one path a line). With -g the listing runs unattended and\n"
           "the program ends when it is written; the stored settings are not changed.\n"
           "\n"
           "  -f, --filter-file=FILE  take the listing's settings from the filter file FILE;\n"
           "                            without it the stored settings are used\n"
           "  -d, --dir=DIR           list DIR (a PATH after the options does the same); a\n"
           "                            list file as DIR lists the paths it names\n"
           "  -t, --type=LETTER       the output type: p printer, t text, a tab-delimited,\n"
           "                            h HTML, c CSV, x XML, j JSON, d PDF file (default t)\n"
           "  -o, --output=OUT        write the listing to the file OUT; \".html\", \".xml\",\n"
           "                            \".json\", \".pdf\" or \".txt\" is added when its name\n"
           "                            has no \".\";\n"
           "                            - writes to standard output\n"
           "  -j, --threads=N         read the tree with N threads; 0 (the default) is one\n"
           "                            per core, 1 reads it on one thread\n"
           "  -g, --go                run the listing unattended, then end\n"
           "      --delete-sendto     remove the Send To entries of every user, then end\n"
           "      --help              display this help and exit\n"
           "      --version           output version information and exit\n"
           "\n"
           "The options are carried out in the order -f, -d, -t, -o, -g, whatever the order\n"
           "they are written in, so -d and -t override what the filter file holds. A long\n"
           "option may be shortened to any prefix that names only one option.\n"
           "\n"
           "Exit status:\n"
           "  0    the listing was written\n"
           "  1    the listing could not be written\n"
           "  2    error in the command line\n"
           "  130  cancelled (Ctrl-C); 128 + N after signal N (143 SIGTERM, 129 SIGHUP)\n"
           "  141  standard output was closed before the listing was written\n";
}

std::string VersionText() {
    return std::string("kartolin ") + KARTOLIN_VERSION + "\n" +
           "Lists directory trees to printers and to text, CSV, HTML, XML, JSON and PDF files.\n";
}

// Uses error.subject as the first argument of each message that is filled in. The sentence goes on
// to Diagnostic, which adds the newline.
std::string ErrorSentence(const ParseError& error, const lang::MessageTable& messages) {
    // The views in the list may point at temporaries, such as the std::to_string result for the
    // thread limit. They live until the end of the calling return statement, so the list must be
    // used up here and not stored.
    const auto fill = [&](Msg id, std::initializer_list<std::string_view> arguments) {
        return lang::FillIn(messages[id], arguments);
    };
    // The emptiness test is needed because back() on an empty container is undefined. Only
    // kTooManyPaths uses this value.
    const std::string second = error.others.empty() ? std::string() : error.others.back();
    switch (error.kind) {
        case ErrorKind::kUnknownOption: return fill(Msg::UnknownOption, {error.subject});
        case ErrorKind::kMissingArgument: return fill(Msg::OptionNeedsArgument, {error.subject});
        case ErrorKind::kUnexpectedArgument: return fill(Msg::OptionTakesNoArgument, {error.subject});
        case ErrorKind::kAmbiguousOption: {
            // "--dir or --delete-sendto", "--a, --b or --c"
            std::string candidates;
            // The separator is chosen before each candidate except the first. With three
            // candidates, i = 1 gives ", " because 2 is not 3, and i = 2 gives the ListOr word
            // between blanks; with two, i = 1 is already the last.
            for (std::size_t i = 0; i < error.others.size(); ++i) {
                if (i > 0) candidates += i + 1 == error.others.size() ? " " + messages[Msg::ListOr] + " " : ", ";
                candidates += error.others[i];
            }
            return fill(Msg::AmbiguousOption, {error.subject, candidates});
        }
        // ParseWindowsCommandLine sets the subject to "/t" whatever letter was wrong, so here the
        // subject tells which grammar was read.
        case ErrorKind::kBadType:
            // The language files name the POSIX switch; the Windows command line says /t.
            if (error.subject == "/t") return text::ReplaceAll(messages[Msg::UnknownOutputType], "-t", "/t");
            return messages[Msg::UnknownOutputType];
        case ErrorKind::kBadThreads: return fill(Msg::BadThreadCount, {error.subject, std::to_string(kMaxThreads)});
        case ErrorKind::kTooManyPaths: return fill(Msg::OnlyOnePath, {error.subject, second});
        case ErrorKind::kDeleteSendToNotAlone: return messages[Msg::DeleteSendToAlone];
        case ErrorKind::kNoFilterFile: return messages[Msg::NoFilterFileSpecified];
        case ErrorKind::kNoOutputFile: return messages[Msg::NoOutputFileSpecified];
    }
    // Reached only for a value outside the cases above. Leaving out a default label lets compilers
    // warn when a new ErrorKind has no case.
    return messages[Msg::CommandLineErrorTitle];
}

// The text is passed without a newline at its end: "X" gives the title, "X", one blank line and
// the closing message, and an extra newline would add a second blank line.
std::string CommandLineErrorText(std::string_view text, const lang::MessageTable& messages) {
    std::string result = messages[Msg::CommandLineErrorTitle];
    result += '\n';
    result += text;
    result += "\n\n";
    result += messages[Msg::ProgramWillEnd];
    result += '\n';
    return result;
}

// Only the passed text goes through text::TerminalSafe, since it can carry words from the command
// line; the prefix and the closing newline are added outside it.
std::string Diagnostic(std::string_view text) {
    std::string line = "kartolin: ";
    line += text::TerminalSafe(text);
    line += '\n';
    return line;
}

// Gives two lines, of which only the reason has the program's name in front.
std::string UsageErrorText(std::string_view reason, const lang::MessageTable& messages) {
#ifdef _WIN32
    constexpr std::string_view kHelpCommand = "kartolin /?";
#else
    // The hint must name a switch the platform's own parser reads: ParseWindowsCommandLine would
    // take "--help", which has no "/", as a path.
    constexpr std::string_view kHelpCommand = "kartolin --help";
#endif
    return Diagnostic(reason) + text::TerminalSafe(lang::FillIn(messages[Msg::TryHelp], {kHelpCommand})) + "\n";
}

std::string NoWindowText(bool hasDisplay, const lang::MessageTable& messages) {
    return Diagnostic(messages[hasDisplay ? Msg::NoMainWindowInBuild : Msg::NoDisplay]);
}

}  // namespace kartolin::app
