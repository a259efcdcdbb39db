// The built program on real fixture trees: unattended runs, their output and exit
// statuses, filter files, command-line errors as the user sees them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lang/Msg.h"
#include "platform/Paths.h"
#include "tests/support/EnglishMessages.h"
#include "Version.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

namespace fs = std::filesystem;
using testsupport::ProgramResult;
using testsupport::ReadFile;
using testsupport::RunProgram;
using testsupport::TempTree;

// One fixed time is passed for every fixture entry, so it does not depend on when the tests run.
const int64_t kTime = testsupport::UtcSeconds(2021, 3, 4, 5, 6, 7);

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes in a POSIX shell, so a quote in the text closes
    // the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. Both arms are
    // made std::string because the conditional needs one type.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

using lang::Msg;
using testsupport::EnglishMessages;

// What a command-line error prints on standard error, as GNU tools do.
std::string CommandLineError(const std::string& text) {
    // The tests expect this two-line form together with exit status 2. A run that fails later, for
    // example on a missing directory, prints one line without the pointer to the help and exits
    // with 1.
    return "kartolin: " + text + "\nTry 'kartolin --help' for more information.\n";
}

// The fixture deletes the file at this path and some tests write it. The program under test has to
// resolve the same path, or the stored settings would have no effect on its runs.
std::string StorePath() { return platform::SettingsStorePath("Kartolin 3.0"); }

// Gives each test its own small tree and no stored settings. "data" holds two files and a
// subdirectory, which lets a test tell name filters and recursion apart; "other" holds a single
// file with a distinct name, which shows the directory that a run really listed.
class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        tree.File("data/notes.txt", std::string("hello"), kTime);
        tree.File("data/report.log", std::string("1234567"), kTime);
        tree.File("data/sub/deep.txt", std::string("abc"), kTime);
        // Directories come after their contents, and "data/sub" before "data", because creating an
        // entry changes the modification time of the directory that holds it.
        tree.Dir("data/sub", kTime);
        tree.Dir("data", kTime);
        tree.File("other/elsewhere.txt", std::string("x"), kTime);
        tree.Dir("other", kTime);
        // Settings left by an earlier run would change the listings. fs::remove only returns false
        // when there is no file, so no check is needed first.
        fs::remove(StorePath());
    }
    void TearDown() override { fs::remove(StorePath()); }

    // Puts the section heading in front of `body` and returns the full path for use with -f. The
    // caller ends each line of `body` with "\r\n" itself.
    std::string WriteFilterFile(const std::string& name, const std::string& body) {
        const std::string path = tree.Path(name);
        tree.File(name, "[Kartolin 3.5]\r\n" + body, kTime);
        return path;
    }

    // GoogleTest creates a new fixture object for each test, so no test sees files that another
    // one added to its tree.
    TempTree tree;
};

TEST_F(EndToEnd, WritesEachFileTypeAndExitsZero) {
    struct Case {
        const char* letter;
        std::string expectedPiece;  // how a line of the kind looks
    };
    for (const Case& c : std::vector<Case>{
             {"t", "notes.txt"}, {"a", "notes.txt\t"}, {"c", "notes.txt;"}, {"h", "<html>"}, {"x", "<xml>"}}) {
        // The name already has a dot, so the file is read back under exactly this name;
        // OutputNameWithoutDotGetsItsExtension covers the other case.
        const std::string out = tree.Path(std::string("list-") + c.letter + ".out");
        const ProgramResult r =
            RunProgram("-t " + std::string(c.letter) + " -o " + Quote(out) + " -g " + Quote(tree.Path("data")));
        EXPECT_EQ(r.status, 0) << c.letter << ": " << r.err;
        // A successful unattended run must be silent on both streams, so output from a scheduled
        // job means that something went wrong.
        EXPECT_EQ(r.out, "") << c.letter;
        EXPECT_EQ(r.err, "") << c.letter;
        const std::string text = ReadFile(out);
        EXPECT_TRUE(Contains(text, c.expectedPiece)) << c.letter << ":\n" << text;
        EXPECT_TRUE(Contains(text, "notes.txt")) << c.letter;
        EXPECT_TRUE(Contains(text, "deep.txt")) << c.letter;
    }
}

