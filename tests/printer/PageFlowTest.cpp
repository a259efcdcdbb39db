// Page flow: header and footer on every page with their font and the page number, the two
// room checks, the closing lines and the two ends of a document.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "output/Totals.h"
#include "tests/printer/PrinterFixture.h"

using namespace kartolin;

namespace {

using namespace printertest;

void ExpectHeaderAndFooterOnEveryPage(const Fixture& f, const std::string& header) {
    ASSERT_EQ(f.run.PageNumber, f.surface->page);
    for (int p = 1; p <= f.surface->page; ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        const Drawn* h = f.surface->Find(header, p);
        const Drawn* foot = f.surface->Find("- " + std::to_string(p) + " -", p);
        ASSERT_NE(h, nullptr);
        ASSERT_NE(foot, nullptr);
        EXPECT_NEAR(h->y, kHeaderY, 1e-6);
        EXPECT_NEAR(foot->y, kFooterY, 1e-6);
    }
}

// The fixture's volume: 2048 bytes free of 8192.
std::string FreeLine(const Fixture& f) { return output::FreeSpaceText(f.ctx, platform::DiskSpace{2048, 8192}); }

TEST(PageFlow, OnePageListingHasOneHeaderOneFooterAndPageNumberOne) {
    Fixture f;
    const auto files = Files(3);
    f.w().BeginDocument();
    f.w().PrintDirectory("/data/Listing", files, Order(files.size()), "3 files, 3 b");
    f.w().EndDocument();
    ASSERT_TRUE(f.w().status().ok());
    EXPECT_TRUE(f.surface->ended);
    EXPECT_EQ(f.surface->page, 1);
    EXPECT_EQ(f.run.PageNumber, 1);
    ExpectHeaderAndFooterOnEveryPage(f, "Listing of /data/Listing");

    // Both centred on the printable area (200 mm wide), in the 8-point font (1.6 mm a character).
    const Drawn* header = f.surface->Find("Listing of /data/Listing");
    EXPECT_NEAR(header->x, 100 - 24 * 1.6 / 2, 1e-6);
    EXPECT_NEAR(f.surface->Find("- 1 -")->x, 100 - 5 * 1.6 / 2, 1e-6);
    // The body starts two body lines below the header line.
    EXPECT_NEAR(f.surface->Find("Directory /data/Listing")->y, kBodyY + kLine, 1e-6);
}

TEST(PageFlow, HeaderAndFooterFont) {
    struct Case {
        const char* what;
        int16_t bodySize;
        bool font80;
        std::string expectedFont;
        double expectedSize;
    };
    const Case cases[] = {
        {"80 % of 10 points", 10, true, "Body Mono", 8},
        {"80 % of 11 points is fractional", 11, true, "Body Mono", 8.8},
        {"own face and size, larger than the body", 10, false, "Head Serif", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.settings.FontName = "Body Mono";
        f.settings.FontSize = c.bodySize;
        f.settings.Font80HF = c.font80;
        f.settings.FontNameHF = "Head Serif";
        f.settings.FontSizeHF = 14;
        const auto files = Files(1);
        f.w().BeginDocument();
        f.w().PrintDirectory("/data/Listing", files, Order(1), "1 file, 1 b");
        for (const char* text : {"Listing of /data/Listing", "- 1 -"}) {
            const Drawn* d = f.surface->Find(text);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->font, c.expectedFont);
            EXPECT_DOUBLE_EQ(d->size, c.expectedSize);
            EXPECT_FALSE(d->bold);
        }
        // The footer stands one body line above the bottom margin whatever its own font.
        const double bodyLine = 0.5 * c.bodySize;
        EXPECT_NEAR(f.surface->Find("- 1 -")->y, 272 - bodyLine, 1e-6);
        // The body goes on in the body font.
        const Drawn* line = f.surface->Find("f000.txt");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->font, "Body Mono");
        EXPECT_DOUBLE_EQ(line->size, c.bodySize);
    }
}

