// The main window's controls, captions, labels and buttons, driven like a user would.
#include <QDesktopServices>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QMimeData>
#include <QUrl>

#include <fstream>

#include "lang/Msg.h"
#include "output/Fields.h"
#include "scan/DirectoryBlocks.h"
#include "text/Names.h"
#include "tests/ui_qt/MainWindowFixture.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;
using kartolin::lang::Msg;

// Records the URLs the window asks the desktop to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Holds one entry per request in the order they arrive, so a test can check both how often and
    // with what the desktop was called.
    std::vector<QUrl> opened;
public slots:
    // QDesktopServices finds this handler by its name through the meta-object, so it must stay a
    // slot called open that takes one QUrl. That is also why the class needs Q_OBJECT and the moc
    // include at the end.
    void open(const QUrl& url) { opened.push_back(url); }
};

// Binary mode keeps the \r\n line ends of a filter file as given on every platform. An existing
// file is replaced, and the stream closes on return, so the window can read the whole text at
// once.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Runs the window on a private data folder with a partial language file. Captions present there
// must win, and the ones it lacks must come from english.ini in the same folder.
TEST_F(MainWindowTest, CaptionsComeFromTheLanguageFileWithTheEnglishFallback) {
    const std::string data = tree.Path("data");
    fs::create_directories(data);
    fs::copy_file(KARTOLIN_SOURCE_DIR "/resources/english.ini", data + "/english.ini");
    std::string ini = "[Messages]\nLanguage=Testish\n";
    // Only messages 0 to 14 are defined, as 0=T0 up to 14=T14. Any higher number is missing on
    // purpose and has to take the fallback.
    for (int n = 0; n <= 14; ++n) ini += std::to_string(n) + "=T" + std::to_string(n) + "\n";
    WriteText(data + "/test.ini", ini);
    Store({{"Language", "test.ini"}});
    // Open() copies services into the window, so fields changed after that call would not reach
    // it.
    services.dataDir = data;
    Open();

    EXPECT_EQ(Str(window->windowTitle()), "Kartolin");
    const std::vector<std::pair<const char*, std::string>> captions = {
        {"Label1", "T0"},     {"Label3", "T1"},    {"Label2", "T2"},      {"Label4", "T3"},  {"cmdBrowse", "T4"},
        {"cmdFilter", "T5"},  {"cmdFormat", "T6"}, {"optPrinter", "T7"},  {"optFile", "T8"}, {"optScreen", "T9"},
        {"cmdLoad", "T10"},   {"cmdSave", "T11"},  {"cmdOptions", "T12"}, {"cmdOK", "T13"},  {"cmdCancel", "T14"},
        {"cmdHelp", "&Help"},  // not in test.ini: from english.ini
    };
    for (const auto& [name, text] : captions) EXPECT_EQ(Str(Text(name)), text) << name;
    // The fallback is checked in the message table and again in a label built from it.
    EXPECT_EQ(window->messages()[Msg::StyleWithSubdirectories], "Include subdirectories");
    EXPECT_EQ(Str(Text("lblFormat")), "Include subdirectories");
    // Only the two ini files were put into the folder, so this checks how the path is formed, not
    // that a help file exists.
    EXPECT_EQ(window->helpFile(), data + "/kartol40.html");
}

