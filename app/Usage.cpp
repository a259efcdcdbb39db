#include "app/Usage.h"

#include "Version.h"

namespace kartolin::app {

std::string HelpText() {
    return "Usage: kartolin [PATH]\n"
           "  or:  kartolin [OPTION]... [PATH]\n"
           "  or:  kartolin --delete-sendto\n"
           "List a directory tree to the printer, a PDF file, or a text, tab-delimited, CSV,\n"
           "HTML or XML file.\n"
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
           "                            h HTML, c CSV, x XML, d PDF file (default t)\n"
           "  -o, --output=OUT        write the listing to the file OUT; \".html\", \".xml\",\n"
           "                            \".pdf\" or \".txt\" is added when its name has no \".\";\n"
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
           "  130  cancelled (Ctrl-C)\n"
           "  141  standard output was closed before the listing was written\n";
}

std::string VersionText() {
    return std::string("kartolin ") + KARTOLIN_VERSION + "\n" +
           "Lists directory trees to printers and to text, CSV, HTML, XML and PDF files.\n";
}

std::string ErrorSentence(const ParseError& error, const lang::MessageTable& messages) {
    return error.kind == ErrorKind::kBadType ? messages[21] : error.text;
}

std::string CommandLineErrorText(std::string_view text, const lang::MessageTable& messages) {
    std::string result = messages[22];
    result += '\n';
    result += text;
    result += "\n\n";
    result += messages[23];
    result += '\n';
    return result;
}

std::string NoWindowText(bool hasDisplay) {
    if (hasDisplay) {
        return "kartolin: this build has no main window; use -g to run unattended, see --help\n";
    }
    return "kartolin: no display; use -g to run unattended, see --help\n";
}

}  // namespace kartolin::app
