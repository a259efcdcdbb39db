// The Filter dialog: which names, sizes, modification dates and attributes the next
// listing shows, and in which order. Filled from the settings when it opens; OK stores
// every value, saves the filter group and rebuilds the main window's filter description;
// Cancel changes nothing. Each control carries its name as objectName ("chkName", ...).
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "ui/widgets/DialogContext.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kartolin::ui {

class KeyPreview;

class frmFilter final : public QDialog {
    Q_OBJECT
public:
    // `makeFilterLabel` rebuilds the main window's filter description after OK (nothing
    // when empty).
    frmFilter(DialogContext& ctx, std::function<void()> makeFilterLabel, QWidget* parent = nullptr);
    ~frmFilter() override;

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void BuildControls();
    void SetCaptions();
    void Form_Load();
    // Attribute row `row`: state 1 selects Y, 2 "?", 0 N; any other state changes nothing.
    void SetAttributeChoice(int row, int state);
    // 0, 1 or 2 for the selected option of the row (N, Y, ?); 0 when none is selected.
    int16_t GetAttributeChoice(int row) const;

    DialogContext& ctx_;
    std::function<void()> makeFilterLabel_;
    std::unique_ptr<KeyPreview> keys_;

    QCheckBox* chkName = nullptr;
    QLineEdit* txtName = nullptr;
    QCheckBox* chkSize = nullptr;
    QComboBox* cmbSize = nullptr;
    QLineEdit* txtSize = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* chkDate = nullptr;
    QLabel* Label1 = nullptr;
    QDateEdit* DTPickMin = nullptr;
    QLabel* Label3 = nullptr;
    QDateEdit* DTPickMax = nullptr;
    QCheckBox* chkAttr = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label20 = nullptr;
    QLabel* Label21 = nullptr;
    std::array<QRadioButton*, 5> chkY{};
    std::array<QRadioButton*, 5> chkX{};
    std::array<QRadioButton*, 5> chkN{};
    std::array<QButtonGroup*, 5> attrGroups_{};
    std::array<QLabel*, 5> rowLabels_{};  // Label13, Label18, Label17, Label16, Label15
    QLabel* Label23 = nullptr;
    QRadioButton* optName = nullptr;
    QRadioButton* optExt = nullptr;
    QRadioButton* optDOS = nullptr;
    QRadioButton* optSize = nullptr;
    QRadioButton* optDate = nullptr;
    QButtonGroup* orderGroup_ = nullptr;
    QRadioButton* optAZ = nullptr;
    QRadioButton* optZA = nullptr;
    QButtonGroup* directionGroup_ = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace kartolin::ui