// A file line is printed first; the page breaks when the next one would start lower than
// four line heights above the bottom margin (BottomY 272, limit 252).
TEST(PageFlow, FileLinesBreakFourLineHeightsAboveTheBottomMargin) {
    Fixture f;
    const auto files = Files(60);
    f.ctx.totals = {60, 1, 60};
    f.w().BeginDocument();
    f.w().PrintDirectory("/data/Listing", files, Order(files.size()), "60 files, 60 b");
    f.w().EndDocument();
    ASSERT_EQ(f.surface->page, 2);

    const Drawn* last1 = f.surface->Find("f040.txt");
    const Drawn* first2 = f.surface->Find("f041.txt");
    ASSERT_NE(last1, nullptr);
    ASSERT_NE(first2, nullptr);
    EXPECT_EQ(last1->page, 1);
    EXPECT_NEAR(last1->y, 249, 1e-6);  // 249 + 5 > 252: the next line goes over
    EXPECT_EQ(first2->page, 2);
    EXPECT_NEAR(first2->y, kBodyY, 1e-6);  // no directory heading repeated in a file view
    // The lowest body line leaves room for the footer.
    for (const Drawn& d : f.surface->drawn) {
        if (d.text != "- 1 -" && d.text != "- 2 -") {
            EXPECT_LE(d.y + kLine, kFooterY) << d.text;
        }
    }
    ExpectHeaderAndFooterOnEveryPage(f, "Listing of /data/Listing");

    // The closing lines follow the summary on the last page.
    const Drawn* summary = f.surface->Find("60 files, 60 b");
    const Drawn* totals = f.surface->Find(output::TotalsLine(f.ctx));
    ASSERT_NE(summary, nullptr);
    ASSERT_NE(totals, nullptr);
    EXPECT_EQ(totals->page, 2);
    EXPECT_NEAR(totals->y, summary->y + 2 * kLine, 1e-6);
    EXPECT_NEAR(totals->x, kLeftX, 1e-6);
}

// A directory heading is never started lower than ten line heights above the bottom
// margin, even where a file line would still fit. With a 23 mm bottom margin the limit
// is 269 - 50 = 219: a first directory of k files leaves the position at 64 + 5k.
TEST(PageFlow, DirectoryHeadingMovesToTheNextPageTenLineHeightsAboveTheBottom) {
    struct Case {
        int k;
        double y;  // where the first directory leaves the position
        bool moved;
    };
    for (const Case c : {Case{30, 214, false}, Case{31, 219, false}, Case{32, 224, true}}) {
        SCOPED_TRACE("first directory of " + std::to_string(c.k) + " files");
        Fixture f;
        f.settings.MarginBottom = 23;
        const auto first = Files(c.k);
        const std::vector<listing::FileRecord> second{File("next.txt")};
        f.w().BeginDocument();
        f.w().PrintDirectory("/data/Listing", first, Order(first.size()), "first summary");
        EXPECT_NEAR(f.surface->CurrentY(), c.y, 1e-6);
        EXPECT_EQ(f.surface->page, 1);  // the file lines themselves never broke the page
        f.w().PrintDirectory("/data/Listing/sub", second, Order(1), "second summary");
        const Drawn* heading = f.surface->Find("Directory /data/Listing/sub");
        ASSERT_NE(heading, nullptr);
        EXPECT_TRUE(heading->bold);
        EXPECT_EQ(heading->page, c.moved ? 2 : 1);
        EXPECT_NEAR(heading->y, c.moved ? kBodyY + kLine : c.y + kLine, 1e-6);
    }
}

