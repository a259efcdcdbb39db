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

class ColumnsDialog final : public QDialog {
    Q_OBJECT
public:
    explicit ColumnsDialog(DialogContext& ctx, QWidget* parent = nullptr);
    ~ColumnsDialog() override;

public slots:
    void accept() override;  // OK

private slots:
    void showHelp();

private:
    void BuildControls();
    void SetCaptions();
    void LoadSettings();

    DialogContext& ctx_;
    std::unique_ptr<KeyPreview> keys_;

    QGroupBox* fileViewBox_ = nullptr;
    std::array<QCheckBox*, 5> fileColumns_{};  // in the order of Settings::FShow
    QGroupBox* directoryViewBox_ = nullptr;
    std::array<QCheckBox*, 4> dirColumns_{};  // in the order of Settings::TShow
    QLabel* levelLabel_ = nullptr;
    QLineEdit* levelEdit_ = nullptr;
    QLabel* levelHintLabel_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
};

}  // namespace kartolin::ui