TEST_F(EndToEnd, OutputNameWithoutDotGetsItsExtension) {
    const std::string base = tree.Path("listing");
    const ProgramResult r = RunProgram("-g -o " + Quote(base) + " -t t " + Quote(tree.Path("data")));
    EXPECT_EQ(r.status, 0) << r.err;
    // Checking that the bare name is absent shows that the extension changed the name of the one
    // output file and that no second file was left beside it.
    EXPECT_FALSE(fs::exists(base));
    EXPECT_TRUE(Contains(ReadFile(base + ".txt"), "notes.txt"));
}

TEST_F(EndToEnd, DashWritesToStandardOutput) {
    const ProgramResult r = RunProgram("-t t -o - -g " + Quote(tree.Path("data")));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "notes.txt"));
    EXPECT_TRUE(Contains(r.out, "report.log"));
    // The relative names are looked up in the current directory. "-" would mean that the dash was
    // taken as a file name, and "-.txt" that it was also given the extension of type t.
    EXPECT_FALSE(fs::exists("-"));
    EXPECT_FALSE(fs::exists("-.txt"));
}

TEST_F(EndToEnd, OutputThatCannotBeWrittenFailsWithTheReason) {
    tree.Dir("out.dir", kTime);
    struct Case {
        std::string output;
        std::string named;  // the file the message names
        std::string reason;
    };
    // The rows fail at different moments. The first cannot be created because its directory is
    // missing; /dev/full on Linux opens normally and refuses the data, so an error from writing
    // must be reported as well as one from opening.
    const std::vector<Case> cases = {
        {tree.Path("missing/dir/out.txt"), tree.Path("missing/dir/out.txt"), "No such file or directory"},
        {"/dev/full", "/dev/full", "No space left on device"},  // the write fails, not the create
    };
    for (const Case& c : cases) {
        const ProgramResult r = RunProgram("-t t -o " + Quote(c.output) + " -g " + Quote(tree.Path("data")));
        // Status 1 marks a run that failed, while 2 is kept for faults in the command line.
        EXPECT_EQ(r.status, 1) << c.output;
        EXPECT_EQ(r.out, "") << c.output;
        EXPECT_TRUE(Contains(r.err, c.named)) << r.err;
        EXPECT_TRUE(Contains(r.err, c.reason)) << r.err;
    }
    // The missing parent directories must not be created on the way to the error.
    EXPECT_FALSE(fs::exists(tree.Path("missing")));
}

TEST_F(EndToEnd, StoredSettingsDriveARunWithoutFilterFile) {
    fs::create_directories(fs::path(StorePath()).parent_path());
    // A mask and a style that both differ from a plain listing: only names ending in .log are to
    // appear. The file is written directly, without the program's own saving code.
    const std::string storeText = "[Settings]\nFilterName=*.log\nFormat=0\n";
    {
        std::FILE* f = std::fopen(StorePath().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(storeText.c_str(), f);
        // Closing flushes the buffered text, so the program started below finds the complete file.
        std::fclose(f);
    }
    const ProgramResult r = RunProgram("-t t -o - -g " + Quote(tree.Path("data")));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "report.log")) << r.out;
    EXPECT_FALSE(Contains(r.out, "notes.txt")) << r.out;
    // The whole text is compared, so even rewriting the same settings in another order or layout
    // would fail.
    EXPECT_EQ(ReadFile(StorePath()), storeText);  // an unattended run saves nothing
}

TEST_F(EndToEnd, FilterFileDrivesTheRunAndIsNotSaved) {
    // The command line names no directory, so the listing can only come from the Path of the
    // filter file. The *.txt mask removes report.log, and deep.txt is missing although it matches,
    // because of the style.
    const std::string filter =
        WriteFilterFile("names.ktf", "FilterName=*.txt\r\nFormat=0\r\nPath=" + tree.Path("data") + "\r\n");
    const std::string out = tree.Path("f.txt");
    const ProgramResult r = RunProgram("-g -o " + Quote(out) + " -f " + Quote(filter));
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string text = ReadFile(out);
    EXPECT_TRUE(Contains(text, "notes.txt")) << text;
    EXPECT_FALSE(Contains(text, "report.log")) << text;
    EXPECT_FALSE(Contains(text, "deep.txt")) << text;  // Format 0: no subdirectories
    // SetUp removed the store, so a file here could only have been written by this run.
    EXPECT_FALSE(fs::exists(StorePath()));
    EXPECT_TRUE(Contains(ReadFile(filter), "FilterName=*.txt"));
}