TEST(PageFlow, DirectoryViewRepeatsItsColumnHeadingsOnEveryPage) {
    Fixture f;
    f.settings.Format = settings::kDirectoryView;
    std::vector<listing::DirRecord> dirs;
    for (int i = 0; i < 100; ++i) {
        dirs.push_back({i == 0 ? "/data/Listing" : "dir" + std::to_string(i), "", i == 0 ? 0 : 1, 1234, 2048, 5, 4096});
    }
    f.w().BeginDocument();
    for (const listing::DirRecord& dir : dirs) f.w().PrintDirectoryLine(dir);
    f.w().EndDocument();
    ASSERT_GE(f.surface->page, 3);
    for (int p = 1; p <= f.surface->page; ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        const std::vector<Drawn> page = f.surface->OnPage(p);
        const auto at = [&](const std::string& text) {
            for (const Drawn& d : page) {
                if (d.text == text && std::abs(d.y - kBodyY) < 1e-6) return d.x;
            }
            return -1.0;  // not at the top of the page
        };
        EXPECT_NEAR(at("Directory"), kLeftX, 1e-4);
        EXPECT_NEAR(at("Files"), kLeftX + 94, 1e-4);
        EXPECT_NEAR(at("Size"), kLeftX + 112, 1e-4);
        EXPECT_NEAR(at("T.Files"), kLeftX + 132, 1e-4);
        EXPECT_NEAR(at("T.Size"), kLeftX + 150, 1e-4);
    }
    ExpectHeaderAndFooterOnEveryPage(f, "Listing of /data/Listing");
    // The first line stands one empty line below the headings; values end at their right edges.
    const Drawn* start = f.surface->Find("/data/Listing");
    ASSERT_NE(start, nullptr);
    EXPECT_NEAR(start->y, kBodyY + 2 * kLine, 1e-6);
    const Drawn* files = f.surface->Find("1,234");
    ASSERT_NE(files, nullptr);
    EXPECT_NEAR(files->x + 5 * 2, kLeftX + 112, 1e-6);
}

TEST(PageFlow, ClosingLinesByListingStyle) {
    struct Case {
        int32_t format;
        std::optional<double> totalsY;
        std::optional<double> freeY;
    };
    // After page 1's header block: body at 24; the directory view's headings take two lines.
    const Case cases[] = {
        {settings::kNoSubdirectories, std::nullopt, 24},
        {settings::kIncludeSubdirectories, 24, 29},
        {settings::kTreeStyle, 29, 34},
        {settings::kDirectoryView, 39, 44},
        {settings::kFullPathList, std::nullopt, std::nullopt},
        {settings::kFindWindowList, std::nullopt, std::nullopt},
        {settings::kListFile, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format));
        Fixture f;
        f.settings.Format = static_cast<settings::ListingFormat>(c.format);
        f.ctx.totals = {1, 1, 10};
        f.w().BeginDocument();
        f.w().EndDocument();
        EXPECT_TRUE(f.surface->ended);
        const Drawn* totals = f.surface->Find(output::TotalsLine(f.ctx));
        const Drawn* free = f.surface->Find(FreeLine(f));
        ASSERT_EQ(totals != nullptr, c.totalsY.has_value());
        ASSERT_EQ(free != nullptr, c.freeY.has_value());
        if (totals) {
            EXPECT_NEAR(totals->y, *c.totalsY, 1e-6);
        }
        if (free) {
            EXPECT_NEAR(free->y, *c.freeY, 1e-6);
            EXPECT_NEAR(free->x, kLeftX, 1e-6);
        }
    }
}

TEST(PageFlow, ACancelledRunKillsTheDocumentWithoutClosingLines) {
    Fixture f;
    const auto files = Files(60);
    f.w().BeginDocument();
    f.w().PrintDirectory("/data/Listing", files, Order(files.size()), "60 files, 60 b");
    ASSERT_EQ(f.surface->page, 2);
    const std::size_t drawnBefore = f.surface->drawn.size();
    f.w().AbortDocument();
    EXPECT_TRUE(f.surface->killed);
    EXPECT_FALSE(f.surface->ended);
    EXPECT_EQ(f.surface->drawn.size(), drawnBefore);
    EXPECT_EQ(f.surface->Find(FreeLine(f)), nullptr);
    EXPECT_TRUE(f.w().status().ok());  // cancelling is not a failure
    // Nothing more reaches the discarded job.
    f.w().PrintDirectory("/data/Listing/late", files, Order(1), "1 file, 1 b");
    f.w().EndDocument();
    EXPECT_EQ(f.surface->drawn.size(), drawnBefore);
    EXPECT_FALSE(f.surface->ended);
}

