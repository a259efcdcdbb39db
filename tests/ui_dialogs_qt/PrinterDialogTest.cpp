// The printer dialog: printer list, the code mappings of duplex, quality and paper bin,
// the duplex drawings, and Cancel.
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "ui/PrinterDialog.h"
#include "tests/ui_dialogs_qt/DialogFixture.h"
#include "tests/printer/RecordingSurface.h"
#include "lang/Msg.h"

using namespace kartolin;
using kartolin::lang::Msg;

namespace {

using ui::PrinterDialog;

// Works the printer dialog through its named controls and compares the settings before and after.
// Starting values go into settings before Open, the controls then show them as positions, and
// cmdOK turns the positions back into codes, while cmdCancel must leave the fields as they were.
// The dialog and the test share the fixture's settings, so results are read there and not from the
// dialog.
class PrinterDialogTest : public dialogtest::DialogTest {
protected:
    std::unique_ptr<PrinterDialog> Open() {
        auto dialog = std::make_unique<PrinterDialog>(Context(), surface);
        dialog->show();
        return dialog;
    }
    // Position of the checked duplex button, or -1 when none of the three is checked; the stored
    // duplex code is this position plus one.
    static int CheckedDuplex(QWidget& dialog) {
        for (int i = 0; i < 3; ++i) {
            if (Control<QRadioButton>(dialog, ("optDuplex" + std::to_string(i)).c_str())->isChecked()) return i;
        }
        return -1;
    }
    printertest::RecordingSurface surface;
};

TEST_F(PrinterDialogTest, CodesMapToTheControlsAndBack) {
    // One row is the codes put in, the positions the controls must show for them, and the codes OK
    // must store.
    struct Case {
        int16_t duplex, quality, bin;
        int shownDuplex, shownQuality, shownBin;  // -1: no choice
        int16_t storedDuplex, storedQuality, storedBin;
    };
    // Duplex and bin codes are position plus one, and quality runs downwards from -1, so -3 is
    // position 2 and -4 is position 3. Codes outside these ranges, such as quality 300 or bin -7,
    // select nothing, and OK then replaces them: 4, -5, 5 comes back as 3, 0, 0.
    const std::vector<Case> cases = {
        {1, -2, 1, 0, 1, 0, 1, -2, 1},                                   // the defaults: Simplex, Low, Upper
        {2, -1, 2, 1, 0, 1, 2, -1, 2},   {3, -3, 3, 2, 2, 2, 3, -3, 3},  // Medium
        {3, -4, 4, 2, 3, 3, 3, -4, 4},                                   // High, Manual
        {0, 0, 0, -1, -1, -1, 3, 0, 0},                                  // no choice: duplex 3, quality and bin 0
        {4, -5, 5, -1, -1, -1, 3, 0, 0}, {-1, 300, -7, -1, -1, -1, 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.duplex << " " << c.quality << " " << c.bin);
        settings.PrinterDuplex = c.duplex;
        settings.PrinterQuality = c.quality;
        settings.PrinterPaperBin = c.bin;
        // A new dialog for each row, opened after the codes are set so that it shows this row's
        // values.
        auto dialog = Open();
        EXPECT_EQ(CheckedDuplex(*dialog), c.shownDuplex);
        EXPECT_EQ(Control<QComboBox>(*dialog, "cmbQuality")->currentIndex(), c.shownQuality);
        EXPECT_EQ(Control<QComboBox>(*dialog, "cmbPaperBin")->currentIndex(), c.shownBin);
        Control<QPushButton>(*dialog, "cmdOK")->click();
        EXPECT_EQ(settings.PrinterDuplex, c.storedDuplex);
        EXPECT_EQ(settings.PrinterQuality, c.storedQuality);
        EXPECT_EQ(settings.PrinterPaperBin, c.storedBin);
    }
    // OK changes the settings in memory only; nothing has reached the store after all the rows.
    EXPECT_FALSE(StoreWritten()) << "the Options dialog saves the printer settings";
}

TEST_F(PrinterDialogTest, ListsTheInstalledPrintersAndSelectsTheCurrentOne) {
    settings.PrinterName = "Laser";
    {
        // The inner block destroys this dialog before the printer name changes and the second one
        // opens.
        auto dialog = Open();
        auto* printers = Control<QComboBox>(*dialog, "cmbPrinter");
        ASSERT_EQ(printers->count(), 2);
        EXPECT_EQ(printers->itemText(0), "Office");
        EXPECT_EQ(printers->currentText(), "Laser");
        EXPECT_EQ(Control<QComboBox>(*dialog, "cmbQuality")->itemText(2), "Medium");
        EXPECT_EQ(Control<QRadioButton>(*dialog, "optDuplex1")->text().toStdString(), messages[Msg::DuplexHorizontal]);
    }
    // A name that is not in the list leaves the box without a selection, and OK then overwrites
    // the stored name.
    settings.PrinterName = "Gone";
    auto dialog = Open();
    EXPECT_EQ(Control<QComboBox>(*dialog, "cmbPrinter")->currentIndex(), -1);
    Control<QPushButton>(*dialog, "cmdOK")->click();
    EXPECT_EQ(settings.PrinterName, "") << "with no printer chosen the empty text is stored";
}

TEST_F(PrinterDialogTest, ClickingADrawingSelectsItsOption) {
    auto dialog = Open();
    // The drawing picDuplex1 stands for the button optDuplex1, so position 1 is checked and OK
    // stores code 2.
    QTest::mouseClick(Control<QWidget>(*dialog, "picDuplex1"), Qt::LeftButton);
    EXPECT_EQ(CheckedDuplex(*dialog), 1);
    Control<QPushButton>(*dialog, "cmdOK")->click();
    EXPECT_EQ(settings.PrinterDuplex, 2);
}

TEST_F(PrinterDialogTest, CancelChangesNothing) {
    settings.PrinterName = "Office";
    // A copy taken before the dialog opens, because the dialog works on the same settings object.
    const settings::Settings before = settings;
    auto dialog = Open();
    Control<QComboBox>(*dialog, "cmbPrinter")->setCurrentIndex(1);
    Control<QComboBox>(*dialog, "cmbQuality")->setCurrentIndex(3);
    Control<QComboBox>(*dialog, "cmbPaperBin")->setCurrentIndex(3);
    Control<QRadioButton>(*dialog, "optDuplex2")->click();
    // Qt matches window shortcuts only in the active window, so the dialog is activated before F1
    // is sent.
    dialog->activateWindow();
    QTest::keyClick(Control<QComboBox>(*dialog, "cmbPrinter"), Qt::Key_F1);
    EXPECT_EQ(helpCalls, 1);
    // The dialog is still open after the help call, with the changed choices in it, when Cancel is
    // pressed.
    Control<QPushButton>(*dialog, "cmdCancel")->click();
    EXPECT_EQ(settings.PrinterName, before.PrinterName);
    EXPECT_EQ(settings.PrinterDuplex, before.PrinterDuplex);
    EXPECT_EQ(settings.PrinterQuality, before.PrinterQuality);
    EXPECT_EQ(settings.PrinterPaperBin, before.PrinterPaperBin);
    EXPECT_EQ(settings.PrinterCopies, before.PrinterCopies);
}

}  // namespace