TEST_F(MainWindowTest, PathLabelShortensALongPathAndKeepsItWholeInTheTooltip) {
    std::string relative;
    // Each round adds 28 or 29 characters, about 340 in all, far more than the label can show at
    // its normal width.
    for (int i = 0; i < 12; ++i) relative += "a-rather-long-folder-name-" + std::to_string(i) + "/";
    relative += "last-folder";
    tree.Dir(relative, kTime);
    const std::string longPath = tree.Path(relative);
    Store({{"Path", longPath}});
    Open();

    auto* label = Child<ui::FittedLabel>("lblPath");
    const std::string shown = Str(label->text());
    EXPECT_NE(shown, longPath);
    EXPECT_NE(shown.find("..."), std::string::npos) << shown;
    EXPECT_TRUE(shown.ends_with(".../last-folder")) << shown;
    // The text before the dots must be an unchanged start of the path. Together with the ending
    // checked above, this shows that the cut is made in the middle.
    EXPECT_EQ(shown.substr(0, shown.find("...")), longPath.substr(0, shown.find("...")));
    EXPECT_LT(QFontMetricsF(label->font()).horizontalAdvance(label->text()), label->Room());
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(Str(label->toolTip()), longPath);

    // A wider window shows more of the path; a short path is shown whole.
    const int before = static_cast<int>(label->text().size());
    // The new width reaches the label through the event loop, so the check after this retries for
    // a while instead of reading the text once.
    window->resize(window->width() * 3, window->height());
    QTRY_VERIFY(label->text().size() > before);
    // The setting is written directly, behind the window's back, so the label has to be rebuilt by
    // hand.
    window->settings().Path = tree.root();
    window->MakePathLabel();
    EXPECT_EQ(Str(label->text()), tree.root());
}

TEST_F(MainWindowTest, AListFileOnTheCommandLineShowsMessage144AndLocksTheListButtons) {
    // The list names the tree's root, a folder that exists, as its one entry.
    tree.File("paths.lst", tree.root() + "\n", kTime);
    app::CommandLine line;
    line.path = tree.Path("paths.lst");
    Open(line);

    EXPECT_EQ(window->settings().Format, settings::kListFile);
    EXPECT_EQ(Text("lblPath"), ui::ToQt(window->messages()[Msg::StyleTextFileList]));
    EXPECT_EQ(Text("lblFormat"), ui::ToQt(window->messages()[Msg::StyleTextFileList]));
    // The list file decides what is listed, so browsing, filter and style are locked while OK
    // stays usable.
    for (const char* name : {"cmdBrowse", "cmdFilter", "cmdFormat"}) EXPECT_FALSE(Child(name)->isEnabled()) << name;
    EXPECT_TRUE(Child("cmdOK")->isEnabled());
}

// -j on the window's command line: the walks of this session use it; the stored Threads
// setting stays what it was and is what the window stores.
TEST_F(MainWindowTest, ThreadsOnTheCommandLineHoldForTheSessionOnly) {
    app::CommandLine line;
    line.path = tree.root();
    line.threads = 3;
    Open(line);
    const int32_t stored = window->settings().Threads;
    // The worker count is worked out from the settings and the run state together; the 3 from the
    // command line must win here.
    EXPECT_EQ(scan::WalkWorkers(window->settings(), window->runState()), 3u);
    ASSERT_TRUE(window->storage().SaveAllSettings());
    // A value that differs from the stored one makes the load do real work: if it left the field
    // alone, stored + 5 would remain and the last check would fail.
    window->settings().Threads = stored + 5;
    ASSERT_TRUE(window->storage().LoadAllSettings());
    EXPECT_EQ(window->settings().Threads, stored);
}

// Sends a drop of `data` to the path label as the desktop would.
void Drop(QWidget* label, QMimeData* data) {
    // The enter event takes whole-number positions and the drop event fractional ones, hence the
    // conversion. sendEvent delivers before it returns, so the events and the caller's data can
    // live on the stack.
    const QPointF centre = QRectF(label->rect()).center();
    QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &enter);
    QDropEvent drop(centre, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &drop);
}