TEST(PageFlow, AWriterDroppedMidDocumentDiscardsTheJob) {
    struct Case {
        const char* what;
        bool endFirst;
        bool killed;
    };
    for (const Case c : {Case{"dropped mid-document", false, true}, Case{"dropped after its end", true, false}}) {
        SCOPED_TRACE(c.what);
        Fixture f;
        bool killed = false;
        f.surface->killedFlag = &killed;
        f.w().BeginDocument();
        if (c.endFirst) f.w().EndDocument();
        f.writer.reset();  // neither EndDocument nor AbortDocument in the first case
        EXPECT_EQ(killed, c.killed);
    }
}

// Margins must leave ten characters (2 mm each) across and four lines (5 mm each) between
// them; otherwise the document is refused before anything is drawn. The sheet is 210 x
// 297 mm with 5 mm strips.
TEST(PageFlow, MarginsThatLeaveNoRoomAreRefusedBeforeAnythingIsDrawn) {
    struct Case {
        float left, right, top, bottom;
        bool refused;
    };
    const Case cases[] = {
        {95, 95, 15, 20, false},                              // 20 mm across: ten characters
        {95.5f, 95, 15, 20, true},                            // 19.5 mm
        {20, 20, 15, 262, false},                             // 20 mm down: four lines
        {20, 20, 15, 262.5f, true}, {20, 20, 280, 20, true},  // the top margin passes the bottom one
        {120, 120, 15, 20, true},                             // margins wider than the sheet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " " + std::to_string(c.right) + " " + std::to_string(c.top) + " " +
                     std::to_string(c.bottom));
        Fixture f;
        f.settings.MarginLeft = c.left;
        f.settings.MarginRight = c.right;
        f.settings.MarginTop = c.top;
        f.settings.MarginBottom = c.bottom;
        const auto files = Files(3);
        f.w().BeginDocument();
        f.w().PrintDirectory("/data/Listing", files, Order(files.size()), "3 files, 3 b");
        f.w().EndDocument();
        EXPECT_EQ(f.surface->started, !c.refused);
        EXPECT_EQ(f.surface->ended, !c.refused);
        EXPECT_EQ(f.w().status().ok(), !c.refused);
        if (c.refused) {
            EXPECT_TRUE(f.surface->drawn.empty());
            EXPECT_EQ(f.w().status().error().message, "The margins leave no room to print.");
        }
    }
}

// The closing lines end above the footer's line (267) or go to a new page; a page break
// found after the last line is made only when something follows. One directory of n files
// in style 1: the files from 49, the summary's three lines, then totals and free space.
TEST(PageFlow, ClosingLinesStayAboveTheFooter) {
    struct Case {
        int files;
        int closingPage;  // the page of the totals line
        int pages;
    };
    const Case cases[] = {
        {38, 1, 1},  // the free-space line ends at 264
        {39, 2, 2},  // it would end at 269, on the footer's line
        {40, 2, 2},  // it would end at 274, below it
        {41, 2, 2},  // the last file fills page 1: summary and closing lines on page 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.files) + " files");
        Fixture f;
        f.settings.Format = settings::kIncludeSubdirectories;
        const auto files = Files(c.files);
        f.ctx.totals = {c.files, 1, c.files};
        f.w().BeginDocument();
        f.w().PrintDirectory("/data/Listing", files, Order(files.size()), "summary");
        f.w().EndDocument();
        EXPECT_EQ(f.surface->page, c.pages);
        const Drawn* totals = f.surface->Find(output::TotalsLine(f.ctx));
        const Drawn* free = f.surface->Find(FreeLine(f));
        ASSERT_NE(totals, nullptr);
        ASSERT_NE(free, nullptr);
        EXPECT_EQ(totals->page, c.closingPage);
        EXPECT_EQ(free->page, c.closingPage);
        EXPECT_LE(free->y + kLine, kFooterY + 1e-6);
        for (int p = 1; p <= f.surface->page; ++p) {
            EXPECT_GT(f.surface->OnPage(p).size(), 2u) << "page " << p << " holds only header and footer";
        }
        ExpectHeaderAndFooterOnEveryPage(f, "Listing of /data/Listing");
    }
}

