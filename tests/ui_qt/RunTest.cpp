// Runs started with OK: to a file with the progress dialog, cancelled or not, to the
// screen with the viewer, failing, and style 5 without search windows.
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>
#include <sys/stat.h>

#include "output/WriterFactory.h"
#include "findimport/FindWindowSource.h"
#include "run/Dispatcher.h"
#include "listing/OutputSink.h"
#include "run/Driver.h"
#include "tests/ui_qt/MainWindowFixture.h"
#include "ui/FindWindowDialog.h"
#include "ui/ProgressDialog.h"
#include "lang/Msg.h"

using namespace kartolin;
using kartolin::lang::Msg;

namespace uitest {
namespace {

namespace fs = std::filesystem;

// The real writer of the run, recording the events it gets; with a gate, the first
// PrintDirectory (or PrintFindList) waits until the test opens it.
class RecordingWriter final : public listing::Writer {
public:
    // Shared between the test on the GUI thread and the writer on the worker's thread. The events
    // are guarded by the mutex and the signals between the two threads are atomic. The plain
    // fields gated, holdAt and holdUntil have no such protection, so a test sets them only while
    // no run is going on.
    struct Log {
        std::mutex mutex;
        std::vector<std::string> events;
        bool gated = false;
        // Set by the writer when it has reached the gate. A test that sees it knows that the run
        // is inside its first directory and stays there.
        std::atomic<bool> waiting{false};
        // Set by the test to let the writer go on. Nothing resets it, so a gate once opened stays
        // open for this log.
        std::atomic<bool> open{false};
        // With holdAt n, the n-th PrintDirectory waits (10 s at most) until the bar shows
        // holdUntil or more: the window's progress posts are coalesced, so a fast walk
        // might otherwise show only its end.
        int holdAt = -1;
        int holdUntil = 1;
        // Written by the tests that watch the bar, from its valueChanged signal. Without such a
        // connection it stays 0 and a hold lasts its full time.
        std::atomic<int> barShown{0};

        void Add(const std::string& event) {
            std::lock_guard lock(mutex);
            events.push_back(event);
        }
        // Takes the lock because a test may poll for an event while the worker is still adding
        // others.
        bool Has(const std::string& event) {
            std::lock_guard lock(mutex);
            return std::find(events.begin(), events.end(), event) != events.end();
        }
    };

    // Owns the real writer but only shares the log, so the events can still be read after the run
    // and its writer are gone.
    RecordingWriter(std::unique_ptr<listing::Writer> real, std::shared_ptr<Log> log)
        : real_(std::move(real)), log_(std::move(log)) {}

