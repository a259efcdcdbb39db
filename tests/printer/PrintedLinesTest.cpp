// Printed lines: shortening of names, where every column of every line stands, the
// directory heading and summary, the directory view, the full-path list and the find list.
#include <gtest/gtest.h>

#include "printer/FitText.h"
#include "tests/printer/PrinterFixture.h"

using namespace kartolin;

namespace {

using namespace printertest;
using printer::FitText;
using printer::ShrinkToWidth;

const text::FixedPitchMeasure kOnePerChar(1.0);

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

TEST(FitText, ShortensToTheWidthKeepingTheExtension) {
    struct Case {
        const char* what;
        std::string text;
        double width;
        std::string expected;
    };
    const std::string base26 = "abcdefghijklmnopqrstuvwxyz";
    const std::string ext20 = ".ABCDEFGHIJKLMNOPQRS";  // 20 characters, dot included
    const Case cases[] = {
        {"fits: unchanged", "report.txt", 20, "report.txt"},
        {"exactly the width: unchanged", Repeat('a', 16) + ".txt", 20, Repeat('a', 16) + ".txt"},
        {"30 characters ending in .txt", base26 + ".txt", 20, "abcdefghijklm....txt"},
        {"long extension: both parts shortened", "abcdef" + ext20, 20, "abcd....ABCDEFGHI..."},
        {"no dot: ends in ... with no extension part", Repeat('n', 30), 20, Repeat('n', 17) + "..."},
        {"only dot first: empty base, starts with ...", "." + Repeat('c', 29), 20, "....ccccccccc..."},
        {"the last dot splits", "a.b.c.d" + Repeat('e', 30) + ".txt", 20, "a.b.c.deeeeee....txt"},
        {"width not a whole number: the limit is rounded", base26 + ".txt", 20.4, "abcdefghijklm....txt"},
        {"multi-byte characters are cut whole", "äöüäöüäöüäöüäöüäöüäöü.txt", 15, "äöüäöüäö....txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fitted = FitText(c.text, c.width, kOnePerChar);
        EXPECT_EQ(fitted, c.expected);
    }
}

TEST(ShrinkToWidth, CutsAtTheEndButKeepsOneCharacter) {
    struct Case {
        const char* what;
        std::string text;
        double limit;
        std::string expected;
    };
    const Case cases[] = {
        {"fits", "abc", 3, "abc"},
        {"cut to the limit", "abcdef", 4, "abcd"},
        {"never below one character", "abcdef", 0, "a"},
        {"a negative limit also keeps one", "abcdef", -10, "a"},
        {"one character that does not fit becomes empty", "a", 0, ""},
        {"empty text unchanged", "", -5, ""},
        {"multi-byte characters counted whole", "äöüß", 2, "äö"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShrinkToWidth(c.text, c.limit, kOnePerChar), c.expected);
    }
}

TEST(WholeUnits, RoundsHalvesToEven) {
    EXPECT_EQ(printer::WholeUnits(2.5), 2);
    EXPECT_EQ(printer::WholeUnits(3.5), 4);
    EXPECT_EQ(printer::WholeUnits(-2.5), -2);
    EXPECT_EQ(printer::WholeUnits(6.6667), 7);
}

// Every column of a file line and its heading, every column on (file view at 170 units).
TEST(PrintedLines, FileViewColumnsStandWhereTheLayoutSays) {
    Fixture f;
    f.settings.FShow = {true, true, true, true, true};
    listing::FileRecord r = File("Annual Report.txt", "12.345 kb");
    r.ShortName = "annual~1.txt";
    r.AttrText = "  r h";
    const std::vector<listing::FileRecord> files{r};
    f.w().BeginDocument();
    f.w().PrintDirectory("/data/Listing", files, Order(1), "1 file, 12.345 kb");

    const auto x = [&](const std::string& text) {
        const Drawn* d = f.surface->Find(text);
        EXPECT_NE(d, nullptr) << text;
        return d ? d->x : -1;
    };
    EXPECT_NEAR(x("Annual Report.txt"), kLeftX, 1e-4);
    EXPECT_NEAR(x("annual~1.txt"), kLeftX + 76, 1e-4);
    EXPECT_NEAR(x("12.345 kb") + 9 * 2, kLeftX + 120, 1e-4);  // right-aligned at SizeRight
    EXPECT_NEAR(x("02/01/2023 09:15"), kLeftX + 124, 1e-4);
    EXPECT_NEAR(x("  r h"), kLeftX + 160, 1e-4);
    // Headings: the size heading ends three space widths short of the sizes' right edge.
    EXPECT_NEAR(x("Name"), kLeftX, 1e-4);
    EXPECT_NEAR(x("MS-DOS name"), kLeftX + 76, 1e-4);
    EXPECT_NEAR(x("Size") + 4 * 2, kLeftX + 120 - 3 * 2, 1e-4);
    EXPECT_NEAR(x("Date/Time"), kLeftX + 124, 1e-4);
    EXPECT_NEAR(x("Attr."), kLeftX + 160, 1e-4);
    // Heading rows: blank, bold path, blank, column headings, blank, then the files.
    EXPECT_TRUE(f.surface->Find("Directory /data/Listing")->bold);
    EXPECT_FALSE(f.surface->Find("Name")->bold);
    EXPECT_NEAR(f.surface->Find("Name")->y, kBodyY + 3 * kLine, 1e-6);
    EXPECT_NEAR(f.surface->Find("Annual Report.txt")->y, kBodyY + 5 * kLine, 1e-6);
}

TEST(PrintedLines, ColumnsThatAreOffAreNotPrinted) {
    Fixture f;
    f.settings.FShow = {false, false, false, false, false};
    const std::vector<listing::FileRecord> files{File("a.txt"), File("b.txt")};
    f.w().BeginDocument();
    f.w().PrintDirectory("/data/Listing", files, Order(2), "2 files, 2 b");
    EXPECT_EQ(f.surface->Find("a.txt"), nullptr);
    EXPECT_EQ(f.surface->Find("Name"), nullptr);
    // Each empty line still takes its height: summary after heading (5 lines) + 2 lines + 1.
    EXPECT_NEAR(f.surface->Find("2 files, 2 b")->y, kBodyY + 8 * kLine, 1e-6);
}

TEST(PrintedLines, TreeStyleIndentationCountsTowardsTheWidth) {
    Fixture f;
    f.settings.Format = settings::kTreeStyle;
    f.w().BeginDocument();
    f.w().PrintDirectoryHeader("/data/Listing");
    f.w().PrintFileLine("/data/Listing", File("notes.txt", "1 b", 2));
    // Name column 110 wide (55 characters): 40 levels of indentation take all of it, and
    // the indentation is cut like any text, the extension kept.
    f.w().PrintFileLine("/data/Listing", File("deep-file.txt", "1 b", 40));
    EXPECT_NE(f.surface->Find("      notes.txt"), nullptr);
    EXPECT_NE(f.surface->Find(Repeat(' ', 48) + "....txt"), nullptr);
}

TEST(PrintedLines, EmptyDirectoryPrintsHeadingColumnHeadingsAndSummary) {
    Fixture f;
    f.w().BeginDocument();
    f.w().PrintDirectory("/data/Listing", {}, {}, "0 files, 0 b");
    EXPECT_NE(f.surface->Find("Directory /data/Listing"), nullptr);
    EXPECT_NE(f.surface->Find("Name"), nullptr);
    const Drawn* summary = f.surface->Find("0 files, 0 b");
    ASSERT_NE(summary, nullptr);
    EXPECT_NEAR(summary->y, kBodyY + 6 * kLine, 1e-6);
}

// The summary stands 20 mm right of the left margin in both units: in inches 20 would be
// off the sheet.
TEST(PrintedLines, SummaryIndentIsTwentyMillimetresInBothUnits) {
    for (const bool inches : {false, true}) {
        SCOPED_TRACE(inches ? "inches" : "millimetres");
        Fixture f;
        f.settings.Inches = inches;
        const double perUnit = inches ? 1440 / 56.7 : 1;  // the surface's millimetres per unit
        f.settings.MarginLeft = static_cast<float>(20 / perUnit);
        f.settings.MarginRight = static_cast<float>(20 / perUnit);
        f.settings.MarginTop = static_cast<float>(15 / perUnit);
        f.settings.MarginBottom = static_cast<float>(20 / perUnit);
        f.w().BeginDocument();
        f.w().PrintDirectory("/data/Listing", {}, {}, "0 files, 0 b");
        const Drawn* summary = f.surface->Find("0 files, 0 b");
        ASSERT_NE(summary, nullptr);
        const double leftX = f.layout().LeftX(f.settings);
        EXPECT_NEAR((summary->x - leftX) * (inches ? 25.4 : 1), 20, 1e-3);
        EXPECT_LT(summary->x, f.surface->PrintableWidth());
    }
}

TEST(PrintedLines, LongNamesAreShortenedAndLongPathsInTheHeadingToo) {
    Fixture f;
    const std::string longName = "a-very-long-file-name-that-does-not-fit-the-column-at-all.txt";
    const std::vector<listing::FileRecord> files{File(longName)};
    std::string deep = "/data/Listing";
    for (int i = 0; i < 12; ++i) deep += "/subdirectory" + std::to_string(i);
    f.w().BeginDocument();
    f.w().PrintDirectory(deep, files, Order(1), "1 file, 1 b");
    // Name column 110 mm: 55 characters.
    EXPECT_NE(f.surface->Find("a-very-long-file-name-that-does-not-fit-the-colu....txt"), nullptr);
    // The heading is limited to the width between the margins (170 mm, 85 characters).
    const Drawn* heading = nullptr;
    for (const Drawn& d : f.surface->drawn) {
        if (d.bold) heading = &d;
    }
    ASSERT_NE(heading, nullptr);
    EXPECT_LT(platform::utf8::Count(heading->text), 85u);
    EXPECT_NE(heading->text.find("..."), std::string::npos);
    EXPECT_EQ(heading->text.substr(heading->text.size() - 15), "/subdirectory11");
}

TEST(PrintedLines, DirectoryViewStartPathAndIndentedNames) {
    Fixture f;
    f.settings.Format = settings::kDirectoryView;
    std::string root = "/data";
    for (int i = 0; i < 10; ++i) root += "/projects" + std::to_string(i);
    f.settings.Path = root;
    const std::vector<listing::DirRecord> dirs{
        {root, root, 0, 2, 2048, 5, 20480},
        {"sub", root + "/sub", 1, 1, 10, 3, 30},
        {"deeper", root + "/sub/deeper", 2, 2, 20, 2, 20},
    };
    f.w().BeginDocument();
    for (const listing::DirRecord& dir : dirs) f.w().PrintDirectoryLine(dir);
    const std::vector<Drawn> body = f.surface->OnPage(1);
    // The start directory: its whole path, shortened to the name column (94 mm, 47 characters).
    const Drawn* start = nullptr;
    for (const Drawn& d : body) {
        if (d.text.find("/projects9") != std::string::npos) start = &d;
    }
    ASSERT_NE(start, nullptr);
    EXPECT_NE(start->text.find("..."), std::string::npos);
    EXPECT_LT(platform::utf8::Count(start->text), 47u);
    EXPECT_NEAR(start->x, kLeftX, 1e-6);
    EXPECT_NE(f.surface->Find("   sub"), nullptr);
    EXPECT_NE(f.surface->Find("      deeper"), nullptr);
    // Sizes and counts right-aligned at their columns' right edges.
    const Drawn* subtree = f.surface->Find("20 kb");  // FormatSize(20480)
    ASSERT_NE(subtree, nullptr);
    EXPECT_NEAR(subtree->x + 5 * 2, kLeftX + 170, 1e-4);
    EXPECT_NEAR(f.surface->Find("   sub")->y + kLine, f.surface->Find("      deeper")->y, 1e-6);
}

TEST(PrintedLines, FullPathListChecksRoomBeforeEachLineAndShortensThePath) {
    Fixture f;
    f.settings.Format = settings::kFullPathList;
    const auto files = Files(60);
    f.w().BeginDocument();
    f.w().PrintDirectory("/data/Listing", files, Order(files.size()), "ignored summary");
    EXPECT_EQ(f.surface->Find("ignored summary"), nullptr);
    EXPECT_EQ(f.surface->Find("Directory /data/Listing"), nullptr);
    const Drawn* first = f.surface->Find("/data/Listing/f000.txt");
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->y, kBodyY, 1e-6);
    // The check comes before each line: a line that would start at 254 > 252 goes over.
    const Drawn* lastOnPage1 = f.surface->Find("/data/Listing/f045.txt");
    const Drawn* firstOnPage2 = f.surface->Find("/data/Listing/f046.txt");
    ASSERT_NE(lastOnPage1, nullptr);
    ASSERT_NE(firstOnPage2, nullptr);
    EXPECT_EQ(lastOnPage1->page, 1);
    EXPECT_NEAR(lastOnPage1->y, 249, 1e-6);
    EXPECT_EQ(firstOnPage2->page, 2);
    EXPECT_NEAR(firstOnPage2->y, kBodyY, 1e-6);

    // A path wider than the line (170 mm, 85 characters) is shortened in its middle.
    std::string deep = "/data/Listing";
    for (int i = 0; i < 12; ++i) deep += "/subdirectory" + std::to_string(i);
    const std::vector<listing::FileRecord> one{File("end.txt")};
    f.w().PrintDirectory(deep, one, Order(1), "");
    const Drawn& line = f.surface->drawn.back();
    EXPECT_EQ(line.text.substr(0, 6), "/data/");
    EXPECT_NE(line.text.find("..."), std::string::npos);
    EXPECT_EQ(line.text.substr(line.text.size() - 8), "/end.txt");
    EXPECT_LT(platform::utf8::Count(line.text), 85u);
}

TEST(PrintedLines, FindListColumnsAndCancelStopsAfterTheCurrentRow) {
    Fixture f;
    f.settings.Format = settings::kListFile;
    std::vector<listing::FindRecord> rows;
    for (int i = 0; i < 5; ++i) {
        rows.push_back({"name" + std::to_string(i) + ".txt", "/srv/share/folder" + std::to_string(i), "1,234 b",
                        "02/01/2023 09:15"});
    }
    f.w().BeginDocument();
    f.w().PrintFindList("List of /tmp/list.txt", rows);
    const Drawn* title = f.surface->Find("List of /tmp/list.txt");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->bold);
    EXPECT_NEAR(f.surface->Find("Folder")->x, kLeftX + 40, 1e-4);
    EXPECT_NEAR(f.surface->Find("Size")->x + 4 * 2, kLeftX + 134 - 3 * 2, 1e-4);
    EXPECT_NEAR(f.surface->Find("Date/Time")->x, kLeftX + 138, 1e-4);
    EXPECT_NEAR(f.surface->Find("name0.txt")->x, kLeftX, 1e-4);
    EXPECT_NEAR(f.surface->Find("/srv/share/folder0")->x, kLeftX + 40, 1e-4);
    EXPECT_NEAR(f.surface->Find("1,234 b")->x + 7 * 2, kLeftX + 134, 1e-4);
    EXPECT_NEAR(f.surface->Find("name0.txt")->y, kBodyY + 4 * kLine, 1e-6);
    EXPECT_NE(f.surface->Find("name4.txt"), nullptr);

