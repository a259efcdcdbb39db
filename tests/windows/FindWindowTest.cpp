// The Find-window source against a stand-in search window (tests/windows/support): the
// window is found by its class, style and child windows, its result list is read across
// the process boundary, and the rows are written by every file writer (into memory, in
// UTF-8), with names that the markup writers must escape and a character outside ASCII.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "findimport/FindWindowSource.h"
#include "lang/MessageTable.h"
#include "listing/OutputSink.h"
#include "output/WriterFactory.h"
#include "platform/Locale.h"
#include "platform/win32/WinText.h"
#include "run/Dispatcher.h"
#include "run/Driver.h"
#include "settings/RunState.h"
#include "settings/Settings.h"
#include "tests/support/EnglishMessages.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

// Starts a helper program that shows a search window, reads that window through the Find-window
// source and runs one listing for each file writer. StandIn owns the helper process from start to
// end; the test waits for its window before asking the source for anything, and skips if none
// appears. The same source then serves all runs, while settings, context and sink are made afresh
// for each output kind.
const std::string kTitle = "Search Results in Data";

// The stand-in, started with the rows it shows and ended with the test.
class StandIn {
public:
    explicit StandIn(const std::string& rowsFile) {
        // Each part is quoted because the title holds blanks and the paths may. No application
        // name is passed to CreateProcessW, so it takes the program from the first quoted part; it
        // may also write to the buffer, hence a string that is not const.
        std::wstring command = L"\"" + platform::win32::Widen(KARTOLIN_FIND_STAND_IN) + L"\" \"" +
                               platform::win32::Widen(kTitle) + L"\" \"" + platform::win32::Widen(rowsFile) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                  &process_) != 0;
    }
    // Asks the window to close, waits up to five seconds and ends the process by force if it is
    // still running. Without a successful start there are no handles to close.
    ~StandIn() {
        if (!started_) return;
        if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    // A copy would close the same process handles a second time.
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    bool started() const { return started_; }
    // Its window once it shows; empty when the program ended without one (no display).
    HWND Window() {
        const std::wstring title = platform::win32::Widen(kTitle);
        // The wait on the process doubles as the pause between tries: 400 tries of 25 ms make
        // about ten seconds at most, and a helper that has ended stops the loop at once. A window
        // already found is returned without searching.
        for (int i = 0; i < 400 && !window_; ++i) {
            // "#32770" is the system's window class for dialog boxes.
            window_ = FindWindowW(L"#32770", title.c_str());
            if (window_) break;
            if (WaitForSingleObject(process_.hProcess, 25) == WAIT_OBJECT_0) break;
        }
        return window_;
    }

private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
    HWND window_ = nullptr;
};

TEST(FindWindowSource, TheStandInsRowsInEveryFileType) {
    testsupport::TempTree tree;
    tree.File("rows.tsv",
              std::string("A & B.txt\tC:\\Data\t1 KB\tText Document\t01/02/2023 10:00\r\n"
                          "<Plan>.doc\tC:\\Data\\Work\t12 KB\tDocument\t03/04/2023 11:30\r\n"
                          "Caf\xC3\xA9.txt\tC:\\Data\t3 KB\tText Document\t05/06/2023 12:45\r\n"),
              0);
    // Declared after the tree, so the helper is ended before the tree with its rows file is
    // destroyed.
    StandIn standIn(tree.Path("rows.tsv"));
    ASSERT_TRUE(standIn.started());
    if (!standIn.Window()) GTEST_SKIP() << "Wine shows no windows without a display (make test-windows gives it one)";

    const std::unique_ptr<listing::FindWindowSource> source = findimport::MakeFindWindowSource();
    std::vector<listing::FindWindow> windows = source->ListWindows();
    // Must stop the test on failure, since windows[0] is used from here on.
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].title, kTitle);
    ASSERT_EQ(source->RowCount(windows[0].handle), 3);
    // Row and column count from 0: row 1 is "<Plan>.doc" and column 1 its folder.
    EXPECT_EQ(source->ReadCell(windows[0].handle, 1, 1), "C:\\Data\\Work");

    struct Case {
        settings::OutputKind kind;
        std::vector<std::string> pieces;  // how each row's name and folder must appear
    };
    // The plain formats must keep "&" and "<" as they are, the markup ones must write "&amp;" and
    // "&lt;". A tab or semicolon right after a name shows that the field ends there without
    // padding or quotes.
    const std::vector<Case> cases = {
        {settings::kOutputText, {"A & B.txt", "<Plan>.doc", "Caf\xC3\xA9.txt", "C:\\Data\\Work", "12 KB"}},
        {settings::kOutputTabDelimited, {"A & B.txt\t", "<Plan>.doc\t", "Caf\xC3\xA9.txt\t", "03/04/2023 11:30"}},
        {settings::kOutputCsv, {"A & B.txt;", "<Plan>.doc;", "Caf\xC3\xA9.txt;", "C:\\Data\\Work;"}},
        {settings::kOutputHtml, {"A &amp; B.txt", "&lt;Plan&gt;.doc", "Caf\xC3\xA9.txt", kTitle}},
        {settings::kOutputXml, {"A &amp; B.txt", "&lt;Plan&gt;.doc", "Caf\xC3\xA9.txt", "C:\\Data\\Work"}},
    };
    const lang::MessageTable texts = lang::ListingTexts(testsupport::EnglishMessages());
    const platform::LocaleFormats locale = platform::ReadLocaleFormats();
    for (const Case& c : cases) {
        settings::Settings settings;
        settings.Format = settings::kFindWindowList;
        settings::RunState run;
        run.OutputKind = c.kind;
        listing::RunContext ctx{settings, run, texts, locale};
        listing::StringSink sink;
        // The context keeps plain pointers to the sink and the source, so both must live until
        // RunListing returns.
        ctx.sink = &sink;
        ctx.findWindows = source.get();
        run::Dispatcher dispatcher(ctx, output::MakeFileWriter(ctx));
        const run::RunResult result = run::RunListing(ctx, dispatcher);
        ASSERT_EQ(result.outcome, run::RunOutcome::Completed) << static_cast<int>(c.kind);
        for (const std::string& piece : c.pieces) {
            EXPECT_NE(sink.text().find(piece), std::string::npos) << static_cast<int>(c.kind) << ": " << piece << "\n"
                                                                  << sink.text();
        }
    }
}

}  // namespace