    listing::Flow BeginDocument() override {
        log_->Add("BeginDocument");
        return real_->BeginDocument();
    }
    listing::Flow PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                                 std::span<const int32_t> order, std::string_view summary) override {
        // The gate comes before the count and the hold, so a test has connected its bar watcher by
        // the time the first directory is let through.
        Wait();
        // The count starts at 1 with the first call, so the default holdAt of -1 never matches and
        // nothing is held.
        if (++directories_ == log_->holdAt) {
            // 2000 rounds of 5 ms make the 10 s. After that the walk goes on regardless, so a bar
            // that does not move leads to a failed check, not to a run that hangs.
            for (int i = 0; i < 2000 && log_->barShown.load() < log_->holdUntil; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        // Recorded before the call is passed on, so an event says that the writer was asked, not
        // that the real one succeeded. The same goes for the other recorded calls.
        log_->Add("PrintDirectory");
        return real_->PrintDirectory(path, files, order, summary);
    }
    // The header, file and directory lines are passed through without an event or a wait, so a
    // gated run needs a style that calls PrintDirectory.
    listing::Flow PrintDirectoryHeader(std::string_view path) override { return real_->PrintDirectoryHeader(path); }
    listing::Flow PrintFileLine(std::string_view path, const listing::FileRecord& record) override {
        return real_->PrintFileLine(path, record);
    }
    listing::Flow PrintDirectoryLine(const listing::DirRecord& dir) override { return real_->PrintDirectoryLine(dir); }
    listing::Flow EndDocument() override {
        log_->Add("EndDocument");
        return real_->EndDocument();
    }
    void AbortDocument() override {
        log_->Add("AbortDocument");
        real_->AbortDocument();
    }
    listing::Flow PrintFindList(std::string_view title, std::span<const listing::FindRecord> rows) override {
        log_->Add("PrintFindList");
        return real_->PrintFindList(title, rows);
    }
    kartolin::Status status() const override { return real_->status(); }

private:
    void Wait() {
        // The order of the two conditions matters: without a gate waited_ stays untouched, and
        // with one the exchange lets only the first call of this writer through to the wait.
        if (!log_->gated || std::exchange(waited_, true)) return;
        // Announced before the loop, since the test opens the gate only after seeing it. The loop
        // has no time limit: a gated run ends only if something sets open.
        log_->waiting = true;
        while (!log_->open) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    std::unique_ptr<listing::Writer> real_;
    std::shared_ptr<Log> log_;
    // Plain members are enough here, as only PrintDirectory uses them, directly or through Wait.
    bool waited_ = false;
    int directories_ = 0;
};

// Runs listings through the real main window, with dialogs answered by the fixture. The usual
// order is to make a tree, store the settings, open the window, queue the answers and then call
// RunToEnd. The settings have to be stored before the window is opened.
class RunTest : public MainWindowTest {
protected:
    // A tree of `folders` folders with three files each.
    void MakeTree(int folders) {
        for (int d = 0; d < folders; ++d) {
            for (int f = 0; f < 3; ++f) {
                tree.File("tree/folder" + std::to_string(d) + "/file" + std::to_string(f) + ".txt",
                          static_cast<uint64_t>(100 * d + f), kTime);
            }
        }
    }

    ui::MainWindow& OpenRecording(bool gated) {
        // A new log for each window, so the events and the open gate of an earlier one do not leak
        // into the next.
        log = std::make_shared<RecordingWriter::Log>();
        log->gated = gated;
        // Set before Open, so that the window gets it. The lambda keeps its own reference to the
        // log and wraps the real writer, so the output file is really written and can be compared.
        services.makeWriter = [log = log](listing::RunContext& ctx) -> std::unique_ptr<listing::Writer> {
            return std::make_unique<RecordingWriter>(ui::MakeWriter(ctx), log);
        };
        return Open();
    }

    // Null until a run has been started. After the end it still gives the dialog of the last run,
    // which lets tests check that it is hidden.
    ui::ProgressDialog* Progress() const {
        const ui::ListingRun* run = window->lastRun();
        return run ? run->progressDialog() : nullptr;
    }

    // Clicks OK and waits for the end of the run; its outcome.
    int RunToEnd(const std::function<void()>& whileRunning = {}) {
        // The spy has to exist before the click, or a run that ends during the click would go
        // unnoticed and the wait below would last its full minute.
        QSignalSpy finished(window.get(), &ui::MainWindow::runFinished);
        Click("cmdOK");
        // Called once the click has returned, with the run normally still going on. Gated tests
        // use it to wait for the worker, act on the dialogs and open the gate.
        if (whileRunning) whileRunning();
        // The run may have ended already (inside an answer to a question).
        if (finished.count() == 0) finished.wait(60000);
        EXPECT_EQ(finished.count(), 1);
        // Keeps the next line from reading the first signal out of an empty list when the run did
        // not end in time.
        if (finished.count() != 1) return -1;
        return finished.at(0).at(0).toInt();
    }

    std::shared_ptr<RecordingWriter::Log> log;
};

TEST_F(RunTest, ARunToAFileShowsTheProgressDialogMovesTheBarAndEnablesTheWindowAgain) {
    MakeTree(25);  // 4 % each
    Store({{"Path", tree.Path("tree")}, {"OutputTo", "1"}, {"ExitWhenDone", "False"}});
    OpenRecording(true);
    // holdUntil keeps its default of 1, so the 14th directory waits just until the bar has shown
    // some progress. That gives the bar a value before its final 100, which the size check below
    // relies on.
    log->holdAt = 14;  // half-way
    const std::string output = tree.Path("listing.txt");
    // The name is given without an extension and the file is read back as listing.txt: with the
    // choice 0 the window adds .txt itself.
    dialogs.saves.push_back(ui::SavedFile{ui::ToQt(tree.Path("listing")), 0});

    std::vector<int> bar;
    const int outcome = RunToEnd([&] {
        ui::ProgressDialog* progress = Progress();
        // A failed ASSERT leaves only this lambda, not the test. RunToEnd still waits for the run
        // afterwards.
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(progress->isVisible());
        EXPECT_EQ(Str(progress->windowTitle()), "Kartolin - Printing");
        EXPECT_FALSE(window->isEnabled());
        auto* barWidget = progress->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
        // Connected while the worker is held at the gate, so the changes of the bar during the
        // walk are all seen. Passing the value on to barShown is what releases the hold in the
        // writer.
        QObject::connect(barWidget, &QProgressBar::valueChanged, [&](int value) {
            bar.push_back(value);
            log->barShown = value;
        });
        // QTRY_VERIFY keeps the event loop running while it polls, so the dialog stays alive while
        // the worker approaches the gate.
        QTRY_VERIFY(log->waiting.load());
        log->open = true;
    });

    EXPECT_EQ(outcome, static_cast<int>(run::RunOutcome::Completed));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(Progress()->isVisible());
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_GE(bar.size(), 2u);
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    EXPECT_EQ(bar.back(), 100);
    EXPECT_TRUE(log->Has("EndDocument"));
    EXPECT_FALSE(log->Has("AbortDocument"));

    const std::string text = testsupport::ReadFile(output);
    for (int d = 0; d < 25; ++d) EXPECT_NE(text.find("folder" + std::to_string(d)), std::string::npos) << d;
    EXPECT_NE(text.find(window->messages()[Msg::FreeOf]), std::string::npos);  // the free-space line closes it
    EXPECT_EQ(window->runState().OutputKind, settings::kOutputText);
}

// 40 folders of 50 folders: the bar used to stand at 0 for the whole run.
TEST_F(RunTest, OnAWideTreeTheBarRisesThroughTheRunTo100) {
    // 40 * 50 = 2000 inner folders, 40 outer ones and the root make 2041, so each adds only about
    // a twentieth of a percent and the bar moves only if such small shares add up.
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 50; ++j) tree.Dir("wide/f" + std::to_string(i) + "/g" + std::to_string(j), kTime);
    }
    Store({{"Path", tree.Path("wide")}, {"OutputTo", "1"}, {"ExitWhenDone", "False"}});
    OpenRecording(true);
    // About half-way, the bar is above what the start animation shows by itself (10).
    log->holdAt = 1000;
    // The start animation peaks at 10.5, so a bar at 20 can come only from progress reported by
    // the walk.
    log->holdUntil = 20;
    dialogs.saves.push_back(ui::SavedFile{ui::ToQt(tree.Path("wide.txt")), 0});
    std::vector<int> bar;
    const int outcome = RunToEnd([&] {
        auto* barWidget = Progress()->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
        QObject::connect(barWidget, &QProgressBar::valueChanged, [&](int value) {
            bar.push_back(value);
            log->barShown = value;
        });
        QTRY_VERIFY(log->waiting.load());
        log->open = true;
    });
    EXPECT_EQ(outcome, static_cast<int>(run::RunOutcome::Completed));
    ASSERT_FALSE(bar.empty());
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    EXPECT_EQ(bar.back(), 100);
    // The final 100 would be reached even by a bar that stood still during the walk, so a value in
    // between is required.
    EXPECT_TRUE(std::any_of(bar.begin(), bar.end(), [](int value) { return value >= 20 && value < 100; }))
        << "the bar moved with the walk during the run";
}

TEST_F(RunTest, CancelAnsweredNoGoesOnAndYesAbandonsTheListing) {
    MakeTree(5);
    for (const bool yes : {false, true}) {
        // Each pass starts with stored settings, a window and a log of its own, so the answer is
        // the only real difference between the two.
        Store({{"Path", tree.Path("tree")}, {"OutputTo", "1"}, {"ExitWhenDone", "False"}});
        OpenRecording(true);
        const std::string output = tree.Path(yes ? "yes.txt" : "no.txt");
        dialogs.saves.push_back(ui::SavedFile{ui::ToQt(output), 0});
        dialogs.answers = {yes ? QMessageBox::Yes : QMessageBox::No};

        const int outcome = RunToEnd([&] {
            QTRY_VERIFY(log->waiting.load());
            // The question is asked and answered within this click. The gate is opened only
            // afterwards, so a Yes has set the cancel flag before the worker goes on; the other
            // way round, five small folders might be finished first.
            QTest::mouseClick(Progress()->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            log->open = true;
        });

        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0].text, ui::ToQt(window->messages()[Msg::CancelListingQuestion]));
        EXPECT_EQ(dialogs.questions[0].icon, QMessageBox::Question);
        EXPECT_EQ(dialogs.questions[0].buttons, QMessageBox::Yes | QMessageBox::No);
        const std::string text = testsupport::ReadFile(output);
        if (yes) {
            EXPECT_EQ(outcome, static_cast<int>(run::RunOutcome::Cancelled));
            EXPECT_TRUE(log->Has("AbortDocument"));
            EXPECT_FALSE(log->Has("EndDocument"));
            // The free-space line closes a complete listing, so its absence shows that the listing
            // was abandoned and not merely reported as cancelled.
            EXPECT_EQ(text.find(window->messages()[Msg::FreeOf]), std::string::npos);
        } else {
            EXPECT_EQ(outcome, static_cast<int>(run::RunOutcome::Completed));
            EXPECT_TRUE(log->Has("EndDocument"));
            EXPECT_FALSE(log->Has("AbortDocument"));
            EXPECT_NE(text.find(window->messages()[Msg::FreeOf]), std::string::npos);
        }
        EXPECT_TRUE(window->isEnabled());
        EXPECT_TRUE(window->isVisible());
        // The questions are collected across windows; without clearing them the second pass would
        // count two instead of one.
        dialogs.questions.clear();
    }
}

TEST_F(RunTest, TheRunEndsOnlyAfterAnOpenCancelQuestionIsAnswered) {
    MakeTree(2);
    Store({{"Path", tree.Path("tree")}, {"OutputTo", "1"}, {"ExitWhenDone", "False"}});
    OpenRecording(true);
    dialogs.saves.push_back(ui::SavedFile{ui::ToQt(tree.Path("late.txt")), 0});
    // The user takes long to answer: meanwhile the worker finishes.
    dialogs.answers = {QMessageBox::No};
    bool heldWhileAsking = false;
    // Runs while the cancel question is open. It opens the gate itself, so the worker can finish
    // while the user is still thinking.
    dialogs.onAsk = [&] {
        log->open = true;
        // The event is recorded before the real EndDocument is called, so seeing it does not yet
        // mean that the worker is done. The extra wait below covers the rest.
        QTRY_VERIFY(log->Has("EndDocument"));
        QTest::qWait(100);  // the worker's end reaches the GUI thread
        // The worker has ended, but the window must stay disabled and the progress dialog visible
        // until the question is answered. The result is kept in a flag and checked after the run.
        heldWhileAsking = !window->isEnabled() && Progress()->isVisible();
    };
    // This lambda leaves the gate closed on purpose: onAsk opens it, which places the worker's end
    // inside the question.
    const int outcome = RunToEnd([&] {
        QTRY_VERIFY(log->waiting.load());
        QTest::mouseClick(Progress()->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    });
    EXPECT_TRUE(heldWhileAsking);
    EXPECT_EQ(outcome, static_cast<int>(run::RunOutcome::Completed));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(Progress()->isVisible());
}

TEST_F(RunTest, TheScreenTargetWritesThePlainTextLayoutAndStartsTheViewer) {
    MakeTree(3);
    const std::string record = tree.Path("viewer-record");
    const std::string viewer = tree.Path("viewer.sh");
    {
        // The inner block closes the script before it is started; Linux refuses to execute a file
        // that is still open for writing.
        std::ofstream script(viewer);
        // The script records how many arguments it got and the first of them. It writes to a .part
        // file and renames it, so once the record exists it is complete and the test cannot read
        // half of it.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record << ".part'\nmv '" << record << ".part' '"
               << record << "'\n";
    }
    ASSERT_EQ(chmod(viewer.c_str(), 0700), 0);
    // Style 4 (full-path list) has no free-space line, so two runs give the same bytes.
    Store({{"Path", tree.Path("tree")},
           {"OutputTo", "2"},
           {"Format", "4"},
           {"Header", "A listing"},
           {"TextViewer", viewer}});
    Open();
    // Although the stored target is 2, the window comes up with the file option checked, so the
    // screen has to be chosen by hand in the next line.
    ASSERT_TRUE(window->findChild<QRadioButton*>(QStringLiteral("optFile"))->isChecked());
    Child<QRadioButton>("optScreen")->setChecked(true);

    EXPECT_EQ(RunToEnd(), static_cast<int>(run::RunOutcome::Completed));
    const kartolin::Result<std::string> temp = platform::PrivateTempDirectory();
    ASSERT_TRUE(temp);
    const std::string screenFile = *temp + "/~kt00001.txt";
    EXPECT_EQ(window->runState().OutputFileName, screenFile);

    // The same listing written by the core into memory.
    settings::RunState run;
    run.OutputKind = settings::kOutputText;
    const platform::LocaleFormats locale = platform::ReadLocaleFormats();
    // Built from the window's own settings and messages, so the two listings can differ only
    // through the way they were run.
    listing::RunContext ctx{window->settings(), run, window->messages(), locale};
    listing::StringSink sink;
    // The sink has to be in the context before MakeFileWriter is called, because the writer is
    // made for the sink it finds there.
    ctx.sink = &sink;
    // The local variable run does not hide the namespace here: a name before :: is looked up among
    // namespaces and types only.
    run::Dispatcher dispatcher(ctx, output::MakeFileWriter(ctx));
    ASSERT_EQ(run::RunListing(ctx, dispatcher).outcome, run::RunOutcome::Completed);
    EXPECT_EQ(testsupport::ReadFile(screenFile), sink.text());
    // Two empty texts would be equal as well, so this makes sure that files were really listed.
    EXPECT_NE(sink.text().find("file2.txt"), std::string::npos);

    // The run does not wait for the viewer, so the record may appear some time after the run has
    // finished.
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(record), 10000);
    EXPECT_EQ(testsupport::ReadFile(record), "1\n" + screenFile + "\n");
    EXPECT_TRUE(window->isVisible());  // ExitWhenDone concerns printer and file runs only
    EXPECT_TRUE(dialogs.messages.empty());

    // A second screen run writes the same file again; a viewer that cannot start is reported.
    window->settings().TextViewer = tree.Path("no-such-viewer");
    // The listing itself was written, so the run counts as completed even though the viewer
    // failed. The message names the file so that the user can still find it.
    EXPECT_EQ(RunToEnd(), static_cast<int>(run::RunOutcome::Completed));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].text.indexOf(ui::ToQt(screenFile)), -1);
}

