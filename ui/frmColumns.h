// The Columns dialog: the columns of the file view and the directory view, and how many
// subdirectory levels a listing descends (0 for all). OK stores them and saves the
// columns group; a level that is not a whole number from 0 up is refused.
#pragma once

#include <QDialog>

#include <array>
#include <memory>

#include "ui/widgets/DialogContext.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kartolin::ui {

class KeyPreview;

class frmColumns final : public QDialog {
    Q_OBJECT
public:
    explicit frmColumns(DialogContext& ctx, QWidget* parent = nullptr);
    ~frmColumns() override;

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

private:
    void BuildControls();
    void SetCaptions();
    void Form_Load();

    DialogContext& ctx_;
    std::unique_ptr<KeyPreview> keys_;

    QGroupBox* Frame2 = nullptr;
    std::array<QCheckBox*, 5> fileColumns_{};  // chkName, chkDOS, chkSize, chkTime, chkAttr
    QGroupBox* Frame1 = nullptr;
    std::array<QCheckBox*, 4> dirColumns_{};   // chkTFiles, chkTSize, chkTTFiles, chkTTSize
    QLabel* Label33 = nullptr;
    QLineEdit* txtLevel = nullptr;
    QLabel* Label34 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
};

}  // namespace kartolin::ui
