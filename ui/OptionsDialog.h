// The Options dialog: text output, printer, fonts, header and footer, and language, on
// five tabs. While it is open the settings change only in the margin unit (and, through
// the printer dialog, in the printer settings). OK checks the margins against the strips
// the printer cannot reach, copies every value into the settings and saves the options
// and printer groups; Cancel restores the unit and discards the rest. The open tab is
// kept in the settings store under "LastTab" whenever the dialog closes.
//
// Files: OptionsDialog.cpp (load, keys, margin check, OK and Cancel), OptionsDialogPages.cpp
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

class QButtonGroup;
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

class OptionsDialog final : public QDialog {
    Q_OBJECT
public:
    // `surface` is the printer the margins are checked against and the printer dialog
    // lists; `dataDir` holds the language files. The program file is chosen with the
    // context's Open dialog.
    OptionsDialog(DialogContext& ctx, printer::PageSurface& surface, std::string dataDir,
                  FontChooser chooseFont = NativeFontChooser(), QWidget* parent = nullptr);
    ~OptionsDialog() override;

    // The 1-based number of the selected tab; selecting one puts the focus on its first field.
    int CurrentTab() const;
    void SelectTab(int tab);

    void reject() override;  // Cancel, Escape or the window frame: the unit as it was

protected:
    void done(int result) override;  // every close: LastTab

public slots:
    void accept() override;  // OK

private slots:
    void showHelp();
    void browseViewer();
    void chooseListingFont();
    void chooseHeaderFooterFont();
    void updateHeaderFooterFont();
    void choosePrinter();

private:
    // Building (OptionsDialogPages.cpp).
    void BuildControls();
    QWidget* BuildGeneralPage();
    QWidget* BuildPrinterPage();
    QWidget* BuildFontPage();
    QWidget* BuildHeaderFooterPage();
    QWidget* BuildLanguagePage();
    void SetCaptions();

    void LoadSettings();
    bool HandleKey(QKeyEvent& key);
    void ShowMarginUnit(bool inches);
    void ShowFontLabels();
    std::size_t InstalledPrinterCount() const;  // 0 also when the list cannot be read
    // Brings the tab that holds `field` to the front, then refuses its text.
    void Refuse(const QString& text, QWidget* field);
    // Every box that must hold a number does; false (after a message) when one does not.
    bool CheckNumbers();
    bool CheckMargins();
    // Margins that leave less than the smallest text area are refused, the focus on the
    // widest of the margins in the direction that lacks room.
    bool CheckRoom();

    DialogContext& ctx_;
    printer::PageSurface& surface_;
    std::string dataDir_;
    FontChooser chooseFont_;
    std::unique_ptr<KeyPreview> keys_;

    // The dialog's own fields.
    bool inchesAtLoad_ = false;
    bool marginsEdited_ = false;
    std::string chosenFontName_;
    int16_t chosenFontSize_ = 0;
    std::string chosenHeaderFooterFontName_;
    int16_t chosenHeaderFooterFontSize_ = 0;
    std::vector<std::string> languageFiles_;
    int languageCount_ = 0;

    QTabWidget* tabs_ = nullptr;
    std::array<QWidget*, kOptionTabs> pages_{};
    std::array<QWidget*, kOptionTabs> firstFields_{};  // where the focus goes on each page
    // General
    QLabel* viewerLabel_ = nullptr;
    QLineEdit* viewerEdit_ = nullptr;
    QPushButton* browseButton_ = nullptr;
    QLabel* widthLabel_ = nullptr;
    QLineEdit* widthEdit_ = nullptr;
    QLabel* widthUnitLabel_ = nullptr;
    QLabel* heightLabel_ = nullptr;
    QLineEdit* heightEdit_ = nullptr;
    QLabel* heightUnitLabel_ = nullptr;
    QLabel* dateFormatLabel_ = nullptr;
    QComboBox* dateFormatCombo_ = nullptr;
    QLabel* marginUnitCaption_ = nullptr;
    QRadioButton* inchesOption_ = nullptr;
    QRadioButton* millimetresOption_ = nullptr;
    QButtonGroup* unitGroup_ = nullptr;
    QCheckBox* exitWhenDoneCheck_ = nullptr;
    QCheckBox* filesFirstCheck_ = nullptr;
    QCheckBox* emptyDirsCheck_ = nullptr;
    // Printer
    QLabel* printerLabel_ = nullptr;
    QPushButton* printerButton_ = nullptr;
    QLabel* marginLeftLabel_ = nullptr;
    QLineEdit* marginLeftEdit_ = nullptr;
    QLabel* marginRightLabel_ = nullptr;
    QLineEdit* marginRightEdit_ = nullptr;
    QLabel* marginTopLabel_ = nullptr;
    QLineEdit* marginTopEdit_ = nullptr;
    QLabel* marginBottomLabel_ = nullptr;
    QLineEdit* marginBottomEdit_ = nullptr;
    std::array<QLabel*, 4> marginUnitLabels_{};  // left, right, top, bottom
    QGroupBox* orientationBox_ = nullptr;
    QLabel* orientationLabel_ = nullptr;
    QButtonGroup* orientationGroup_ = nullptr;
    QRadioButton* portraitOption_ = nullptr;
    ClickablePicture* portraitPicture_ = nullptr;
    QRadioButton* landscapeOption_ = nullptr;
    ClickablePicture* landscapePicture_ = nullptr;
    QLabel* copiesLabel_ = nullptr;
    QLineEdit* copiesEdit_ = nullptr;
    QLabel* paperLabel_ = nullptr;
    QComboBox* paperBox_ = nullptr;  // "(from the locale)", then the papers by name
    // Font
    QLabel* listingFontCaption_ = nullptr;
    QLabel* listingFontLabel_ = nullptr;
    QPushButton* listingFontButton_ = nullptr;
    QLabel* headerFooterFontCaption_ = nullptr;
    QCheckBox* smallHeaderFooterFontCheck_ = nullptr;
    QLabel* headerFooterFontLabel_ = nullptr;
    QPushButton* headerFooterFontButton_ = nullptr;
    // Header/Footer
    std::array<QLabel*, 7> codeLabels_{};  // %p, %l, %f, %g, %d, %t, %n
    QLabel* headerLabel_ = nullptr;
    QLineEdit* headerEdit_ = nullptr;
    QLabel* footerLabel_ = nullptr;
    QLineEdit* footerEdit_ = nullptr;
    // Language
    QLabel* languageLabel_ = nullptr;
    QComboBox* languageCombo_ = nullptr;
    // Below the tabs
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
};

}  // namespace kartolin::ui
