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

class PrinterDialog final : public QDialog {
    Q_OBJECT
public:
    PrinterDialog(ui::DialogContext& ctx, printer::PageSurface& surface, QWidget* parent = nullptr);
    ~PrinterDialog() override;

public slots:
    void accept() override;  // OK

private:
    void BuildControls();
    void SetCaptions();
    void LoadSettings();
    // 1 for the first duplex option, 2 for the second, else 3 (also when none is chosen).
    int GetDuplexChoice() const;

    ui::DialogContext& ctx_;
    printer::PageSurface& surface_;
    std::unique_ptr<ui::KeyPreview> keys_;

    QComboBox* printerCombo_ = nullptr;
    QLabel* qualityLabel_ = nullptr;
    QComboBox* qualityCombo_ = nullptr;
    QLabel* paperBinLabel_ = nullptr;
    QComboBox* paperBinCombo_ = nullptr;
    QGroupBox* duplexBox_ = nullptr;
    QButtonGroup* duplexGroup_ = nullptr;
    std::array<QRadioButton*, 3> duplexOptions_{};
    std::array<ui::ClickablePicture*, 3> duplexPictures_{};
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace kartolin::ui
