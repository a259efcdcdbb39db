// Carrying out the switches on the settings and the run state: the output type, the
// output file name with its extension, the start directory or list file, the filter file.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/CommandLine.h"
#include "app/UnattendedRun.h"
#include "tests/support/EnglishMessages.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

using testsupport::TempTree;

// The tests parse argument lists, carry them out on a fixture and compare the settings and the run
// state with what the switches ask for. Fixture::Process joins the two steps:
// app::ParseCommandLine gives a variant, and the CommandLine in it goes to app::ProcessCommandLine
// with a Session built on the fixture's objects. A returned text names an error, an empty optional
// means there was none, and a warning only lands in errors. Paths lie in a temporary tree, so the
// cases can tell directories, files and missing names apart.
const int64_t kTime = testsupport::UtcSeconds(2020, 1, 2);

// The order of the members matters, since they are initialised from top to bottom: the store needs
// the tree, the storage needs settings, run, store and locale, and the session needs all of these.
// The session's callback holds this, so a copied fixture would still write to the errors of the
// first one.
struct Fixture {
    TempTree tree;
    settings::Settings settings;
    settings::RunState run;
    settings::SettingsStore store{tree.Path("store.ini")};
    platform::LocaleFormats locale = platform::ReadLocaleFormats();
    settings::SettingsStorage storage{settings, run, store, {}, locale};
    const lang::MessageTable& messages = testsupport::EnglishMessages();
    std::string errors;
    app::Session session{settings, run, storage, messages, locale, [this](std::string_view text) { errors += text; }};

    // Path starts at an existing directory, which lets a test tell a path that was kept from one
    // that was replaced.
    Fixture() {
        tree.Dir("start", kTime);
        tree.Dir("other", kTime);
        tree.File("paths.lst", std::string("/tmp\n"), kTime);
        settings.Path = tree.Path("start");
    }

    // The state stays in the fixture, so a second call in a test starts from what the first one
    // left. If the arguments do not parse, the EXPECT reports it and std::get then throws, which
    // ends the test.
    std::optional<std::string> Process(const std::vector<std::string>& args) {
        // The views point into the caller's strings, which live until the call returns.
        std::vector<std::string_view> views(args.begin(), args.end());
        const auto parsed = app::ParseCommandLine(views);
        EXPECT_TRUE(std::holds_alternative<app::CommandLine>(parsed));
        return app::ProcessCommandLine(std::get<app::CommandLine>(parsed), session);
    }
};

TEST(ProcessCommandLine, TypeLetterAndOutputName) {
    struct Case {
        std::vector<std::string> args;
        int32_t kind;
        int32_t outputTo;
        std::string fileName;
    };
    // The index row gives -o first and still gets .html, so the extension does not hang on the
    // order of the switches. An extension already there stays (list.htm), but the dot in dir.d is
    // not taken for one.
    const std::vector<Case> cases = {
        {{"-o", "list"}, settings::kOutputText, 0, "list.txt"},  // without -t: plain text
        {{"-t", "t", "-o", "list"}, settings::kOutputText, 1, "list.txt"},
        {{"-t", "a", "-o", "list"}, settings::kOutputTabDelimited, 1, "list.txt"},
        {{"-t", "c", "-o", "list"}, settings::kOutputCsv, 1, "list.txt"},
        {{"-o", "index", "-t", "h"}, settings::kOutputHtml, 1, "index.html"},  // -t before -o
        {{"-t", "x", "-o", "tree"}, settings::kOutputXml, 1, "tree.xml"},
        {{"-t", "d", "-o", "pages"}, settings::kOutputPdf, 0, "pages.pdf"},
        {{"-t", "p"}, settings::kOutputPrinter, 0, ""},
        {{"-t", "h", "-o", "list.htm"}, settings::kOutputHtml, 1, "list.htm"},
        {{"-t", "h", "-o", "./dir.d/list"}, settings::kOutputHtml, 1, "./dir.d/list.html"},  // only the name counts
        {{"-t", "t", "-o", "-"}, settings::kOutputText, 1, "-"},
        {{"-t", "t", "-o", "/dev/null"}, settings::kOutputText, 1, "/dev/null"},  // a device keeps its name
    };
    for (const Case& c : cases) {
        // A new fixture for each row, or a kind or OutputTo left by one row could make the next
        // one pass.
        Fixture f;
        EXPECT_EQ(f.Process(c.args), std::nullopt);
        // Each row has at least two arguments, so args[1] can label a failure.
        EXPECT_EQ(f.run.OutputKind, c.kind) << c.args[1];
        EXPECT_EQ(f.settings.OutputTo, c.outputTo) << c.args[1];
        EXPECT_EQ(f.run.OutputFileName, c.fileName) << c.args[1];
    }
}

