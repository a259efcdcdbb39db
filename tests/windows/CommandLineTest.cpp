// The Windows command line: the grammar as a table, then what the program does with it,
// in-process (start directory, list file) and as kartolin.exe (errors, unattended runs,
// the Send To entry).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "app/UnattendedRun.h"
#include "app/Usage.h"
#include "app/WindowsCommandLine.h"
#include "platform/Directory.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "text/Names.h"
#include "tests/support/EnglishMessages.h"
#include "tests/support/TempTree.h"
#include "tests/windows/WindowsFixture.h"

using namespace kartolin;

namespace {

using app::Action;
using app::CommandLine;
using app::ErrorKind;
using app::ParseError;
using app::ParseWindowsCommandLine;
using testsupport::EnglishMessages;

// Checks the Windows command line at three depths. Table tests parse single lines and compare a
// flattened text of the result. Session feeds a parsed line to ProcessCommandLine and looks at the
// settings it leaves. Program starts the executable against a small tree built anew for each test
// and judges it by exit status, both output streams and the files it leaves. The Send To entry
// lies outside that tree and outlives a run, so tests that look for it remove it first.
const int64_t kTime = testsupport::UtcSeconds(2022, 6, 30, 6, 15);

// Flattens a parse result into one line that a table can hold. Fields come out in a fixed order,
// so two command lines with the same switches in different orders give the same text. A bad type
// is reported by number only; its full sentence is checked against the program's error output
// further down.
std::string Describe(const app::ParseResult& result) {
    if (const auto* error = std::get_if<ParseError>(&result)) {
        return error->kind == ErrorKind::kBadType ? "error: message 21"
                                                  : "error: " + app::ErrorSentence(*error, EnglishMessages());
    }
    const auto& line = std::get<CommandLine>(result);
    // Returns before the other fields, so the table would not show a path or switch set beside
    // this action.
    if (line.action == Action::kDeleteSendTo) return "delete send to";
    std::string text = line.switchMode ? "switches" : "start";
    // Each test asks whether the optional is set, not whether its text is empty: "/f a.ktf /d"
    // gives "d=[]", while a line without /d gives no d part at all.
    if (line.path) text += " path=[" + *line.path + "]";
    if (line.filterFile) text += " f=[" + *line.filterFile + "]";
    if (line.directory) text += " d=[" + *line.directory + "]";
    if (line.type) text += std::string(" t=") + *line.type;
    if (line.output) text += " o=[" + *line.output + "]";
    if (line.go) text += " g";
    return text;
}

// The rows fix which mistake is reported. A slash anywhere puts the line in switch mode, so
// "c:/temp" fails for want of /f instead of being read as a path. An output name is demanded when
// /g is given or when /o stands without a value: "/f a.ktf" alone parses, "/f a.ktf /g" does not,
// and "/t p" lifts the demand.
TEST(WindowsCommandLine, Grammar) {
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {"", "start"},
        {"/deletesendto", "delete send to"},
        {"/deletesendto /g", "error: No filter file specified."},  // not the exact text
        {"/F a.ktf", "error: No filter file specified."},          // switches are lower case
        {"c:/temp", "error: No filter file specified."},           // "/" means switch mode
        {"\"C:\\My Documents\"", "start path=[C:\\My Documents]"},
        {"  C:\\My Documents  ", "start path=[C:\\My Documents]"},
        {"C:\\lists\\music.lst", "start path=[C:\\lists\\music.lst]"},
        {"/f c:\\lists\\music.ktf /d d:\\mp3 /t h /o index /g",
         "switches f=[c:\\lists\\music.ktf] d=[d:\\mp3] t=h o=[index] g"},
        {"/t x /f a.ktf /g /o out", "switches f=[a.ktf] t=x o=[out] g"},  // any order
        {"/g /o \"C:\\Out Files\\list\" /f \"C:\\My Filters\\a.ktf\" /d \"C:\\Program Files\"",
         "switches f=[C:\\My Filters\\a.ktf] d=[C:\\Program Files] o=[C:\\Out Files\\list] g"},
        {"/f a.ktf", "switches f=[a.ktf]"},
        {"/f", "switches f=[]"},                           // found missing when the file is looked for
        {"/f a.ktf /t p /g", "switches f=[a.ktf] t=p g"},  // the printer needs no file
        {"/f a.ktf /t z /o x", "error: message 21"},
        {"/f a.ktf /t X /o x", "error: message 21"},   // letters are lower case
        {"/f a.ktf /t  h /o x", "error: message 21"},  // exactly one blank before the letter
        {"/f a.ktf /t", "error: message 21"},
        {"/f a.ktf /o", "error: No output file specified."},
        {"/f a.ktf /o \"\" /g", "error: No output file specified."},
        {"/f a.ktf /g", "error: No output file specified."},
        {"/f a.ktf /d", "switches f=[a.ktf] d=[]"},
    };
    // All rows fail at this one statement, so the command line is added to the message to tell
    // them apart.
    for (const auto& c : cases) EXPECT_EQ(Describe(ParseWindowsCommandLine(c.line)), c.expected) << c.line;
}