// Four drops follow one another on the same window, and each starts from the path and style the
// one before left behind.
TEST_F(MainWindowTest, DroppingFoldersTakesTheFirstAndEndsTheFindWindowStyle) {
    tree.Dir("first", kTime);
    tree.Dir("second", kTime);
    tree.File("a-file.txt", "x", kTime);
    Store({{"Path", tree.root()}});
    Open();
    // Set after Open() because loading would end this style; the folder drop below must then be
    // what ends it.
    SetStyle(settings::kFindWindowList);
    EXPECT_EQ(Text("lblFormat"), ui::ToQt(window->messages()[Msg::StyleFindList]));
    auto* label = Child("lblPath");

    // Text without a file list changes nothing.
    QMimeData text;
    // The text is a valid folder path, so only the missing URL list can be the reason that it is
    // ignored.
    text.setText(ui::ToQt(tree.Path("first")));
    Drop(label, &text);
    EXPECT_EQ(window->settings().Path, tree.root());
    EXPECT_EQ(window->settings().Format, settings::kFindWindowList);

    QMimeData folders;
    folders.setUrls(
        {QUrl::fromLocalFile(ui::ToQt(tree.Path("first"))), QUrl::fromLocalFile(ui::ToQt(tree.Path("second")))});
    Drop(label, &folders);
    EXPECT_EQ(window->settings().Path, tree.Path("first"));
    EXPECT_EQ(window->settings().Format, settings::kNoSubdirectories);
    EXPECT_EQ(Text("lblFormat"), ui::ToQt(window->messages()[Msg::StyleNoSubdirectories]));
    // The label may shorten the path, so the tooltip is what shows it in full.
    EXPECT_EQ(Str(label->toolTip()), tree.Path("first"));

    // A dropped file becomes the start directory too; a path that is gone changes nothing.
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(ui::ToQt(tree.Path("a-file.txt")))});
    Drop(label, &file);
    EXPECT_EQ(window->settings().Path, tree.Path("a-file.txt"));
    QMimeData gone;
    gone.setUrls({QUrl::fromLocalFile(ui::ToQt(tree.Path("no-such-folder")))});
    Drop(label, &gone);
    EXPECT_EQ(window->settings().Path, tree.Path("a-file.txt"));
}

TEST_F(MainWindowTest, BrowsingToAFolderSetsThePathAndStyle) {
    tree.Dir("chosen", kTime);
    Store({{"Path", tree.root()}});
    Open();
    SetStyle(settings::kFindWindowList);
    // The trailing slash is deliberate: the window must store the path without it, as the check
    // below expects.
    dialogs.folders.push_back(ui::ToQt(tree.Path("chosen") + "/"));
    Click("cmdBrowse");
    ASSERT_EQ(dialogs.browseStarts.size(), 1u);
    // The dialog has to open at the current path, not at a fixed place.
    EXPECT_EQ(Str(dialogs.browseStarts[0]), tree.root());
    EXPECT_EQ(window->settings().Path, tree.Path("chosen"));
    EXPECT_EQ(window->settings().Format, settings::kNoSubdirectories);
    EXPECT_EQ(Str(Child("lblPath")->toolTip()), tree.Path("chosen"));
    EXPECT_EQ(Text("lblFormat"), ui::ToQt(window->messages()[Msg::StyleNoSubdirectories]));
}