TEST(ProcessCommandLine, StartDirectoryOrListFile) {
    {
        Fixture f;
        // Set to a list file first, so that the change made by -d can be seen.
        f.settings.Format = settings::kListFile;
        EXPECT_EQ(f.Process({"-d", f.tree.Path("other/../other/")}), std::nullopt);
        // The path is stored in its plain form: other/../other/ loses the step up and the slash at
        // the end.
        EXPECT_EQ(f.settings.Path, f.tree.Path("other"));
        EXPECT_EQ(f.settings.Format, settings::kNoSubdirectories);  // a directory replaces a list file
        EXPECT_EQ(f.errors, "");
    }
    {
        Fixture f;
        EXPECT_EQ(f.Process({"-g", f.tree.Path("paths.lst")}), std::nullopt);
        EXPECT_EQ(f.settings.Format, settings::kListFile);
        EXPECT_EQ(f.settings.Path, f.tree.Path("paths.lst"));
    }
    {
        Fixture f;  // no switches: as a file manager hands it over
        EXPECT_EQ(f.Process({f.tree.Path("paths.lst")}), std::nullopt);
        EXPECT_EQ(f.settings.Format, settings::kListFile);
    }
    {
        Fixture f;
        f.settings.Format = settings::kTreeStyle;
        // A missing directory after -d is only a warning: no error text comes back, and both Path
        // and Format stay as they were.
        EXPECT_EQ(f.Process({"-d", f.tree.Path("gone")}), std::nullopt);
        EXPECT_EQ(f.settings.Path, f.tree.Path("start"));  // kept
        EXPECT_EQ(f.settings.Format, settings::kTreeStyle);
        EXPECT_NE(f.errors.find("warning"), std::string::npos);
    }
    {
        Fixture f;  // no switches and a missing path: the loaded start directory stays
        EXPECT_EQ(f.Process({f.tree.Path("gone")}), std::nullopt);
        EXPECT_EQ(f.settings.Path, f.tree.Path("start"));
        // Unlike -d with the same path, a lone missing path is passed over without a warning.
        EXPECT_EQ(f.errors, "");
    }
}

TEST(ProcessCommandLine, FilterFileLoadedFirstAndOverriddenByTheOthers) {
    Fixture f;
    f.settings.TextViewer = "my-viewer";  // store-only: a filter file leaves it alone
    f.settings.FilterName = "*.keep";
    // The file names start while -d names other, so the Path at the end shows which one won. -d
    // stands before -f in the arguments, yet it overrides the file.
    f.tree.File("a.ktf", "[Kartolin 3.5]\r\nFilterName=*.txt\r\nFormat=2\r\nPath=" + f.tree.Path("start") + "\r\n",
                kTime);
    EXPECT_EQ(f.Process({"-d", f.tree.Path("other"), "-f", f.tree.Path("a.ktf")}), std::nullopt);
    EXPECT_EQ(f.settings.FilterName, "*.txt");
    EXPECT_EQ(f.settings.Format, settings::kTreeStyle);
    EXPECT_EQ(f.settings.Path, f.tree.Path("other"));
    EXPECT_EQ(f.settings.TextViewer, "my-viewer");
    EXPECT_FALSE(f.run.FilterFileMode);  // switched off again after the load
}

// The walk's threads are the machine's: stored, given by -j, never taken from a filter file.
TEST(ProcessCommandLine, ThreadsFromTheStoreAndMinusJNotFromAFilterFile) {
    Fixture f;
    f.store.Set(settings::kStoreSection, "Threads", "3");
    // Loading brings the stored 3 into the settings; setting it in the store alone is not what the
    // later checks rely on.
    EXPECT_TRUE(f.storage.LoadAllSettings().ok());
    EXPECT_EQ(f.settings.Threads, 3);
    // The 7 differs from every other number here, so it would show up if the file's Threads were
    // read.
    f.tree.File("t.ktf", std::string("[Kartolin 3.5]\r\nThreads=7\r\nFormat=2\r\n"), kTime);
    EXPECT_EQ(f.Process({"-f", f.tree.Path("t.ktf")}), std::nullopt);
    EXPECT_EQ(f.settings.Threads, 3);
    // The same file with -j gives 5, neither the 3 from before nor the 7 in the file.
    EXPECT_EQ(f.Process({"-j", "5", "-f", f.tree.Path("t.ktf")}), std::nullopt);
    EXPECT_EQ(f.settings.Threads, 5);
    EXPECT_EQ(f.Process({"-j", "6"}), std::nullopt);  // without switches too
    EXPECT_EQ(f.settings.Threads, 6);
}

TEST(ProcessCommandLine, FilterFileErrors) {
    Fixture f;
    EXPECT_EQ(f.Process({"-f", f.tree.Path("none.ktf")}), "Filter file \"" + f.tree.Path("none.ktf") + "\" not found.");
    // The path exists but is a directory, which counts as not found for a filter file.
    EXPECT_EQ(f.Process({"-f", f.tree.Path("start")}), "Filter file \"" + f.tree.Path("start") + "\" not found.");
    EXPECT_EQ(f.Process({"-f", ""}), "Filter file \"\" not found.");
    EXPECT_EQ(f.Process({"-o", ""}), "The output file name (-o) is empty.");
    EXPECT_EQ(f.Process({"-o", f.tree.Path("start")}), "The output \"" + f.tree.Path("start") + "\" is a directory.");
    // Nothing named new is made here: the slash at the end is enough to make it a directory.
    EXPECT_EQ(f.Process({"-o", "new/"}), "The output \"new/\" is a directory.");
}

}  // namespace