// Quotes are stripped from either end independently, so a lone opening or closing quote goes too,
// while one inside the text stays. Blanks are trimmed outside the quotes and again inside them,
// which is how "  padded  " in quotes becomes plain "padded".
TEST(WindowsCommandLine, StripQuotesAndGetArgument) {
    const struct {
        const char* text;
        const char* expected;
    } quotes[] = {
        {"  \"C:\\My Documents\"  ", "C:\\My Documents"},
        {"\"  padded  \"", "padded"},
        {"\"open only", "open only"},
        {"close only\"", "close only"},
        {"in\"side", "in\"side"},
        {"\"\"", ""},
        {"   ", ""},
        {"plain", "plain"},
    };
    for (const auto& c : quotes) EXPECT_EQ(app::StripQuotes(c.text), c.expected) << c.text;

    // GetArgument is given the position of the switch itself. A quoted value keeps its blank, an
    // unquoted one stops before the next switch, and /g at the end of the line yields an empty
    // text, not an error.
    const std::string line = "/f \"a b.ktf\" /d x:\\y /g";
    EXPECT_EQ(app::GetArgument(line, line.find("/f")), "a b.ktf");
    EXPECT_EQ(app::GetArgument(line, line.find("/d")), "x:\\y");
    EXPECT_EQ(app::GetArgument(line, line.find("/g")), "");
}

// Carrying out a parsed line on the settings, as the start-up does.
struct Session {
    // Members are initialised in the order declared: the store needs the tree for its file path,
    // the storage needs the store and locale, and the session is built from nearly all of them.
    // Keep that order when adding a member.
    testsupport::TempTree tree;
    settings::Settings settings;
    settings::RunState run;
    settings::SettingsStore store{tree.Path("store.ini")};
    platform::LocaleFormats locale = platform::ReadLocaleFormats();
    settings::SettingsStorage storage{settings, run, store, {}, locale};
    lang::MessageTable messages;
    std::string errors;
    // The lambda captures this, so error text goes to the errors string of the object it was built
    // in. Keep a Session where it was made; a copied lambda would still point at the first one.
    app::Session session{settings, run, storage, messages, locale, [this](std::string_view text) { errors += text; }};

    // For lines that must parse. On a parse error the expectation records the line, then std::get
    // throws and ends the test, so no half-made command line reaches the settings.
    std::optional<std::string> Process(const std::string& line) {
        const auto parsed = ParseWindowsCommandLine(line);
        EXPECT_TRUE(std::holds_alternative<CommandLine>(parsed)) << line;
        return app::ProcessCommandLine(std::get<CommandLine>(parsed), session);
    }
};

TEST(WindowsCommandLine, AQuotedDirectoryWithBlanksBecomesTheNormalisedStartDirectory) {
    Session s;
    s.tree.Dir("MY DOCUMENTS", kTime);
    // A different start value, so the path expected below can only come from the command line.
    s.settings.Path = "C:\\";
    EXPECT_EQ(s.Process("\"" + s.tree.root() + "\\my documents\"  "), std::nullopt);
    // The folder was created as "MY DOCUMENTS" and named as "my documents"; the setting must hold
    // "My documents", so neither spelling is simply copied through.
    EXPECT_EQ(s.settings.Path, text::CanonicalPath(s.tree.root()) + "\\My documents");
    // A directory argument must leave the listing format at its default, unlike the list file in
    // the next test.
    EXPECT_EQ(s.settings.Format, settings::Settings{}.Format);
}

