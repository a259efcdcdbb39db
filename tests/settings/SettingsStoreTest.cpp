// The per-user settings store on disk: what survives a save and a new process, what a
// failed save leaves, and two processes saving at the same time.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Directory.h"
#include "platform/Paths.h"
#include "settings/ProfileFile.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

using namespace settingstest;
using settings::Settings;
using settings::SettingsStorage;
using settings::SettingsStore;

// Saves settings through one storage and reads them back through a separately built store, so that
// a match proves what is on disk and not what is still in memory. The fixture tests cover round
// trips, defaults, group saves, old keys and the callbacks. Failed saves and competing writers
// need real processes, so those tests fork and pass their findings back as exit codes, which the
// parent checks. Children leave through _exit, which keeps them out of the parent's test run and
// cleanup.
class SettingsStoreTest : public StorageFixture {
protected:
    // Loads the store file afresh, as a new process would.
    Settings LoadFresh(settings::StorageCallbacks freshCallbacks = {}) {
        // Only the path and the locale come from the fixture; store, record and run state are new.
        // Load also succeeds when the file does not exist, which the test of the defaults relies
        // on.
        SettingsStore fresh(store.path());
        EXPECT_TRUE(fresh.Load());
        Settings loaded;
        settings::RunState freshRun;
        EXPECT_TRUE(SettingsStorage(loaded, freshRun, fresh, std::move(freshCallbacks), locale).LoadAllSettings());
        return loaded;
    }
};

TEST_F(SettingsStoreTest, EverySettingSurvivesASaveAndANewProcess) {
    settings = Changed(tree.root());
    // The next four values would change if the file held them bare and the reader trimmed blanks
    // or removed a pair of outer quotes.
    settings.Header = "  %p  ";      // blanks at both ends
    settings.Footer = "\"quoted\"";  // quotes of its own
    settings.FilterName = "'*.txt'";
    settings.TextViewer = " viewer with blank";
    // Copied before the save because saving can write to the record: with GetOutputTo set, it
    // updates OutputTo.
    const Settings saved = settings;
    ASSERT_TRUE(Storage().SaveAllSettings());
    EXPECT_EQ(Describe(LoadFresh()), Describe(saved));

    // The raw text is checked too, since a writer and a reader with the same mistake would still
    // agree with each other. It pins the section line, CR LF line ends, TextViewer as the first
    // key and the protecting quotes.
    const std::string text = testsupport::ReadFile(store.path());
    EXPECT_TRUE(text.starts_with("[Settings]\r\nTextViewer=\" viewer with blank\"\r\n")) << text;
    EXPECT_NE(text.find("\r\nHeader=\"  %p  \"\r\n"), std::string::npos) << text;
}