TEST_F(MainWindowTest, LoadingAFilterFileRebuildsEveryLabelAndTheTarget) {
    tree.Dir("music", kTime);
    const std::string filterFile = tree.Path("music.ktf");
    // Each value differs from the window's state before loading: Format=2 must show as the tree
    // style and OutputTo=2 must select optScreen, where optFile was checked.
    WriteText(filterFile, "[Kartolin 3.5]\r\nFilter=1000\r\nFilterName=*.mp3\r\nFormat=2\r\nPath=" +
                              tree.Path("music") + "\r\nOutputTo=2\r\n");
    Store({{"Path", tree.root()}});
    // Read before the window opens, so a write during loading would show up as well as one made by
    // the button.
    const std::string storeBefore = testsupport::ReadFile(StorePath());
    Open();
    ASSERT_TRUE(Child<QRadioButton>("optFile")->isChecked());  // no printer installed
    const std::string before = Str(Text("lblFilter"));

    dialogs.openFiles.push_back(ui::ToQt(filterFile));
    Click("cmdLoad");
    ASSERT_EQ(dialogs.openTypes.size(), 1u);
    EXPECT_EQ(dialogs.openTypes[0], (QStringList{"Kartolin filter (*.ktf)", "All files (*)"}));
    EXPECT_EQ(window->settings().FilterName, "*.mp3");
    // Built from the settings after loading, so the tooltip must match the new filter in full and
    // not only its name.
    const std::string expected =
        output::FilterDescription(window->settings(), window->messages(), platform::ReadLocaleFormats());
    EXPECT_EQ(Str(Child("lblFilter")->toolTip()), expected);
    EXPECT_NE(Str(Child("lblFilter")->toolTip()), before);
    EXPECT_EQ(Text("lblFormat"), ui::ToQt(window->messages()[Msg::StyleTree]));
    EXPECT_EQ(Str(Child("lblPath")->toolTip()), tree.Path("music"));
    EXPECT_TRUE(Child<QRadioButton>("optScreen")->isChecked());
    // The window remembers which file was loaded, yet does not enter filter file mode by that.
    EXPECT_EQ(window->runState().FilterFilePath, filterFile);
    EXPECT_FALSE(window->runState().FilterFileMode);
    EXPECT_EQ(testsupport::ReadFile(StorePath()), storeBefore);  // loading a filter file leaves the store alone
}

TEST_F(MainWindowTest, SavingAFilterFileAddsKtfAndAsksBeforeReplacing) {
    Store({{"Path", tree.root()}});
    Open();
    const std::string typed = tree.Path("mine");
    const std::string saved = typed + ".ktf";

    // The name has no extension, so the .ktf on disk must come from the window. No file of that
    // name exists yet, so no question may be asked.
    dialogs.saves.push_back(ui::SavedFile{ui::ToQt(typed), 0});
    Click("cmdSave");
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_NE(testsupport::ReadFile(saved).find("[Kartolin 3.5]"), std::string::npos);

    // Saving over it: No shows the dialog again, then Yes replaces the file.
    window->settings().FilterName = "*.doc";
    dialogs.saves.push_back(ui::SavedFile{ui::ToQt(typed), 0});
    dialogs.saves.push_back(ui::SavedFile{ui::ToQt(saved), 0});
    // Answers are used in order: No to the first question reopens the dialog, and Yes to the
    // second lets the file be written.
    dialogs.answers = {QMessageBox::No, QMessageBox::Yes};
    Click("cmdSave");
    ASSERT_EQ(dialogs.questions.size(), 2u);
    const QString question =
        QStringLiteral("The file\n%1\nalready exists. Do you want to overwrite it?").arg(ui::ToQt(saved));
    EXPECT_EQ(dialogs.questions[0].text, question);
    EXPECT_EQ(dialogs.questions[0].defaultButton, QMessageBox::No);
    // One dialog came from the first click and two from the second. The second click suggests the
    // bare name mine.ktf; after No the full completed path is offered again.
    EXPECT_EQ(dialogs.saveCalls.size(), 3u);
    EXPECT_EQ(Str(dialogs.saveCalls[1].name), "mine.ktf");
    EXPECT_EQ(Str(dialogs.saveCalls[2].name), saved);
    EXPECT_NE(testsupport::ReadFile(saved).find("FilterName=*.doc"), std::string::npos);
    EXPECT_FALSE(window->runState().FilterFileMode);
}

