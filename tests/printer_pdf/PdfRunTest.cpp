// A PDF listing like every other output: to standard output, with the mode the umask
// gives, written through a symlink, replaced only when complete; its sheet from the
// PaperSize setting or the locale's LC_PAPER; refused, with nothing written, when the
// margins leave no room.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/printer_pdf/PdfText.h"
#include "tests/support/TempTree.h"

namespace {

using testsupport::RunProgram;

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

struct RunTree {
    testsupport::TempTree tree;
    std::string root;
    std::string ktf;
    RunTree() {
        const int64_t t = testsupport::UtcSeconds(2023, 1, 2, 9, 15);
        // Counting from 100 keeps every name at three digits, file-100 to file-129, with sizes
        // from 0 to 290 bytes.
        for (int i = 0; i < 30; ++i) tree.File("list/file-" + std::to_string(100 + i) + ".txt", 10u * i, t);
        root = tree.Path("list");
        // The filter names neither margins nor orientation, so those come from the program's
        // defaults; the test of margins without room relies on this.
        tree.File("run.ktf", std::string_view("[Kartolin 3.5]\r\nHeader=Listing %p\r\nFooter=- %n -\r\nFormat=1\r\n"),
                  t);
        ktf = tree.Path("run.ktf");
    }
    testsupport::ProgramResult Pdf(const std::string& output) const {
        return RunProgram("-f " + Quoted(ktf) + " -t d -o " + Quoted(output) + " -g -d " + Quoted(root));
    }
};

// Sets (or unsets, for nullopt) an environment variable for the scope.
class ScopedEnv {
public:
    // The old value is copied before the change, because a later setenv may invalidate the pointer
    // from getenv. An empty old_ means the variable was not set, which differs from set to an
    // empty string. Only the pointer to the name is kept, so it must outlive the object; the
    // callers pass literals.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The file is rewritten as a whole, so an empty argument leaves just the section heading and
// clears what an earlier test or round had set.
void WriteStore(const std::string& lines) {
    const std::string dir = std::string(std::getenv("XDG_CONFIG_HOME")) + "/kartolin";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/Kartolin 3.0.ini", std::ios::binary) << "[Settings]\r\n" << lines;
}

// The mask drops the file type and keeps the permission and special bits. A failed stat gives 0,
// which matches none of the expected modes.
unsigned ModeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(PdfRun, StandardOutputGetsTheSameFile) {
    RunTree t;
    WriteStore("");
    const std::string file = t.tree.Path("file.pdf");
    const auto written = t.Pdf(file);
    ASSERT_EQ(written.status, 0) << written.err;
    const auto piped = t.Pdf("-");
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, testsupport::ReadFile(file));
    // The marker is 6 bytes long, so its last occurrence at size - 6 means that the output ends
    // with it.
    EXPECT_EQ(piped.out.rfind("%%EOF\n"), piped.out.size() - 6);
}

TEST(PdfRun, ANewFileGetsTheModeOfTheUmaskAndAnOldOneKeepsItsOwn) {
    RunTree t;
    WriteStore("");
    struct Case {
        mode_t umask;
        std::optional<unsigned> existing;
        unsigned expected;
    };
    // A new file starts from 0666: umask 077 leaves 0600 and 022 leaves 0644. In the third case
    // 077 would turn a new file into 0600, so 0640 shows that the existing mode was kept.
    for (const Case c : {Case{077, std::nullopt, 0600}, Case{022, std::nullopt, 0644}, Case{077, 0640, 0640}}) {
        SCOPED_TRACE(std::to_string(c.umask) + " " + std::to_string(c.existing.value_or(0)));
        const std::string path = t.tree.Path("mode.pdf");
        // The file of the previous round has to go, or the second case would meet an existing
        // file; removing a missing one is no error.
        std::filesystem::remove(path);
        if (c.existing) {
            t.tree.File("mode.pdf", std::string_view("old"), 0);
            // chmod is not subject to the umask, so the old file has exactly this mode whatever it
            // was created with.
            chmod(path.c_str(), *c.existing);
        }
        // The umask belongs to the whole process and is inherited by the program it starts. It is
        // put back before the assertion, which could leave the test early.
        const mode_t old = umask(c.umask);
        const auto result = t.Pdf(path);
        umask(old);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(ModeOf(path), c.expected);
        EXPECT_EQ(pdftest::Pages(path).size(), 1u);
    }
}

TEST(PdfRun, ASymlinkIsWrittenThrough) {
    RunTree t;
    WriteStore("");
    t.tree.File("real/target.pdf", std::string_view("old"), 0);
    const std::string link = t.tree.Path("link.pdf");
    // A relative link target is resolved from the folder of the link, here the top of the tree.
    ASSERT_EQ(symlink("real/target.pdf", link.c_str()), 0);
    // This link points to a file that does not exist yet, so the run has to create the target and
    // not replace the link.
    const std::string dangling = t.tree.Path("dangling.pdf");
    ASSERT_EQ(symlink("real/new.pdf", dangling.c_str()), 0);
    for (const std::string& path : {link, dangling}) {
        SCOPED_TRACE(path);
        const auto result = t.Pdf(path);
        ASSERT_EQ(result.status, 0) << result.err;
        struct stat st;
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        // lstat looks at the link itself; a finished file renamed over this path would show up
        // here as a regular file.
        EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
    EXPECT_EQ(pdftest::Pages(t.tree.Path("real/target.pdf")).size(), 1u);
    EXPECT_EQ(pdftest::Pages(t.tree.Path("real/new.pdf")).size(), 1u);
    // Nothing left beside the targets.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(t.tree.Path("real"))) ++entries;
    EXPECT_EQ(entries, 2u);
}

TEST(PdfRun, TheSheetComesFromTheSettingOrTheLocale) {
    struct Case {
        const char* store;
        std::optional<std::string> lcPaper;
        double width, height;
    };
    // Sizes are in points: Letter is 8.5 x 72 = 612 by 11 x 72 = 792, and A4's 210 mm are 595.28.
    // The lower-case a3 shows that case does not matter in the setting.
    const Case cases[] = {
        {"", "en_US.UTF-8", 612, 792},
        {"", "de_DE.UTF-8", 595.28, 841.89},
        {"", std::nullopt, 595.28, 841.89},  // C.UTF-8 says nothing but A4
        {"PaperSize=Legal\r\n", "en_US.UTF-8", 612, 1008},
        {"PaperSize=a3\r\n", std::nullopt, 841.89, 1190.55},
        {"PaperSize=Folio\r\n", "en_US.UTF-8", 612, 792},  // unknown: the locale's
    };
    RunTree t;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.store) + " " + c.lcPaper.value_or("-"));
        WriteStore(c.store);
        // LC_ALL would override LC_PAPER, so it is unset; LANG is what counts when LC_PAPER is
        // missing. All three get their old values back at the end of each round.
        ScopedEnv all("LC_ALL", std::nullopt);
        ScopedEnv lang("LANG", "C.UTF-8");
        ScopedEnv paper("LC_PAPER", c.lcPaper);
        const std::string path = t.tree.Path("sheet.pdf");
        const auto result = t.Pdf(path);
        ASSERT_EQ(result.status, 0) << result.err;
        const auto pages = pdftest::Pages(path);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NEAR(pages[0].width, c.width, 0.01);
        EXPECT_NEAR(pages[0].height, c.height, 0.01);
    }
}

// Inches switched on with the millimetre margins 20/20/15/20: no room on any sheet.
TEST(PdfRun, MarginsThatLeaveNoRoomEndTheRunAndWriteNothing) {
    RunTree t;
    // Read as inches, the left and right margins take 40 x 72 = 2880 points, far more than the
    // 595.28 of an A4 sheet.
    WriteStore("Inches=True\r\n");
    t.tree.File("kept.pdf", std::string_view("earlier listing"), 0);
    // One output does not exist before the run and the other does, so both creating and replacing
    // are covered.
    for (const char* name : {"new.pdf", "kept.pdf"}) {
        SCOPED_TRACE(name);
        const std::string path = t.tree.Path(name);
        const auto result = t.Pdf(path);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find("The margins leave no room to print"), std::string::npos) << result.err;
    }
    struct stat st;
    EXPECT_NE(stat(t.tree.Path("new.pdf").c_str(), &st), 0);
    EXPECT_EQ(testsupport::ReadFile(t.tree.Path("kept.pdf")), "earlier listing");
    // Only direct entries are counted, so the folder list counts once despite its thirty files.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(t.tree.root())) ++entries;
    EXPECT_EQ(entries, 3u);  // list, run.ktf, kept.pdf: no temporary file left
}

}  // namespace