TEST_F(RunTest, AnOutputThatCannotBeWrittenIsReportedAndNeverSuccess) {
    MakeTree(1);
    Store({{"Path", tree.Path("tree")}, {"OutputTo", "1"}});  // ExitWhenDone stays True
    Open();
    // The folder does not exist, so creating the file fails before any output is written.
    dialogs.saves.push_back(ui::SavedFile{ui::ToQt(tree.Path("missing-folder/out.txt")), 0});
    EXPECT_EQ(RunToEnd(), static_cast<int>(run::RunOutcome::Failed));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    EXPECT_NE(Str(dialogs.messages[0].text).find("missing-folder"), std::string::npos) << Str(dialogs.messages[0].text);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->isVisible());
}

// The failure in the user's language: the typed error said by the German table.
TEST_F(RunTest, AFailedOutputIsReportedInTheUsersLanguage) {
    MakeTree(1);
    // Points to the resources in the source tree, where deutsch.ini is looked up. It is set before
    // Open, as the window reads its language when it starts.
    services.dataDir = KARTOLIN_SOURCE_DIR "/resources";
    Store({{"Path", tree.Path("tree")}, {"OutputTo", "1"}, {"Language", "deutsch.ini"}});
    Open();
    dialogs.saves.push_back(ui::SavedFile{ui::ToQt(tree.Path("missing-folder/out.txt")), 0});
    EXPECT_EQ(RunToEnd(), static_cast<int>(run::RunOutcome::Failed));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const std::string text = Str(dialogs.messages[0].text);
    // Three checks together: the German sentence, the reason taken from the same message table,
    // and no English word left from the error itself.
    EXPECT_NE(text.find("kann nicht angelegt werden"), std::string::npos) << text;
    EXPECT_NE(text.find(window->messages()[Msg::ReasonNoSuchFile]), std::string::npos) << text;
    EXPECT_EQ(text.find("cannot"), std::string::npos) << text;
}

