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

class FilterDialog final : public QDialog {
    Q_OBJECT
public:
    // `makeFilterLabel` rebuilds the main window's filter description after OK (nothing
    // when empty).
    FilterDialog(DialogContext& ctx, std::function<void()> makeFilterLabel, QWidget* parent = nullptr);
    ~FilterDialog() override;

public slots:
    void accept() override;  // OK

private:
    void BuildControls();
    void SetCaptions();
    void LoadSettings();
    // Attribute row `row`: state 1 selects Y, 2 "?", 0 N; any other state changes nothing.
    void SetAttributeChoice(int row, int state);
    // 0, 1 or 2 for the selected option of the row (N, Y, ?); 0 when none is selected.
    int16_t GetAttributeChoice(int row) const;

    DialogContext& ctx_;
    std::function<void()> makeFilterLabel_;
    std::unique_ptr<KeyPreview> keys_;

    QCheckBox* nameSwitch_ = nullptr;
    QLineEdit* namePatternsEdit_ = nullptr;
    QCheckBox* sizeSwitch_ = nullptr;
    QComboBox* sizeComparisonCombo_ = nullptr;
    QLineEdit* sizeEdit_ = nullptr;
    QLabel* sizeUnitLabel_ = nullptr;
    QCheckBox* dateSwitch_ = nullptr;
    QLabel* dateFromLabel_ = nullptr;
    QDateEdit* dateFromEdit_ = nullptr;
    QLabel* dateToLabel_ = nullptr;
    QDateEdit* dateToEdit_ = nullptr;
    QCheckBox* attributeSwitch_ = nullptr;
    QLabel* setHeading_ = nullptr;
    QLabel* eitherHeading_ = nullptr;
    QLabel* clearHeading_ = nullptr;
    std::array<QRadioButton*, 5> setOptions_{};
    std::array<QRadioButton*, 5> eitherOptions_{};
    std::array<QRadioButton*, 5> clearOptions_{};
    std::array<QButtonGroup*, 5> attributeGroups_{};
    std::array<QLabel*, 5> attributeLabels_{};  // the names of the rows
    QLabel* orderLabel_ = nullptr;
    QRadioButton* orderByName_ = nullptr;
    QRadioButton* orderByExtension_ = nullptr;
    QRadioButton* orderByShortName_ = nullptr;
    QRadioButton* orderBySize_ = nullptr;
    QRadioButton* orderByDate_ = nullptr;
    QButtonGroup* orderGroup_ = nullptr;
    QRadioButton* ascendingOption_ = nullptr;
    QRadioButton* descendingOption_ = nullptr;
    QButtonGroup* directionGroup_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace kartolin::ui
