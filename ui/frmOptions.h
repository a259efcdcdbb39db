// The Options dialog: text output, printer, fonts, header and footer, and language, on
// five tabs. While it is open the settings change only in the margin unit (and, through
// the printer dialog, in the printer settings). OK checks the margins against the strips
// the printer cannot reach, copies every value into the settings and saves the options
// and printer groups; Cancel restores the unit and discards the rest. The open tab is
// kept in the settings store under "LastTab" whenever the dialog closes.
//
// Files: frmOptions.cpp (load, keys, margin check, OK and Cancel), frmOptionsPages.cpp
// (the controls of the five pages and their captions).
#pragma once

#include <QDialog>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "printer/PageSurface.h"
#include "ui/widgets/Choosers.h"
#include "ui/widgets/DialogContext.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kartolin::ui {

class ClickablePicture;
class KeyPreview;

inline constexpr int kOptionTabs = 5;
inline constexpr std::string_view kLastTabKey = "LastTab";

class frmOptions final : public QDialog {
    Q_OBJECT
public:
    // `surface` is the printer the margins are checked against and the printer dialog
    // lists; `dataDir` holds the language files. The program file is chosen with the
    // context's Open dialog.
    frmOptions(DialogContext& ctx, printer::PageSurface& surface, std::string dataDir,
               FontChooser chooseFont = NativeFontChooser(), QWidget* parent = nullptr);
    ~frmOptions() override;

    // The 1-based number of the selected tab.
    int CurrentTab() const;
    void SelectTab(int tab);

    void reject() override;  // Cancel, Escape or the window frame: the unit as it was

protected:
    void done(int result) override;  // every close: LastTab

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void cmdBrowse_Click();
    void cmdFont_Click();
    void cmdFontHF_Click();
    void chkFontHF_Click();
    void cmdPrinter_Click();

private:
    // Building (frmOptionsPages.cpp).
    void BuildControls();
    QWidget* BuildGeneralPage();
    QWidget* BuildPrinterPage();
    QWidget* BuildFontPage();
    QWidget* BuildHeaderFooterPage();
    QWidget* BuildLanguagePage();
    void SetCaptions();

    void Form_Load();
    bool Form_KeyDown(QKeyEvent& key);
    void ShowMarginUnit(bool inches);
    void ShowFontLabels();
    std::size_t InstalledPrinterCount() const;  // 0 also when the list cannot be read
    // Brings the tab that holds `field` to the front, then refuses its text.
    void Refuse(const std::string& text, QWidget* field);
    // Every box that must hold a number does; false (after a message) when one does not.
    bool CheckNumbers();
    bool CheckMargins();

    DialogContext& ctx_;
    printer::PageSurface& surface_;
    std::string dataDir_;
    FontChooser chooseFont_;
    std::unique_ptr<KeyPreview> keys_;

    // The dialog's own fields.
    bool InchesAtLoad = false;
    bool MarginsEdited = false;
    std::string ChosenFontName;
    int16_t ChosenFontSize = 0;
    std::string ChosenFontNameHF;
    int16_t ChosenFontSizeHF = 0;
    std::vector<std::string> LanguageFiles;
    int LanguageCount = 0;

    QTabWidget* TabStrip = nullptr;
    std::array<QWidget*, kOptionTabs> Frame{};
    // General
    QLabel* Label31 = nullptr;
    QLineEdit* txtViewer = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* txtWidth = nullptr;
    QLabel* Label32 = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* txtHeight = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbDate = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* optInches = nullptr;
    QRadioButton* optMilimeter = nullptr;
    QCheckBox* chkExit = nullptr;
    QCheckBox* chkFF = nullptr;
    QCheckBox* chkEmptyDirs = nullptr;
    // Printer
    QLabel* lblPrinter = nullptr;
    QPushButton* cmdPrinter = nullptr;
    QLabel* Label27 = nullptr;
    QLineEdit* txtLeft = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* txtRight = nullptr;
    QLabel* Label26 = nullptr;
    QLineEdit* txtTop = nullptr;
    QLabel* Label25 = nullptr;
    QLineEdit* txtBottom = nullptr;
    std::array<QLabel*, 4> LabelMM{};  // LabelMM1 .. LabelMM4
    QGroupBox* Frame7 = nullptr;
    QLabel* Label29 = nullptr;
    QRadioButton* optPort = nullptr;
    ClickablePicture* picPort = nullptr;
    QRadioButton* optLand = nullptr;
    ClickablePicture* picLand = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* txtCopies = nullptr;
    // Font
    QLabel* Label18 = nullptr;
    QLabel* lblFont = nullptr;
    QPushButton* cmdFont = nullptr;
    QLabel* Label20 = nullptr;
    QCheckBox* chkFontHF = nullptr;
    QLabel* lblFontHF = nullptr;
    QPushButton* cmdFontHF = nullptr;
    // Header/Footer
    std::array<QLabel*, 7> codeLabels_{};  // Label3, Label17, Label4, Label15, Label5, Label6, Label7
    QLabel* Label9 = nullptr;
    QLineEdit* txtHeader = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* txtFooter = nullptr;
    // Language
    QLabel* Label16 = nullptr;
    QComboBox* cmbLang = nullptr;
    // Below the tabs
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
};

}  // namespace kartolin::ui