TEST_F(RunTest, QuittingDuringARunCancelsItAndWaitsForTheWorker) {
    MakeTree(3);
    Store({{"Path", tree.Path("tree")}, {"OutputTo", "1"}, {"ExitWhenDone", "False"}});
    OpenRecording(true);
    dialogs.saves.push_back(ui::SavedFile{ui::ToQt(tree.Path("quit.txt")), 0});
    // A plain click instead of RunToEnd, because the window is destroyed during the run and its
    // runFinished signal cannot be waited for.
    Click("cmdOK");
    QTRY_VERIFY(log->waiting.load());
    // Destroying the window blocks this thread until the worker has ended, and the worker stands
    // at the gate. Only another thread can open it, and the delay gives the destructor time to
    // request the cancellation first.
    std::thread opener([log = log] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        log->open = true;
    });
    window.reset();
    opener.join();
    // The log belongs to the fixture too, so it outlives the window. The abort must be in it
    // already, as the destructor waited for the worker.
    EXPECT_TRUE(log->Has("AbortDocument"));
    EXPECT_FALSE(log->Has("EndDocument"));
}

TEST_F(RunTest, ThePrinterTargetWithoutAnInstalledPrinterSaysSo) {
    MakeTree(1);
    Store({{"Path", tree.Path("tree")}});
    Open();
    // With no OutputTo stored, the target is picked by hand. The environment of these tests offers
    // no printer, so the run has to fail.
    Child<QRadioButton>("optPrinter")->setChecked(true);
    EXPECT_EQ(RunToEnd(), static_cast<int>(run::RunOutcome::Failed));
    EXPECT_EQ(window->runState().OutputKind, settings::kOutputPrinter);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].text.indexOf(ui::ToQt(window->messages()[Msg::NoPrinterInstalled])), -1)
        << Str(dialogs.messages[0].text);
    EXPECT_TRUE(window->isVisible());  // ExitWhenDone: nothing was printed
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(RunTest, ExitWhenDoneClosesTheWindowAfterACompletedRunOnly) {
    MakeTree(1);
    Store({{"Path", tree.Path("tree")}, {"OutputTo", "1"}});  // ExitWhenDone defaults to True
    OpenRecording(true);
    dialogs.saves.push_back(ui::SavedFile{ui::ToQt(tree.Path("first.txt")), 0});
    dialogs.answers = {QMessageBox::Yes};
    // A cancelled run must leave the window open although ExitWhenDone is on; only the completed
    // run below may close it.
    const int cancelled = RunToEnd([&] {
        QTRY_VERIFY(log->waiting.load());
        QTest::mouseClick(Progress()->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        log->open = true;
    });
    EXPECT_EQ(cancelled, static_cast<int>(run::RunOutcome::Cancelled));
    EXPECT_TRUE(window->isVisible());

    // The second run should go straight through. Changing the plain field is fine here because the
    // first run has ended.
    log->gated = false;
    dialogs.saves.push_back(ui::SavedFile{ui::ToQt(tree.Path("second.txt")), 0});
    EXPECT_EQ(RunToEnd(), static_cast<int>(run::RunOutcome::Completed));
    EXPECT_FALSE(window->isVisible());
    settings::SettingsStore store(StorePath());
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.Get(settings::kStoreSection, "Path"), std::optional<std::string>(tree.Path("tree")));
}