TEST_F(EndToEnd, SwitchesAreCarriedOutInTheirOwnOrder) {
    // -d written before -f still overrides the filter file's start directory.
    const std::string filter = WriteFilterFile("p.ktf", "Path=" + tree.Path("data") + "\r\n");
    // -g also stands before -f and -t, so the run may start only after the whole line has been
    // applied. The two directories share no file name, which makes the listing show whose
    // directory won.
    const ProgramResult r = RunProgram("-d " + Quote(tree.Path("other")) + " -o - -g -f " + Quote(filter) + " -t t");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "elsewhere.txt")) << r.out;
    EXPECT_FALSE(Contains(r.out, "notes.txt")) << r.out;
}

// A typo in a cron job's -d must not give the filter file's directory and a success.
TEST_F(EndToEnd, MissingDirectoryFailsAnUnattendedRun) {
    const std::string filter = WriteFilterFile("p.ktf", "Path=" + tree.Path("data") + "\r\n");
    const std::string missing = tree.Path("no-such-dir");
    const ProgramResult r = RunProgram("-f " + Quote(filter) + " -d " + Quote(missing) + " -t t -o - -g");
    EXPECT_EQ(r.status, 1) << r.err;
    // Falling back to the Path of the filter file would print the names in "data" here.
    EXPECT_EQ(r.out, "");
    // The message is compared in full. It has no pointer to the help, since the command line
    // itself was well formed.
    EXPECT_EQ(r.err, "kartolin: cannot open directory " + missing + ": No such file or directory\n");
}

TEST_F(EndToEnd, ListFileAsPathListsThePathsItNames) {
    // The two paths lie in different directories, so listing one directory could not give both
    // names. report.log is next to notes.txt but not in the list, and its absence shows that the
    // named file was listed and not its directory.
    tree.File("paths.lst", tree.Path("data/notes.txt") + "\n" + tree.Path("other/elsewhere.txt") + "\n", kTime);
    const ProgramResult r = RunProgram("-t t -o - -g " + Quote(tree.Path("paths.lst")));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "notes.txt")) << r.out;
    EXPECT_TRUE(Contains(r.out, "elsewhere.txt")) << r.out;
    EXPECT_FALSE(Contains(r.out, "report.log")) << r.out;
}

TEST_F(EndToEnd, WithoutGoThereIsNoWindowToShow) {
    tree.File("paths.lst", tree.Path("data/notes.txt") + "\n", kTime);
    // The program inherits the environment of the test process, so the variables are removed here,
    // before it is started.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) unsetenv(name);
    // Four lines without -g: a directory, a list file, nothing at all, and one with complete
    // output switches. Even the last one must ask for the window and not run.
    for (const std::string& args : {Quote(tree.Path("data")), Quote(tree.Path("paths.lst")), std::string(),
                                    "-t t -o x " + Quote(tree.Path("data"))}) {
        const ProgramResult r = RunProgram(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_EQ(r.err, "kartolin: no display; use -g to run unattended, see --help\n") << args;
    }
    // With DISPLAY set, a display is named but expected not to open. The message must then no
    // longer claim that there is none, yet still point to -g.
    setenv("DISPLAY", ":99", 1);
    const ProgramResult r = RunProgram(Quote(tree.Path("data")));
    // Removed before the checks, so that the setting does not stay in the test process for later
    // tests.
    unsetenv("DISPLAY");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Contains(r.err, "use -g to run unattended, see --help")) << r.err;
    EXPECT_FALSE(Contains(r.err, "no display")) << r.err;
    // `-o x` with type t would have produced x.txt, so its absence shows that nothing was written
    // without -g.
    EXPECT_FALSE(fs::exists("x.txt"));
}