TEST_F(SettingsStoreTest, AChildProcessReadsWhatThisOneSaved) {
    settings = Changed(tree.root());
    ASSERT_TRUE(Storage().SaveAllSettings());
    // Worked out before the fork, so the child inherits the expected text and needs nothing more
    // from the parent.
    const Description expected = Describe(settings);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore own(store.path());
        Settings loaded;
        settings::RunState ownRun;
        const bool ok = own.Load().ok() && SettingsStorage(loaded, ownRun, own, {}, locale).LoadAllSettings().ok();
        // _exit skips destructors and exit handlers, so the child neither tears down the fixture
        // it shares with the parent nor continues with the remaining tests.
        _exit(ok && Describe(loaded) == expected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status of its own, so WIFEXITED is tested first and a
    // crash counts as a failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(SettingsStoreTest, MissingOrUnreadableStoreGivesDefaults) {
    Settings expected;
    // Path is the one default that depends on the process: with nothing stored, loading gives the
    // current directory.
    expected.Path = platform::CurrentDirectory();
    EXPECT_EQ(Describe(LoadFresh()), Describe(expected));  // missing: no error

    // Reading a folder as a file fails for root as well, which taking away file permissions would
    // not achieve.
    tree.Dir("config/kartolin/Kartolin 3.0.ini", 0);  // a folder where the file should be
    SettingsStore unreadable(store.path());
    EXPECT_FALSE(unreadable.Load());
    // Starting from changed values proves that loading writes every default into the record; a
    // fresh record would pass even if loading did nothing.
    Settings loaded = Changed(tree.root());
    settings::RunState freshRun;
    ASSERT_TRUE(SettingsStorage(loaded, freshRun, unreadable, {}, locale).LoadAllSettings());
    EXPECT_EQ(Describe(loaded), Describe(expected));
    // The save cannot replace it and says so.
    EXPECT_FALSE(SettingsStorage(loaded, freshRun, unreadable, {}, locale).SaveAllSettings());
}

TEST_F(SettingsStoreTest, GroupSavesWriteTheStoreAtOnce) {
    // Each group is saved without a SaveAllSettings, so a value can only reach the file through
    // its own group's save.
    settings.FilterName = "*.h";
    ASSERT_TRUE(Storage().SaveFilterSettings());
    EXPECT_EQ(LoadFresh().FilterName, "*.h");
    settings.SubLevel = 3;
    ASSERT_TRUE(Storage().SaveColumns());
    settings.Language = "nederlands.ini";
    settings.MarginTop = 7.5f;
    ASSERT_TRUE(Storage().SaveOptions());
    settings.PrinterCopies = 9;
    ASSERT_TRUE(Storage().SavePrinterSettings());
    // One load after all the saves also shows that a later group does not drop an earlier one:
    // FilterName comes from the first save and is still there.
    const Settings loaded = LoadFresh();
    EXPECT_EQ(loaded.SubLevel, 3);
    EXPECT_EQ(loaded.Language, "nederlands.ini");
    EXPECT_EQ(loaded.MarginTop, 7.5f);
    EXPECT_EQ(loaded.PrinterCopies, 9);
    EXPECT_EQ(loaded.FilterName, "*.h");
}

TEST_F(SettingsStoreTest, ListFileStyleLeavesTheStoredFormat) {
    settings.Format = settings::kDirectoryView;
    ASSERT_TRUE(Storage().SaveAllSettings());
    // This style is not stored. After both saves the file still holds kDirectoryView, although the
    // record in memory says kListFile.
    settings.Format = settings::kListFile;
    ASSERT_TRUE(Storage().SaveFormat());
    ASSERT_TRUE(Storage().SaveAllSettings());
    EXPECT_EQ(LoadFresh().Format, settings::kDirectoryView);
}

TEST_F(SettingsStoreTest, LegacyShowAndOddButValidValues) {
    // The old key packs two settings into ten digits: the first five, 01000, go to FShow and the
    // last five, 11020, to Attr.
    store.Set("Settings", "Show", "0100011020");
    store.Set("Settings", "DateFormat", "7");  // kept: it leaves the previous date pattern in force
    // Any number other than zero counts as true, so -1 reads as Inches switched on.
    store.Set("Settings", "Inches", "-1");
    // Saved directly through the store, since a storage would add keys of its own and the file
    // should hold only these three.
    ASSERT_TRUE(store.Save());
    const Settings loaded = LoadFresh();
    EXPECT_EQ(Digits(loaded.FShow), "01000");
    EXPECT_EQ(Digits(loaded.Attr), "11020");
    EXPECT_EQ(loaded.DateFormat, 7);
    EXPECT_TRUE(loaded.Inches);
    // Show is read, never written.
    ASSERT_TRUE(Storage().SaveAllSettings());
    // The store that was just saved already held Show, so its old text is carried over into the
    // new file unchanged.
    EXPECT_EQ(settings::ProfileFile::Load(store.path()).Get("Settings", "Show"), "0100011020");
}

TEST_F(SettingsStoreTest, PrinterNameFallsBackToTheDefaultPrinter) {
    // An empty stored value means that the key is absent, and an empty systemDefault that the
    // system names no default printer.
    struct Case {
        std::optional<std::string> stored;
        std::optional<std::string> systemDefault;
        std::string expected;
    };
    // A stored "(no printer)" counts as no choice, so the third row takes the system's printer. A
    // real stored name wins even when the default is a different one.
    const Case cases[] = {
        {std::nullopt, "Office-Laser", "Office-Laser"},
        {std::nullopt, std::nullopt, "(no printer)"},
        {"(no printer)", "Office-Laser", "Office-Laser"},
        {"Label-Printer", "Office-Laser", "Label-Printer"},
    };
    for (const Case& c : cases) {
        // A new store for each row, neither loaded nor saved, so the name set for one row cannot
        // reach the next.
        SettingsStore fresh(tree.Path("printer.ini"));
        if (c.stored) fresh.Set("Settings", "PrinterName", *c.stored);
        settings::StorageCallbacks withPrinter;
        withPrinter.DefaultPrinterName = [&] { return c.systemDefault; };
        Settings loaded;
        SettingsStorage(loaded, run, fresh, withPrinter, locale).LoadPrinterSettings();
        EXPECT_EQ(loaded.PrinterName, c.expected);
    }
    // In filter-file mode the printer settings stay as they are.
    run.FilterFileMode = true;
    run.FilterFilePath = tree.Path("none.ktf");
    // The record names one printer and the callback another, so an unchanged name shows that
    // neither the callback nor a default replaced it.
    Settings kept = Changed(tree.root());
    settings::StorageCallbacks withPrinter;
    withPrinter.DefaultPrinterName = [] { return std::optional<std::string>("Other"); };
    SettingsStorage(kept, run, store, withPrinter, locale).LoadPrinterSettings();
    EXPECT_EQ(kept.PrinterName, "Office-Laser");
}

TEST_F(SettingsStoreTest, TheMainWindowIsAskedAndToldInOrder) {
    settings.Path = tree.root();
    std::vector<std::string> calls;
    // Saving asks the window for this value, puts it into the record and stores it; the load
    // further down hands the same 1 back through SetOutputTo.
    callbacks.GetOutputTo = [] { return 1; };
    ASSERT_TRUE(Storage().SaveAllSettings());
    EXPECT_EQ(settings.OutputTo, 1);

    settings::StorageCallbacks window;
    // The callbacks are set up before the record they read exists, so they reach it through this
    // pointer, which must be set before loading.
    Settings* seen = nullptr;
    window.MakeFilterLabel = [&] { calls.push_back("filter"); };
    window.MakeFormatLabel = [&] { calls.push_back("format"); };
    // Reading Path inside the callback shows that the new path is already in the record when the
    // label is made.
    window.MakePathLabel = [&] { calls.push_back("path " + seen->Path); };
    window.SetOutputTo = [&](int32_t value) { calls.push_back("output " + std::to_string(value)); };
    SettingsStore fresh(store.path());
    ASSERT_TRUE(fresh.Load());
    Settings loaded;
    seen = &loaded;
    settings::RunState freshRun;
    ASSERT_TRUE(SettingsStorage(loaded, freshRun, fresh, window, locale).LoadAllSettings());
    EXPECT_EQ(calls, (std::vector<std::string>{"filter", "format", "path " + tree.root(), "output 1"}));
}

// Runs `body` in a child process (as "nobody" when the tests run as root, so that file
// permissions apply) and gives its exit status.
int InChild(const std::function<int(const std::string& dir)>& body) {
    // The result tells who failed: 99 to 102 come from the preparation here, values from 200 up
    // mean death by a signal, and the small numbers belong to the body.
    const bool root = geteuid() == 0;
    std::string dir;
    if (root) {
        // Under /tmp, which "nobody" can reach (the test home is private to root).
        char pattern[] = "/tmp/kartolin-settings-XXXXXX";
        if (!mkdtemp(pattern)) return 99;
        dir = pattern;
    } else {
        dir = testsupport::MakeTempDirectory("settings");
    }
    const struct passwd* nobody = root ? getpwnam("nobody") : nullptr;
    // The folder is handed to the other user, who could otherwise not create the store in it.
    if (root && (!nobody || chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)) return 100;
    const pid_t child = fork();
    if (child < 0) return 101;
    if (child == 0) {
        // The group has to change first: once setuid has given up root, the process may no longer
        // call setgid for another group.
        if (root && (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)) _exit(102);
        _exit(body(dir));
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::error_code ignored;
    // The body may have left this folder read-only, which would stop remove_all from deleting its
    // contents. The error is ignored because the folder need not exist.
    std::filesystem::permissions(dir + "/kartolin", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir, ignored);
    // Signal numbers are shifted clear of the other codes: signal 9 gives 209.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

TEST(SettingsStoreFailureTest, ASaveIntoAReadOnlyFolderFailsAndKeepsThePreviousStore) {
    const int result = InChild([](const std::string& dir) {
        const std::string path = dir + "/kartolin/Kartolin 3.0.ini";
        Settings settings = Changed(dir);
        settings::RunState run;
        SettingsStore store(path);
        SettingsStorage storage(settings, run, store, {}, CLocale());
        if (!storage.SaveAllSettings()) return 1;
        const std::string before = testsupport::ReadFile(path);
        if (before.empty()) return 2;
        // Without write permission on the folder no file can be created, renamed or removed in it,
        // though the store file itself keeps its own permissions.
        if (chmod((dir + "/kartolin").c_str(), 0555) != 0) return 3;
        // The storage works on this same record, so the second save has new content, and a store
        // that was written after all would differ from the earlier text.
        settings.FilterName = "*.changed";
        const kartolin::Status status = storage.SaveAllSettings();
        if (status || status.error().message.empty()) return 4;  // must fail and say why
        if (testsupport::ReadFile(path) != before) return 5;
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir + "/kartolin")) ++entries;
        // The store is the single entry allowed; a second one would be a remnant of the failed
        // save.
        if (entries != 1) return 6;  // no temporary file left behind
        return 0;
    });
    EXPECT_EQ(result, 0) << "1 first save failed, 2 empty store, 3 chmod, 4 failed save reported as success, "
                            "5 previous store changed, 6 temporary file left";
}

// Two processes save the store again and again while this one reads it: every read sees
// one complete store, never a mix, a part or an empty file.
TEST(SettingsStoreConcurrencyTest, TwoProcessesSavingNeverLeaveADamagedStore) {
    testsupport::TempTree tree;
    const std::string path = tree.Path("kartolin/Kartolin 3.0.ini");
    constexpr int kRounds = 150;
    // Each record is marked by its writer: round 37 of b has a FilterName of nothing but b and the
    // Header "b37". Parts of two saves in one file therefore betray themselves.
    const auto settingsOf = [&](char writer, int round) {
        Settings s = Changed(tree.root());
        s.FilterName = std::string(64 * 1024, writer);  // a store big enough to be written in pieces
        s.Header = std::string(1, writer) + std::to_string(round);
        return s;
    };
    {
        // The store is written once before the writers start, so the reader never has a reason to
        // find the file missing.
        Settings first = settingsOf('a', 0);
        settings::RunState run;
        SettingsStore store(path);
        ASSERT_TRUE(SettingsStorage(first, run, store, {}, CLocale()).SaveAllSettings());
    }
    std::vector<pid_t> writers;
    for (const char writer : {'a', 'b'}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int round = 1; round <= kRounds; ++round) {
                Settings s = settingsOf(writer, round);
                settings::RunState run;
                SettingsStore store(path);
                // Each round loads first, as a real process would, so a writer also fails on a
                // store that it cannot read.
                if (!store.Load()) _exit(1);
                if (!SettingsStorage(s, run, store, {}, CLocale()).SaveAllSettings()) _exit(2);
            }
            _exit(0);
        }
        writers.push_back(child);
    }

    const auto complete = [&](const std::string& text) {
        const settings::ProfileFile file = settings::ProfileFile::Parse(text);
        const auto name = file.Get("Settings", "FilterName", SIZE_MAX);
        const auto header = file.Get("Settings", "Header", SIZE_MAX);
        if (!name || name->size() != 64 * 1024 || !header || header->empty()) return false;
        // FilterName must be one letter throughout and Header must begin with it. A header "a12"
        // above a name made of b would be a mix of two saves.
        if (name->find_first_not_of((*name)[0]) != std::string::npos || (*header)[0] != (*name)[0]) return false;
        // A file cut short would lack this key even if the long name had arrived whole. The 2 is
        // the stored form of kToScreen, set by Changed.
        return file.Get("Settings", "OutputTo", SIZE_MAX) == "2";  // the last key
    };
    int reads = 0, bad = 0;
    // -1 marks a writer that is still running; real results are never negative.
    std::vector<int> exits(writers.size(), -1);
    for (bool running = true; running;) {
        running = false;
        for (std::size_t i = 0; i < writers.size(); ++i) {
            if (exits[i] != -1) continue;
            int status = 0;
            // WNOHANG returns at once while the child runs, so waiting for the writers does not
            // hold up the reads that should fall between their saves.
            if (waitpid(writers[i], &status, WNOHANG) == writers[i]) {
                exits[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
            } else {
                running = true;
            }
        }
        // The pass that collects the last writer still gets here, so at least one read follows the
        // final save.
        const std::string text = testsupport::ReadFile(path);
        ++reads;
        if (!complete(text)) ++bad;
    }
    EXPECT_EQ(exits, (std::vector<int>{0, 0})) << "1 load failed, 2 save failed";
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
    const std::string final = testsupport::ReadFile(path);
    EXPECT_TRUE(complete(final));
    // Either writer may finish last, but its last save is round 150, so the file must end up with
    // Header=a150 or Header=b150.
    EXPECT_TRUE(final.find("Header=a" + std::to_string(kRounds)) != std::string::npos ||
                final.find("Header=b" + std::to_string(kRounds)) != std::string::npos);
    std::size_t leftovers = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(tree.Path("kartolin"))) ++leftovers;
    // Hundreds of saves must leave just the store itself in the folder, with no temporary or lock
    // file beside it.
    EXPECT_EQ(leftovers, 1u);
}

}  // namespace
