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

namespace mdlUi {
class ClickablePicture;
class KeyPreview;
}  // namespace mdlUi

namespace mdlPrintPrinter::qt {

class frmPrinter final : public QDialog {
    Q_OBJECT
public:
    frmPrinter(mdlUi::DialogContext& ctx, PageSurface& surface, QWidget* parent = nullptr);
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

    mdlUi::DialogContext& ctx_;
    PageSurface& surface_;
    std::unique_ptr<mdlUi::KeyPreview> keys_;

    QComboBox* cmbPrinter = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbQuality = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* cmbPaperBin = nullptr;
    QGroupBox* fraDuplex = nullptr;
    std::array<QRadioButton*, 3> optDuplex{};
    std::array<mdlUi::ClickablePicture*, 3> picDuplex{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace mdlPrintPrinter::qt
