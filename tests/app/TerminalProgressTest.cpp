// The terminal progress line: its width, its percentage, its pacing and its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TerminalProgress.h"
#include "platform/Utf8.h"

using namespace kartolin;

namespace {

using app::TerminalProgress;
using Clock = std::chrono::steady_clock;
// The progress line is tested without a terminal or waiting. TerminalProgress::Line is checked by
// itself for width, cutting and replaced characters. The drawing tests go through Recorder, which
// stores each write and supplies a clock that moves only when a test changes now. ShowPath and
// SetProgress change what is to be shown, and a draw follows only if enough time has passed since
// the last one.
constexpr listing::Share kPercent = listing::kWholeRun / 100;

TEST(TerminalProgressLine, FitsEveryWidthAndShowsThePercentage) {
    const std::string path = "/home/someone/a rather long folder name/with more below it/and the last one";
    for (int columns : {1, 10, 30, 40, 60, 80, 200}) {
        const std::string line = TerminalProgress::Line(42, path, columns);
        // One column always stays free: 80 columns allow at most 79 characters, and a width of 1
        // allows only an empty line.
        EXPECT_LT(platform::utf8::Count(line), static_cast<std::size_t>(std::max(columns, 1))) << columns;
        if (columns >= 30) {
            EXPECT_NE(line.find(" 42%"), std::string::npos) << line;
        }
    }
    const std::string wide = TerminalProgress::Line(42, path, 200);
    EXPECT_NE(wide.find(path), std::string::npos) << wide;  // shown whole when it fits
    const std::string narrow = TerminalProgress::Line(42, path, 60);
    EXPECT_NE(narrow.find("..."), std::string::npos) << narrow;
    EXPECT_NE(narrow.find("/and the last one"), std::string::npos) << narrow;  // the end stays
}

TEST(TerminalProgressLine, LongLastComponentAndNonAsciiStayInside) {
    const std::string path = "/x/" + std::string(300, 'n');
    const std::string line = TerminalProgress::Line(5, path, 50);
    // The long name is cut to fill the line exactly, 49 characters for 50 columns.
    EXPECT_EQ(platform::utf8::Count(line), 49u) << line;
    // Each umlaut is two bytes but one character, and the limit is counted in characters.
    const std::string umlauts = "/d\xC3\xBCsseldorf/\xC3\xA4\xC3\xB6\xC3\xBC-" + std::string(100, 'x');
    const std::string cut = TerminalProgress::Line(5, umlauts, 50);
    EXPECT_LE(platform::utf8::Count(cut), 49u) << cut;
}

TEST(TerminalProgressLine, ControlCharactersCannotReachTheTerminal) {
    const std::string line = TerminalProgress::Line(0,
                                                    "/tmp/evil\x1b[2J\nname\x7f\xC2\x9b"
                                                    "x\xff",
                                                    120);
    // Unsigned, since a byte such as 0xC3 could be negative as a plain char and would then count
    // as below 0x20.
    for (unsigned char c : line) {
        EXPECT_FALSE(c < 0x20 || c == 0x7F || c == 0xFF) << static_cast<int>(c);
    }
    EXPECT_EQ(line.find("\xC2\x9b"), std::string::npos);
    // The two bytes C2 9B are one control character and give one question mark, so name is
    // followed by two: one for 7F and one for this pair.
    EXPECT_NE(line.find("/tmp/evil?[2J?name??x?"), std::string::npos) << line;
}

// Both callbacks point at the recorder, so it must outlive the progress object, whose destructor
// may still write.
struct Recorder {
    std::vector<std::string> writes;
    Clock::time_point now{};
    TerminalProgress Make(int columns = 80) {
        return TerminalProgress(
            columns, [this](std::string_view s) { writes.emplace_back(s); }, [this] { return now; });
    }
};

TEST(TerminalProgress, RedrawsAtMostTenTimesASecondAndClearsAtTheEnd) {
    Recorder r;
    {
        TerminalProgress progress = r.Make();
        progress.ShowPath("/a");  // the first change draws at once
        ASSERT_EQ(r.writes.size(), 1u);
        EXPECT_EQ(r.writes[0].substr(0, 4), "\r\x1b[K");
        EXPECT_NE(r.writes[0].find("  0% /a"), std::string::npos) << r.writes[0];
        for (int i = 0; i < 50; ++i) progress.SetProgress(kPercent);  // same instant: no redraw
        EXPECT_EQ(r.writes.size(), 1u);
        // The wait runs from the last draw: 99 ms are too few, one more makes 100 and draws. The
        // call for /b in between does not start the wait again.
        r.now += std::chrono::milliseconds(99);
        progress.ShowPath("/b");
        EXPECT_EQ(r.writes.size(), 1u);
        r.now += std::chrono::milliseconds(1);
        progress.ShowPath("/c");
        ASSERT_EQ(r.writes.size(), 2u);
        // The fifty shares were added up although none of them was drawn.
        EXPECT_NE(r.writes[1].find(" 50% /c"), std::string::npos) << r.writes[1];
        // Shares add up; the bar stops at 100.
        for (int i = 0; i < 80; ++i) progress.SetProgress(kPercent);
        // By now 50 + 80 = 130 hundredths are in, and the call below makes it 142, still shown as
        // 100%.
        r.now += std::chrono::seconds(1);
        progress.SetProgress(12 * kPercent);
        EXPECT_NE(r.writes.back().find("[####################] 100%"), std::string::npos) << r.writes.back();
    }
    EXPECT_EQ(r.writes.back(), "\r\x1b[K");  // the destructor cleared the line
}

TEST(TerminalProgress, NothingWrittenWhenNothingWasDrawn) {
    Recorder r;
    {
        TerminalProgress progress = r.Make();
        // After Finish a new path draws nothing, and with no line on the screen neither Finish nor
        // the destructor has anything to clear.
        progress.Finish();
        progress.ShowPath("/late");
    }
    EXPECT_TRUE(r.writes.empty());
}

TEST(TerminalProgress, ClearMakesRoomForAMessageAndTheNextChangeRedraws) {
    Recorder r;
    TerminalProgress progress = r.Make();
    progress.ShowPath("/a");
    progress.Clear();
    ASSERT_EQ(r.writes.size(), 2u);
    EXPECT_EQ(r.writes[1], "\r\x1b[K");
    progress.ShowPath("/b");  // at the same instant: drawn again since the line is gone
    ASSERT_EQ(r.writes.size(), 3u);
    EXPECT_NE(r.writes[2].find("/b"), std::string::npos);
    progress.Finish();
    progress.Finish();
    // The four writes are /a, the clearing, /b and the clearing by the first Finish; the second
    // adds none.
    EXPECT_EQ(r.writes.size(), 4u);
}

}  // namespace