TEST_F(MainWindowTest, CancellingADialogChangesNothingAndWritesNothing) {
    NoSearchWindowOpen searchWindows;  // style 5 can be run: OK asks for the output file
    services.findWindows = &searchWindows;
    tree.Dir("elsewhere", kTime);
    Store({{"Path", tree.root()}, {"OutputTo", "1"}});
    const std::string storeBefore = testsupport::ReadFile(StorePath());
    Open();
    SetStyle(settings::kFindWindowList);
    // Collects what a user sees and the settings behind it as strings, so one comparison covers
    // labels, path, style and target.
    const auto snapshot = [this] {
        return std::vector<QString>{Text("lblPath"),
                                    Text("lblFilter"),
                                    Text("lblFormat"),
                                    Child("lblPath")->toolTip(),
                                    ui::ToQt(window->settings().Path),
                                    QString::number(window->settings().Format),
                                    QString::number(window->GetOutputTo())};
    };
    const std::vector<QString> before = snapshot();

    struct Case {
        const char* button;
        std::function<void()> answerCancel;
    };
    // Each case queues its own empty answer just before the click, since every button asks through
    // a different kind of dialog or at a different moment.
    const std::vector<Case> cases = {
        {"cmdBrowse", [this] { dialogs.folders.push_back(std::nullopt); }},
        {"cmdLoad", [this] { dialogs.openFiles.push_back(std::nullopt); }},
        {"cmdSave", [this] { dialogs.saves.push_back(std::nullopt); }},
        {"cmdOK", [this] { dialogs.saves.push_back(std::nullopt); }},  // the output file
    };
    for (const Case& c : cases) {
        c.answerCancel();
        Click(c.button);
        // The comparison is with the state before the first button, so a change left by an earlier
        // case cannot go unnoticed.
        EXPECT_EQ(snapshot(), before) << c.button;
        EXPECT_EQ(window->lastRun(), nullptr) << c.button;
        EXPECT_TRUE(window->isEnabled()) << c.button;
    }
    // Empty queues prove that each dialog was really opened and took its answer; a button that did
    // nothing would leave one behind.
    EXPECT_TRUE(dialogs.folders.empty() && dialogs.openFiles.empty() && dialogs.saves.empty());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(testsupport::ReadFile(StorePath()), storeBefore);
    // The folder made above is the single entry, so a filter or output file written into the root
    // would raise the count to 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(tree.root()), fs::directory_iterator()), 1);  // "elsewhere"
}

TEST_F(MainWindowTest, F1AndTheHelpButtonOpenTheHelpFile) {
    UrlRecorder recorder;
    // Takes over file URLs for the whole process, so no real browser is started.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    Open();
    const QUrl help = QUrl::fromLocalFile(ui::ToQt(window->helpFile()));
    EXPECT_TRUE(window->helpFile().ends_with("/kartol40.html")) << window->helpFile();

    // F1 is sent to the focused control itself, so the window must react to it whichever kind of
    // button has the focus.
    for (const char* focused : {"cmdOK", "optScreen", "cmdBrowse"}) {
        QWidget* control = Child(focused);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F1);
    }
    Click("cmdHelp");
    // Done before the assertion below, which leaves the test at once on failure and would
    // otherwise keep the handler pointing at a recorder that is gone.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Three F1 presses and one click on the button make four requests.
    ASSERT_EQ(recorder.opened.size(), 4u);
    for (const QUrl& url : recorder.opened) EXPECT_EQ(url, help);
}

TEST_F(MainWindowTest, TheTargetFollowsTheStoreUnlessNoPrinterIsInstalled) {
    struct Case {
        std::string stored;
        bool printer;
        const char* checked;
    };
    // Without a printer even the stored screen target "2" gives optFile, not just the printer
    // target "0".
    for (const Case& c : {Case{"0", true, "optPrinter"}, Case{"0", false, "optFile"}, Case{"2", true, "optScreen"},
                          Case{"2", false, "optFile"}}) {
        Store({{"OutputTo", c.stored}});
        // The flag is copied into the lambda, because the window keeps the function beyond this
        // round of the loop.
        services.printerInstalled = [printer = c.printer] { return printer; };
        Open();
        EXPECT_TRUE(Child<QRadioButton>(c.checked)->isChecked()) << c.stored << " " << c.printer;
        window->SetOutputTo(7);  // no such target: nothing changes
        EXPECT_TRUE(Child<QRadioButton>(c.checked)->isChecked());
    }
}