    Fixture g;
    g.settings.Format = settings::kFindWindowList;
    g.w().BeginDocument();
    g.run.CancelRequested = true;  // the user cancels while the first row is printed
    g.w().PrintFindList("", rows);
    EXPECT_NE(g.surface->Find("name0.txt"), nullptr);
    EXPECT_EQ(g.surface->Find("name1.txt"), nullptr);
    g.w().AbortDocument();
    EXPECT_TRUE(g.surface->killed);
    EXPECT_FALSE(g.surface->ended);
}

TEST(PrintedLines, FindListFolderIsShortenedToItsColumn) {
    Fixture f;
    f.settings.Format = settings::kListFile;
    const std::vector<listing::FindRecord> rows{{"a-name-longer-than-eighteen.txt", "/" + Repeat('f', 60), "1 b", "x"}};
    f.w().BeginDocument();
    f.w().PrintFindList("", rows);
    // Name 36 mm (18 characters), folder 72 mm (36 characters).
    EXPECT_NE(f.surface->Find("a-name-long....txt"), nullptr);
    EXPECT_NE(f.surface->Find("/" + Repeat('f', 32) + "..."), nullptr);
}

// A newline or tab in a name must not break the printed line.
TEST(PrintedLines, ControlCharactersArePrintedAsQuestionMarks) {
    Fixture f;
    f.settings.Header = "%p";
    f.settings.Path = "/data/new\nline";
    const std::vector<listing::FileRecord> files{File("tab\there.txt")};
    f.w().BeginDocument();
    f.w().PrintDirectory("/data/new\nline", files, Order(1), "1 file, 1 b");
    EXPECT_NE(f.surface->Find("tab?here.txt"), nullptr);
    EXPECT_NE(f.surface->Find("/data/new?line"), nullptr);
    EXPECT_NE(f.surface->Find("Directory /data/new?line"), nullptr);
    for (const Drawn& d : f.surface->drawn) {
        EXPECT_EQ(d.text.find_first_of("\n\t"), std::string::npos) << d.text;
    }
}

}  // namespace