TEST(WindowsCommandLine, AFileAsTheArgumentIsAListFile) {
    Session s;
    s.tree.File("Paths.lst", std::string("C:\\windows\r\n"), kTime);
    const std::string list = s.tree.Path("Paths.lst");
    EXPECT_EQ(s.Process(list), std::nullopt);
    EXPECT_EQ(s.settings.Format, settings::kListFile);
    EXPECT_EQ(s.settings.Path, list);  // taken as written
}

// kartolin.exe itself.
class Program : public ::testing::Test {
protected:
    // Runs before each Program test. The size 4321 is picked so that a listing has to show it with
    // a thousands separator, and Out exists beforehand because the runs write into it.
    void SetUp() override {
        tree.Dir("Music Files", kTime);
        tree.File("Music Files/Track One.mp3", 4321, kTime);
        tree.File("Music Files/Cover.jpg", 2000, kTime);
        tree.File("Lists.ktf", std::string("[Kartolin 3.5]\r\nFormat=1\r\nFilterName=*.*\r\n"), kTime);
        tree.Dir("Out", kTime);
    }
    // Gives the full path in quotes, so that names with blanks such as "Music Files" stay one
    // argument.
    std::string Quoted(std::string_view relative) const { return "\"" + tree.Path(relative) + "\""; }
    testsupport::TempTree tree;
};

// A command-line error is the reason and the pointer to /?, exit 2; the Send To entry is
// placed all the same, as at every start.
TEST_F(Program, CommandLineErrorsSayTheReasonAndPlaceTheSendToEntry) {
    const std::optional<std::string> sendTo = platform::SendToFolder();
    ASSERT_TRUE(sendTo.has_value());
    const std::string entry = *sendTo + "\\Kartolin.s2k";
    const struct {
        std::string line;
        std::string sentence;
    } cases[] = {
        {"/F " + Quoted("Lists.ktf"), "No filter file specified."},
        {"c:/temp", "No filter file specified."},
        {"/deletesendto /g", "No filter file specified."},
        {"/f " + Quoted("Missing.ktf") + " /o x /g", "Filter file \"" + tree.Path("Missing.ktf") + "\" not found."},
        {"/f " + Quoted("Lists.ktf") + " /t z /o x /g", "Unknown output type after /t (use p, t, a, h, c, x, j or d)."},
    };
    // The entry is removed before each run, so finding it afterwards proves that this very run
    // placed it, even though the run failed.
    for (const auto& c : cases) {
        (void)platform::RemoveFile(entry);
        const testsupport::ProgramResult r = testsupport::RunProgram(c.line);
        EXPECT_EQ(r.status, 2) << c.line;
        std::string err = r.err;  // standard error is a text stream: lines end in CR LF
        std::erase(err, '\r');
        EXPECT_EQ(err, "kartolin: " + c.sentence + "\nTry 'kartolin /?' for more information.\n") << c.line;
        EXPECT_EQ(r.out, "") << c.line;
        EXPECT_EQ(platform::KindOf(entry), platform::PathKind::File) << c.line;
    }
}

TEST_F(Program, QuestionMarkPrintsTheUsage) {
    const testsupport::ProgramResult r = testsupport::RunProgram("/?");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // With a start position of 0, rfind can match only at the beginning, so this is a starts-with
    // test.
    EXPECT_EQ(r.out.rfind("Usage: kartolin [PATH]", 0), 0u) << r.out;
    for (const char* sw : {"/f FILE", "/d DIR", "/t LETTER", "/o OUT", "/g", "/deletesendto"})
        EXPECT_NE(r.out.find(sw), std::string::npos) << sw;
}

// A directory that cannot be opened fails the run, and no listing is left.
TEST_F(Program, AMissingDirectoryFailsTheRun) {
    const std::string line =
        "/f " + Quoted("Lists.ktf") + " /d " + Quoted("No Such Folder") + " /t t /o " + Quoted("Out\\gone.txt") + " /g";
    const testsupport::ProgramResult r = testsupport::RunProgram(line);
    // Status 1 marks a run that failed after its command line was accepted; errors in the line
    // itself give 2.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.rfind("kartolin: cannot open directory ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("No Such Folder"), std::string::npos) << r.err;
    // Out exists from SetUp, so a missing file here is not due to a missing folder.
    EXPECT_EQ(platform::KindOf(tree.Path("Out\\gone.txt")), platform::PathKind::Missing);
}