TEST_F(MainWindowTest, ACommandLineErrorIsShownAndEndsTheProgramWithoutSaving) {
    app::CommandLine line;
    line.switchMode = true;
    line.filterFile = tree.Path("absent.ktf");
    Open(line);
    // A status means that loading ended the program, so Open() never showed the window. The value
    // 2 is the exit status.
    ASSERT_EQ(loadStatus, std::optional<int>(2));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(Str(dialogs.messages[0].text), window->messages()[Msg::CommandLineErrorTitle] + "\nFilter file \"" +
                                                 tree.Path("absent.ktf") + "\" not found.\n\n" +
                                                 window->messages()[Msg::ProgramWillEnd]);
    // Destroyed here and not in TearDown, so a save made on destruction would be caught by the
    // next check.
    window.reset();
    // SetUp removed the store and this test writes none, so the file could only come from the
    // window.
    EXPECT_FALSE(fs::exists(StorePath()));
}

TEST_F(MainWindowTest, ClosingTheWindowSavesAllSettings) {
    tree.Dir("kept", kTime);
    Open();
    window->settings().Path = tree.Path("kept");
    Child<QRadioButton>("optScreen")->setChecked(true);
    Click("cmdCancel");
    EXPECT_FALSE(window->isVisible());
    // A second store object reads the file from disk, so the values cannot come from the window's
    // memory.
    settings::SettingsStore store(StorePath());
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.Get(settings::kStoreSection, "Path"), std::optional<std::string>(tree.Path("kept")));
    EXPECT_EQ(store.Get(settings::kStoreSection, "OutputTo"), std::optional<std::string>("2"));
}

// Uses a name without extension whose completed form, exists.html, is already on disk, so
// completion and the question about replacing are both tested.
TEST_F(MainWindowTest, TheOutputFileDialogOffersSevenTypesAndCompletesTheName) {
    tree.File("exists.html", "old", kTime);
    Store({{"Path", tree.root()}, {"OutputTo", "1"}, {"ExitWhenDone", "False"}});
    app::CommandLine line;
    line.switchMode = true;
    line.type = 'h';
    line.output = tree.Path("exists");
    Open(line);
    ASSERT_TRUE(Child<QRadioButton>("optFile")->isChecked());

    // The name from -o with HTML preselected; No to replacing shows the dialog again;
    // Cancel then ends without a run.
    dialogs.saves.push_back(ui::SavedFile{ui::ToQt(tree.Path("exists")), 2});
    // Answers the dialog that comes back after No, and so ends the request.
    dialogs.saves.push_back(std::nullopt);
    dialogs.answers = {QMessageBox::No};
    Click("cmdOK");
    ASSERT_EQ(dialogs.saveCalls.size(), 2u);
    EXPECT_EQ(dialogs.saveCalls[0].types,
              (QStringList{"Text file (*.txt)", "Text - tab delimited (*.txt)", "HTML file (*.htm *.html)",
                           "CSV-file (*.csv)", "XML file (*.xml)", "PDF file (*.pdf)", "JSON file (*.json)"}));
    // Types count from 0, so 2 is the HTML entry of the list above, chosen by type 'h' on the
    // command line.
    EXPECT_EQ(dialogs.saveCalls[0].type, 2);
    // The extension is already added when the dialog first opens, not only after the user
    // confirms.
    EXPECT_EQ(Str(dialogs.saveCalls[0].name), tree.Path("exists.html"));
    EXPECT_EQ(Str(dialogs.saveCalls[1].name), tree.Path("exists.html"));
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].icon, QMessageBox::Information);
    EXPECT_EQ(dialogs.questions[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(Str(dialogs.questions[0].text),
              "The file\n" + tree.Path("exists.html") + "\nalready exists. Do you want to overwrite it?");
    // The old content shows that neither No nor Cancel touched the file.
    EXPECT_EQ(testsupport::ReadFile(tree.Path("exists.html")), "old");
    EXPECT_EQ(window->lastRun(), nullptr);
}

}  // namespace
}  // namespace uitest

#include "MainWindowTest.moc"