TEST_F(EndToEnd, CommandLineErrorsSayTheReasonAndPointToTheHelp) {
    struct Case {
        std::string args;
        std::string text;
    };
    // Some rows look alike but test different rules. A directory given to -f is reported as not
    // found, just like an absent file. An output name ending in "/" counts as a directory although
    // nothing exists there. The last row has -g without -o, so the run has nowhere to write.
    const std::vector<Case> cases = {
        {"-t q -g", EnglishMessages()[Msg::UnknownOutputType]},
        {"-f " + Quote(tree.Path("absent.ktf")) + " -g", "Filter file \"" + tree.Path("absent.ktf") + "\" not found."},
        {"-f " + Quote(tree.Path("data")) + " -g", "Filter file \"" + tree.Path("data") + "\" not found."},
        {"-t t -o " + Quote(tree.Path("data")) + " -g", "The output \"" + tree.Path("data") + "\" is a directory."},
        {"-t t -o " + Quote(tree.Path("new") + "/") + " -g",
         "The output \"" + tree.Path("new") + "/\" is a directory."},
        {"-z", "Unknown option \"-z\"."},
        {"-g -o", "Option \"-o\" needs an argument."},
        {"--delete-sendto -g", "--delete-sendto must be the only argument."},
        {"-g " + Quote(tree.Path("data")), "No output file given: use -o FILE, or -o - for standard output."},
    };
    for (const Case& c : cases) {
        const ProgramResult r = RunProgram(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_EQ(r.err, CommandLineError(c.text)) << c.args;
    }
}

// A user whose stored language is German or Dutch reads every error and warning in it,
// the frame of a command-line error and its sentence alike.
TEST_F(EndToEnd, ErrorsAndWarningsInTheStoredLanguage) {
    // `status` also decides the form of the text: rows with 1 expect one line, rows with 2 end
    // with the translated pointer to the help. The system's reason, such as a missing file, is
    // expected in the stored language too.
    struct Case {
        std::string args;
        int status;
        std::string german;
        std::string dutch;
    };
    const std::string missing = tree.Path("missing/out.txt");
    const std::string gone = tree.Path("gone");
    const std::string data = tree.Path("data");
    const std::vector<Case> cases = {
        {"-t t -o " + Quote(missing) + " -g " + Quote(data), 1,
         "kartolin: " + missing + " kann nicht angelegt werden: Datei oder Verzeichnis nicht gefunden\n",
         "kartolin: kan " + missing + " niet aanmaken: Bestand of map bestaat niet\n"},
        {"-z", 2, "kartolin: Unbekannte Option \"-z\".\nMit 'kartolin --help' erhalten Sie weitere Informationen.\n",
         "kartolin: Onbekende optie \"-z\".\nTyp 'kartolin --help' voor meer informatie.\n"},
        {"-f " + Quote(tree.Path("absent.ktf")) + " -g", 2,
         "kartolin: Filterdatei \"" + tree.Path("absent.ktf") +
             "\" nicht gefunden.\nMit 'kartolin --help' erhalten Sie weitere Informationen.\n",
         "kartolin: Filterbestand \"" + tree.Path("absent.ktf") +
             "\" niet gevonden.\nTyp 'kartolin --help' voor meer informatie.\n"},
        {"-t t -o - -d " + Quote(gone) + " -g", 1,
         "kartolin: Verzeichnis " + gone + " kann nicht geöffnet werden: Datei oder Verzeichnis nicht gefunden\n",
         "kartolin: kan map " + gone + " niet openen: Bestand of map bestaat niet\n"},
    };
    fs::create_directories(fs::path(StorePath()).parent_path());
    for (const std::string language : {"deutsch.ini", "nederlands.ini"}) {
        {
            // Mode "wb" empties the file, so the second language replaces the first and does not
            // follow it as a further section.
            std::FILE* f = std::fopen(StorePath().c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs(("[Settings]\nLanguage=" + language + "\n").c_str(), f);
            std::fclose(f);
        }
        for (const Case& c : cases) {
            // Every command runs once per language. Only the store differs between the two passes,
            // so a difference in the messages comes from the stored Language entry.
            const ProgramResult r = RunProgram(c.args);
            EXPECT_EQ(r.status, c.status) << language << ": " << c.args;
            EXPECT_EQ(r.err, language == "deutsch.ini" ? c.german : c.dutch) << language << ": " << c.args;
        }
    }
    EXPECT_FALSE(fs::exists(tree.Path("missing")));
}

// Styles 5 and 6 come from the window and from a list file given as the path, never from
// a filter file: there they are read as the default style, a listing of the filter's Path
// with its subdirectories (and not a list-file run of a Path that may be /dev/zero).
TEST_F(EndToEnd, FindWindowAndListFileStylesOfAFilterFileAreTheDefault) {
    // deep.txt tells the styles apart: FilterFileDrivesTheRunAndIsNotSaved shows that Format=0
    // leaves it out, so finding it here means that 5 and 6 were replaced by the style that
    // includes subdirectories.
    for (const char* format : {"5", "6"}) {
        const std::string filter =
            WriteFilterFile("style.ktf", std::string("Format=") + format + "\r\nPath=" + tree.Path("data") + "\r\n");
        const ProgramResult r = RunProgram("-f " + Quote(filter) + " -t t -o - -g");
        EXPECT_EQ(r.status, 0) << format << ": " << r.err;
        EXPECT_EQ(r.err, "") << format;
        EXPECT_TRUE(Contains(r.out, "notes.txt")) << format << ": " << r.out;
        EXPECT_TRUE(Contains(r.out, "deep.txt")) << format << ": " << r.out;
    }
}

TEST_F(EndToEnd, HelpAndVersion) {
    const ProgramResult help = RunProgram("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // The comma after the short options matters. A plain "-f" would also be found inside
    // "--filter-file", and "-d" inside "--dir", so the check would pass even if the short form
    // were missing from the help.
    for (const char* option : {"--filter-file", "--dir", "--type", "--output", "--go", "--delete-sendto", "--help",
                               "--version", "-f,", "-d,", "-t,", "-o,", "-g,"}) {
        EXPECT_TRUE(Contains(help.out, option)) << option;
    }
    EXPECT_TRUE(help.out.starts_with("Usage: kartolin"));

    const ProgramResult version = RunProgram("--version");
    EXPECT_EQ(version.status, 0);
    // KARTOLIN_VERSION is a string literal that the compiler joins with its neighbours. The
    // newline makes the version end there, so a longer one with the same beginning does not pass.
    EXPECT_TRUE(version.out.starts_with("kartolin " KARTOLIN_VERSION "\n")) << version.out;
}

TEST_F(EndToEnd, DeleteSendToRemovesTheEntriesOfEveryHome) {
    // Other homes are looked for beside this one, so the test needs a home directory whose parent
    // it may write to.
    const fs::path home = platform::HomeDirectory();
    const fs::path profiles = home.parent_path();
    // The user's own entry is placed under the data directory that the platform reports, while the
    // other user's lies under the usual .local/share of that home. Both must be found by the same
    // run.
    const fs::path own = fs::path(platform::DataHome()) / "applications" / "kartolin-sendto.desktop";
    const fs::path other = profiles / "another-user/.local/share/applications/kartolin-sendto.desktop";
    // A different entry in the same directory, to show that files are removed by name and not the
    // directory as a whole.
    const fs::path unrelated = profiles / "another-user/.local/share/applications/editor.desktop";
    for (const fs::path& p : {own, other, unrelated}) {
        fs::create_directories(p.parent_path());
        std::FILE* f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The files are left empty: being recognised must depend on the name and not on the
        // contents.
        std::fclose(f);
    }
    const ProgramResult r = RunProgram("--delete-sendto");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(own));
    EXPECT_FALSE(fs::exists(other));
    EXPECT_TRUE(fs::exists(unrelated));
    // This home lies outside the fixture's tree, so the test has to clear it away itself.
    fs::remove_all(profiles / "another-user");
}

}  // namespace