TEST_F(Program, AnUnattendedRunWritesTheNamedFileWithTheExtensionOfItsType) {
    // The documented example: an HTML listing of a directory to "index", which becomes index.html.
    const std::string line =
        "/f " + Quoted("Lists.ktf") + " /d " + Quoted("Music Files") + " /t h /o " + Quoted("Out\\index") + " /g";
    const testsupport::ProgramResult r = testsupport::RunProgram(line);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string html = testsupport::ReadFile(tree.Path("Out/index.html"));
    EXPECT_NE(html.find("<html>"), std::string::npos);
    EXPECT_NE(html.find("Track One.mp3"), std::string::npos) << html;
    EXPECT_NE(html.find("4,321 b"), std::string::npos) << html;

    // The same switches in another order, to XML.
    const testsupport::ProgramResult xml = testsupport::RunProgram(
        "/g /o " + Quoted("Out\\tree") + " /t x /d " + Quoted("Music Files") + " /f " + Quoted("Lists.ktf"));
    ASSERT_EQ(xml.status, 0) << xml.err;
    EXPECT_NE(testsupport::ReadFile(tree.Path("Out/tree.xml")).find("Cover.jpg"), std::string::npos);
}

TEST_F(Program, AListFileAsTheDirectoryListsTheFilesItNames) {
    // Three lines: a file that exists, an empty line and a file that does not exist. The run must
    // still end with status 0, so the last two are passed over without failing it.
    tree.File("Songs.lst", tree.Path("Music Files/Track One.mp3") + "\r\n\r\n" + tree.Path("no such file.txt") + "\r\n",
              kTime);
    const testsupport::ProgramResult r = testsupport::RunProgram(
        "/f " + Quoted("Lists.ktf") + " /d " + Quoted("Songs.lst") + " /t a /o " + Quoted("Out\\songs.tsv") + " /g");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string tsv = testsupport::ReadFile(tree.Path("Out/songs.tsv"));
    EXPECT_NE(tsv.find("Track One.mp3\t"), std::string::npos) << tsv;
    EXPECT_EQ(tsv.find("no such file"), std::string::npos) << tsv;
    // Cover.jpg lies beside the named track; its absence shows that the file was listed, not its
    // folder.
    EXPECT_EQ(tsv.find("Cover.jpg"), std::string::npos) << tsv;
}

TEST_F(Program, EveryStartCreatesTheSendToEntryAndDeleteSendToRemovesItFromEveryProfile) {
    const std::optional<std::string> sendTo = platform::SendToFolder();
    ASSERT_TRUE(sendTo.has_value());
    const std::string entry = *sendTo + "\\Kartolin.s2k";
    (void)platform::RemoveFile(entry);

    const std::string run =
        "/f " + Quoted("Lists.ktf") + " /d " + Quoted("Music Files") + " /o " + Quoted("Out\\list") + " /g";
    ASSERT_EQ(testsupport::RunProgram(run).status, 0);
    // The second run meets the entry left by the first and must succeed as well.
    ASSERT_EQ(testsupport::RunProgram(run).status, 0);
    const auto made = platform::StatPath(entry);
    ASSERT_TRUE(made.ok()) << entry;
    EXPECT_EQ(made->size, 0u);

    // Another profile beside the user's own, with its own entry at the same place.
    const std::string home = platform::HomeDirectory();
    // Below, home.size() serves as an offset into the Send To path, which only makes sense if that
    // path begins with the home directory.
    ASSERT_EQ(sendTo->rfind(home + "\\", 0), 0u) << *sendTo << " is not below " << home;
    // Swaps the last part of the home path and keeps the rest. With home C:\Users\me and Send To
    // at C:\Users\me\X\SendTo, the second entry lands in C:\Users\Kartolin Test Profile\X\SendTo.
    const std::string other = home.substr(0, home.rfind('\\')) + "\\Kartolin Test Profile";
    const std::string otherEntry = other + sendTo->substr(home.size()) + "\\Kartolin.s2k";
    ASSERT_TRUE(platform::MakeDirectories(other + sendTo->substr(home.size())));
    ASSERT_TRUE(platform::WriteFileAtomically(otherEntry, ""));

    const testsupport::ProgramResult r = testsupport::RunProgram("/deletesendto");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(platform::KindOf(entry), platform::PathKind::Missing);
    EXPECT_EQ(platform::KindOf(otherEntry), platform::PathKind::Missing);
    // Clearing up must not decide the result: the overload taking an error code reports failure
    // there instead of throwing.
    std::error_code ignored;
    std::filesystem::remove_all(platform::win32::Widen(other), ignored);
}

}  // namespace