namespace {

using namespace printertest;

// The right edge of a drawn text, in the units it was drawn in (2 mm a character).
double RightEdge(const Drawn& d, const RecordingSurface& s) { return d.x + s.TextWidth(d.text); }

// Values reach no further than the next column that is on, at least a space short of it.
// All columns on: ShortNameX 76, SizeRight 120, DateX 124, AttrX 160, area 170.
TEST(PrintedLinesInside, EveryValueEndsBeforeTheNextColumn) {
    struct Case {
        const char* what;
        std::string shortName;
        std::string size;
        std::string date;
        std::string attributes;
        std::string expectedShortName;
    };
    const Case cases[] = {
        // The MS-DOS name is the long name on Linux: cut to the 13 characters before the size.
        {"long MS-DOS name", "data.17.tar.gz-with-a-long-name.tar.gz", "2,929 kb", "02/01/2023 09:15", " a   ",
         "data.17....gz"},
        // A size wider than its sample leaves the MS-DOS name less room: 8 characters, fewer
        // than shortening with "..." twice needs, so the shortened name is cut at its end.
        {"wide size", "abcdefgh.ijk", "12,929,000 kb", "02/01/2023 09:15", " a   ", "a....ijk"},
        {"date wider than its column", "short.txt", "1 b", "Wednesday 02/01/2023 09:15", " a   ", "short.txt"},
        {"attributes wider than theirs", "short.txt", "1 b", "02/01/2023", "darsh-extra", "short.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.settings.FShow = {true, true, true, true, true};
        listing::FileRecord r = File("name.txt", c.size);
        r.ShortName = c.shortName;
        r.DateText = c.date;
        r.AttrText = c.attributes;
        f.w().BeginDocument();
        f.w().PrintDirectory("/data/Listing", std::vector<listing::FileRecord>{r}, Order(1), "1 file");
        const Drawn* shortName = f.surface->Find(c.expectedShortName);
        ASSERT_NE(shortName, nullptr) << [&] {
            std::string all;
            for (const Drawn& d : f.surface->drawn) all += "[" + d.text + "] ";
            return all;
        }();
        EXPECT_NEAR(shortName->x, kLeftX + 76, 1e-6);
        // The drawn values of the file line, left to right, never touch.
        std::vector<const Drawn*> line;
        for (const Drawn& d : f.surface->drawn) {
            if (std::abs(d.y - shortName->y) < 1e-6) line.push_back(&d);
        }
        ASSERT_EQ(line.size(), 5u);
        std::sort(line.begin(), line.end(), [](const Drawn* a, const Drawn* b) { return a->x < b->x; });
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            EXPECT_LE(RightEdge(*line[i], *f.surface) + 2, line[i + 1]->x + 1e-6) << line[i]->text;
        }
        EXPECT_LE(RightEdge(*line.back(), *f.surface), kLeftX + 170 + 1e-6) << line.back()->text;
    }
}

// With Inches on the shortening limits are exact: rounded to whole inches a name ran up to
// half an inch into the size column.
TEST(PrintedLinesInside, ShorteningLimitsInInchesAreExact) {
    Fixture f;
    f.settings.Inches = true;
    const double mmPerUnit = 1440 / 56.7;
    f.settings.MarginLeft = static_cast<float>(20 / mmPerUnit);
    f.settings.MarginRight = static_cast<float>(20 / mmPerUnit);
    f.settings.MarginTop = static_cast<float>(15 / mmPerUnit);
    f.settings.MarginBottom = static_cast<float>(20 / mmPerUnit);
    const std::string name = "a-rather-long-name-that-needs-shortening-in-its-column-of-names.bin";
    f.w().BeginDocument();
    f.w().PrintDirectory("/data/Listing", std::vector<listing::FileRecord>{File(name, "2,929 kb")}, Order(1), "");
    const Drawn* drawn = nullptr;
    for (const Drawn& d : f.surface->drawn) {
        if (d.text.find("....bin") != std::string::npos) drawn = &d;
    }
    ASSERT_NE(drawn, nullptr);
    const double left = f.layout().LeftX(f.settings);
    EXPECT_LE(RightEdge(*drawn, *f.surface), left + f.layout().NameWidth + 1e-6);
    // And no more than a millimetre short of it.
    EXPECT_GT(RightEdge(*drawn, *f.surface) + 1 / 25.4 + 2 / mmPerUnit, left + f.layout().NameWidth);
}

// A full-path line whose last name alone is wider than the line ends at the right margin.
TEST(PrintedLinesInside, FullPathLinesEndAtTheRightMargin) {
    Fixture f;
    f.settings.Format = settings::kFullPathList;
    const std::string name = std::string(100, 'n') + ".txt";
    f.w().BeginDocument();
    f.w().PrintDirectory("/data/Listing", std::vector<listing::FileRecord>{File(name)}, Order(1), "");
    const Drawn& line = f.surface->drawn.back();
    EXPECT_LE(RightEdge(line, *f.surface), kLeftX + 170 + 1e-6) << line.text;
    EXPECT_EQ(line.text.substr(line.text.size() - 4), ".txt");
    EXPECT_NE(line.text.find("..."), std::string::npos);
}

}  // namespace
