// The printer dialog: which installed printer to use, its duplex mode, print quality and
// paper bin. OK writes the four settings (the Options dialog saves them with its own OK);
// Cancel changes nothing. Opened from the Options dialog's printer button.
#pragma once

#include <QDialog>

#include <array>
#include <memory>

#include "printer/PageSurface.h"
#include "ui/widgets/DialogContext.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kartolin::ui {
class ClickablePicture;
class KeyPreview;
}  // namespace kartolin::ui

namespace kartolin::ui {

class frmPrinter final : public QDialog {
    Q_OBJECT
public:
    frmPrinter(ui::DialogContext& ctx, printer::PageSurface& surface, QWidget* parent = nullptr);
    ~frmPrinter() override;

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void BuildControls();
    void SetCaptions();
    void Form_Load();
    // 1 for the first duplex option, 2 for the second, else 3 (also when none is chosen).
    int GetDuplexChoice() const;

    ui::DialogContext& ctx_;
    printer::PageSurface& surface_;
    std::unique_ptr<ui::KeyPreview> keys_;

    QComboBox* cmbPrinter = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbQuality = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* cmbPaperBin = nullptr;
    QGroupBox* fraDuplex = nullptr;
    std::array<QRadioButton*, 3> optDuplex{};
    std::array<ui::ClickablePicture*, 3> picDuplex{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace kartolin::ui