// Where there are no search windows at all (Linux), OK says so at once: no output file is
// asked for and no run starts.
TEST_F(RunTest, StyleFiveWithoutSearchWindowsIsRefusedBeforeTheOutputFile) {
    MakeTree(1);
    Store({{"Path", tree.Path("tree")}, {"OutputTo", "1"}, {"ExitWhenDone", "False"}});
    OpenRecording(false);
    SetStyle(settings::kFindWindowList);
    // No run starts, so runFinished never comes and RunToEnd would wait a full minute for it.
    Click("cmdOK");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, ui::ToQt(window->messages()[Msg::FindStyleUnavailable]));
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(dialogs.saveCalls.empty());
    EXPECT_EQ(window->lastRun(), nullptr);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->settings().Format, settings::kFindWindowList) << "the style stays until the user changes it";
}

TEST_F(RunTest, StyleFiveWithNoSearchWindowOpenShowsMessage138AndEndsCancelled) {
    NoSearchWindowOpen searchWindows;
    services.findWindows = &searchWindows;
    MakeTree(1);
    Store({{"Path", tree.Path("tree")}, {"OutputTo", "1"}, {"ExitWhenDone", "False"}});
    OpenRecording(false);
    SetStyle(settings::kFindWindowList);
    dialogs.saves.push_back(ui::SavedFile{ui::ToQt(tree.Path("find.txt")), 0});
    // The output file has already been chosen at this point, so the document is aborted and the
    // run ends as cancelled, not as failed.
    EXPECT_EQ(RunToEnd(), static_cast<int>(run::RunOutcome::Cancelled));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, ui::ToQt(window->messages()[Msg::NoFindWindowOpen]));
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(log->Has("AbortDocument"));
    EXPECT_FALSE(log->Has("PrintFindList"));
    EXPECT_TRUE(window->isEnabled());
}

