// Carrying out the switches on the settings and the run state: the output type, the
// output file name with its extension, the start directory or list file, the filter file.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/cli/CommandLine.h"
#include "app/cli/UnattendedRun.h"
#include "tests/support/TempTree.h"

namespace {

using testsupport::TempTree;

const int64_t kTime = testsupport::UtcSeconds(2020, 1, 2);

struct Fixture {
    TempTree tree;
    mdlVars::Settings settings;
    mdlVars::RunState run;
    mdlVars::SettingsStore store{tree.Path("store.ini")};
    platform::LocaleFormats locale = platform::ReadLocaleFormats();
    mdlVars::SettingsStorage storage{settings, run, store, {}, locale};
    mdlVars::MessageTable messages;
    std::string errors;
    mdlCommandLine::Session session{settings, run, storage, messages, locale,
                                    [this](std::string_view text) { errors += text; }};

    Fixture() {
        tree.Dir("start", kTime);
        tree.Dir("other", kTime);
        tree.File("paths.lst", std::string("/tmp\n"), kTime);
        settings.Path = tree.Path("start");
    }

    std::optional<std::string> Process(const std::vector<std::string>& args) {
        std::vector<std::string_view> views(args.begin(), args.end());
        const auto parsed = mdlCommandLine::ParseCommandLine(views);
        EXPECT_TRUE(std::holds_alternative<mdlCommandLine::CommandLine>(parsed));
        return mdlCommandLine::ProcessCommandLine(std::get<mdlCommandLine::CommandLine>(parsed), session);
    }
};

TEST(ProcessCommandLine, TypeLetterAndOutputName) {
    struct Case {
        std::vector<std::string> args;
        int32_t kind;
        int32_t outputTo;
        std::string fileName;
    };
    const std::vector<Case> cases = {
        {{"-o", "list"}, mdlVars::kOutputText, 0, "list.txt"},  // without -t: plain text
        {{"-t", "t", "-o", "list"}, mdlVars::kOutputText, 1, "list.txt"},
        {{"-t", "a", "-o", "list"}, mdlVars::kOutputTabDelimited, 1, "list.txt"},
        {{"-t", "c", "-o", "list"}, mdlVars::kOutputCsv, 1, "list.txt"},
        {{"-o", "index", "-t", "h"}, mdlVars::kOutputHtml, 1, "index.html"},  // -t before -o
        {{"-t", "x", "-o", "tree"}, mdlVars::kOutputXml, 1, "tree.xml"},
        {{"-t", "d", "-o", "pages"}, mdlVars::kOutputPdf, 0, "pages.pdf"},
        {{"-t", "p"}, mdlVars::kOutputPrinter, 0, ""},
        {{"-t", "h", "-o", "list.htm"}, mdlVars::kOutputHtml, 1, "list.htm"},
        {{"-t", "h", "-o", "./dir.d/list"}, mdlVars::kOutputHtml, 1, "./dir.d/list.html"},  // only the name counts
        {{"-t", "t", "-o", "-"}, mdlVars::kOutputText, 1, "-"},
        {{"-t", "t", "-o", "/dev/null"}, mdlVars::kOutputText, 1, "/dev/null"},  // a device keeps its name
    };
    for (const Case& c : cases) {
        Fixture f;
        EXPECT_EQ(f.Process(c.args), std::nullopt);
        EXPECT_EQ(f.run.OutputKind, c.kind) << c.args[1];
        EXPECT_EQ(f.settings.OutputTo, c.outputTo) << c.args[1];
        EXPECT_EQ(f.run.OutputFileName, c.fileName) << c.args[1];
    }
}

TEST(ProcessCommandLine, StartDirectoryOrListFile) {
    {
        Fixture f;
        f.settings.Format = mdlVars::kListFile;
        EXPECT_EQ(f.Process({"-d", f.tree.Path("other/../other/")}), std::nullopt);
        EXPECT_EQ(f.settings.Path, f.tree.Path("other"));
        EXPECT_EQ(f.settings.Format, mdlVars::kNoSubdirectories);  // a directory replaces a list file
        EXPECT_EQ(f.errors, "");
    }
    {
        Fixture f;
        EXPECT_EQ(f.Process({"-g", f.tree.Path("paths.lst")}), std::nullopt);
        EXPECT_EQ(f.settings.Format, mdlVars::kListFile);
        EXPECT_EQ(f.settings.Path, f.tree.Path("paths.lst"));
    }
    {
        Fixture f;  // no switches: as a file manager hands it over
        EXPECT_EQ(f.Process({f.tree.Path("paths.lst")}), std::nullopt);
        EXPECT_EQ(f.settings.Format, mdlVars::kListFile);
    }
    {
        Fixture f;
        f.settings.Format = mdlVars::kTreeStyle;
        EXPECT_EQ(f.Process({"-d", f.tree.Path("gone")}), std::nullopt);
        EXPECT_EQ(f.settings.Path, f.tree.Path("start"));  // kept
        EXPECT_EQ(f.settings.Format, mdlVars::kTreeStyle);
        EXPECT_NE(f.errors.find("warning"), std::string::npos);
    }
    {
        Fixture f;  // no switches and a missing path: the loaded start directory stays
        EXPECT_EQ(f.Process({f.tree.Path("gone")}), std::nullopt);
        EXPECT_EQ(f.settings.Path, f.tree.Path("start"));
        EXPECT_EQ(f.errors, "");
    }
}

TEST(ProcessCommandLine, FilterFileLoadedFirstAndOverriddenByTheOthers) {
    Fixture f;
    f.settings.TextViewer = "my-viewer";  // store-only: a filter file leaves it alone
    f.settings.FilterName = "*.keep";
    f.tree.File("a.ktf",
                "[Kartolin 3.5]\r\nFilterName=*.txt\r\nFormat=2\r\nPath=" + f.tree.Path("start") + "\r\n", kTime);
    EXPECT_EQ(f.Process({"-d", f.tree.Path("other"), "-f", f.tree.Path("a.ktf")}), std::nullopt);
    EXPECT_EQ(f.settings.FilterName, "*.txt");
    EXPECT_EQ(f.settings.Format, mdlVars::kTreeStyle);
    EXPECT_EQ(f.settings.Path, f.tree.Path("other"));
    EXPECT_EQ(f.settings.TextViewer, "my-viewer");
    EXPECT_FALSE(f.run.FilterFileMode);  // switched off again after the load
}

TEST(ProcessCommandLine, FilterFileErrors) {
    Fixture f;
    EXPECT_EQ(f.Process({"-f", f.tree.Path("none.ktf")}), "Filter file not found.");
    EXPECT_EQ(f.Process({"-f", f.tree.Path("start")}), "Filter file not found.");
    EXPECT_EQ(f.Process({"-f", ""}), "Filter file not found.");
    EXPECT_EQ(f.Process({"-o", ""}), "The output file name (-o) is empty.");
}

}  // namespace