// A list-file listing whose rows end exactly where the page is full ends there: 42 rows
// (from 44, the last at 249) fill page 1, a 43rd goes to page 2.
TEST(PageFlow, NoPageHoldsOnlyHeaderAndFooter) {
    for (const int rows : {41, 42, 43}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        Fixture f;
        f.settings.Format = settings::kListFile;
        std::vector<listing::FindRecord> list;
        for (int i = 0; i < rows; ++i) {
            list.push_back({"row" + std::to_string(100 + i) + ".txt", "/data", "1 b", "02/01/2023"});
        }
        f.w().BeginDocument();
        f.w().PrintFindList("List of /tmp/list.txt", list);
        f.w().EndDocument();
        EXPECT_EQ(f.surface->page, rows == 43 ? 2 : 1);
        EXPECT_EQ(f.run.PageNumber, f.surface->page);
        if (rows == 43) {
            EXPECT_EQ(f.surface->Find("row142.txt")->page, 2);
        }
        for (int p = 1; p <= f.surface->page; ++p) {
            EXPECT_GT(f.surface->OnPage(p).size(), 2u) << "page " << p;
        }
    }
}

TEST(PageFlow, PageNumberCountsFromWhereTheDriverSetIt) {
    Fixture f;
    f.settings.Header = "page %n of the listing";
    f.run.PageNumber = 0;
    const auto files = Files(60);
    f.w().BeginDocument();
    f.w().PrintDirectory("/data/Listing", files, Order(files.size()), "60 files");
    f.w().EndDocument();
    EXPECT_NE(f.surface->Find("page 1 of the listing", 1), nullptr);
    EXPECT_NE(f.surface->Find("page 2 of the listing", 2), nullptr);
}

// A header too wide for the sheet (200 mm, 125 characters of 1.6 mm at 8 points) keeps its text and
// gives way in the root's path, shortened in its middle; it stays centred.
TEST(PageFlow, ALongHeaderShrinksToTheSheet) {
    Fixture f;
    std::string deep = "/data";
    for (int i = 0; i < 40; ++i) deep += "/folder" + std::to_string(i);
    f.settings.Path = deep;
    f.settings.Header = "Listing of %p | end";
    f.settings.Footer = "%p";
    f.w().BeginDocument();
    f.w().EndDocument();
    for (const bool header : {true, false}) {
        SCOPED_TRACE(header ? "header" : "footer");
        const Drawn* line = nullptr;
        for (const Drawn& d : f.surface->drawn) {
            if (std::abs(d.y - (header ? kHeaderY : kFooterY)) < 1e-6) line = &d;
        }
        ASSERT_NE(line, nullptr);
        const double width = static_cast<double>(platform::utf8::Count(line->text)) * line->size / 5;
        EXPECT_LE(width, 200 + 1e-6);
        EXPECT_GE(line->x, -1e-6);
        EXPECT_NEAR(line->x + width / 2, 100, 1e-6);
        EXPECT_NE(line->text.find("..."), std::string::npos);
        const std::string end = header ? "/folder39 | end" : "/folder39";
        EXPECT_EQ(line->text.substr(line->text.size() - end.size()), end);
        if (header) {
            EXPECT_EQ(line->text.substr(0, 17), "Listing of /data/");
        }
    }
}

}  // namespace