// Search windows as a platform with them would offer: fixed rows per window.
class TwoSearchWindows final : public listing::FindWindowSource {
public:
    // Both windows have the same title and differ only in their handle, so the right one can be
    // found only through the chosen row.
    std::vector<listing::FindWindow> ListWindows() override { return {{"Results", 11}, {"Results", 22}}; }
    int32_t RowCount(int64_t) override { return 1; }
    // The text names its column and its window, for example name-22 for column 0 of handle 22, so
    // the listing shows where each cell came from. The column must be between 0 and 4.
    std::string ReadCell(int64_t handle, int32_t, int32_t column) override {
        static const char* const kColumns[] = {"name", "folder", "size", "type", "date"};
        return std::string(kColumns[column]) + "-" + std::to_string(handle);
    }
};

TEST_F(RunTest, WithSeveralSearchWindowsTheUserChoosesOneInFrmFind) {
    TwoSearchWindows source;
    services.findWindows = &source;
    Store({{"Path", tree.root()}, {"OutputTo", "1"}, {"ExitWhenDone", "False"}});
    Open();
    SetStyle(settings::kFindWindowList);
    dialogs.saves.push_back(ui::SavedFile{ui::ToQt(tree.Path("chosen.txt")), 0});

    // The choice is a modal dialog with its own event loop: a timer inside that loop
    // answers it like a user.
    bool listed = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* find = qobject_cast<ui::FindWindowDialog*>(QApplication::activeModalWidget());
        // The timer fires every 20 ms, also before the dialog is open; those ticks do nothing and
        // the next one tries again.
        if (!find) return;
        // Stopped before the click, so that a later tick cannot answer the same dialog twice.
        user.stop();
        EXPECT_EQ(Str(find->windowTitle()), "Kartolin - Select Find window");
        auto* list = find->findChild<QListWidget*>(QStringLiteral("lstFind"));
        ASSERT_NE(list, nullptr);
        listed = list->count() == 2 && list->item(0)->text() == "Results" && list->item(1)->text() == "Results";
        // Row 1 is the window with handle 22. The first row could also have been taken by default
        // and would prove nothing.
        list->setCurrentRow(1);
        QTest::mouseClick(find->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    user.start(20);
    const int outcome = RunToEnd();
    // Stays false if the dialog never appeared, so this also catches a run that picked a window
    // without asking.
    EXPECT_TRUE(listed);
    EXPECT_EQ(outcome, static_cast<int>(run::RunOutcome::Completed));
    const std::string text = testsupport::ReadFile(tree.Path("chosen.txt"));
    EXPECT_NE(text.find("name-22"), std::string::npos) << text;
    EXPECT_EQ(text.find("name-11"), std::string::npos) << text;
    EXPECT_EQ(text.find("type-22"), std::string::npos);  // column 3 is not read
}

TEST_F(RunTest, APdfFileIsThePrintedLayout) {
    MakeTree(2);
    Store({{"Path", tree.Path("tree")}, {"OutputTo", "1"}, {"ExitWhenDone", "False"}});
    Open();
    // As with the text file, the name has no extension: the choice 5 makes the window add .pdf and
    // switches the output kind to PDF.
    dialogs.saves.push_back(ui::SavedFile{ui::ToQt(tree.Path("printed")), 5});
    EXPECT_EQ(RunToEnd(), static_cast<int>(run::RunOutcome::Completed))
        << (dialogs.messages.empty() ? "" : Str(dialogs.messages[0].text));
    EXPECT_EQ(window->runState().OutputKind, settings::kOutputPdf);
    // A PDF file begins with these five characters, which tells it from a text listing under a PDF
    // name.
    EXPECT_EQ(testsupport::ReadFile(tree.Path("printed.pdf")).substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace uitest
