// The Format dialog: the listing style, with a preview of what each style prints. OK
// stores the style read from the buttons and saves it; Columns opens the Columns dialog,
// whose changes stay even when this dialog is cancelled.
#pragma once

#include <QDialog>
#include <QPixmap>

#include <array>
#include <functional>
#include <memory>

#include "ui/widgets/DialogContext.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kartolin::ui {

class KeyPreview;

class frmFormat final : public QDialog {
    Q_OBJECT
public:
    // `makeFormatLabel` rebuilds the main window's style label after OK (nothing when empty).
    frmFormat(DialogContext& ctx, std::function<void()> makeFormatLabel, QWidget* parent = nullptr);
    ~frmFormat() override;

    // The style whose preview picPreview shows; -1 before any.
    int PreviewStyle() const { return previewStyle_; }

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void Command1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void SetCaptions();
    void RenderPreviews();
    int ReadFormatFromButtons() const;
    // A style 0..5 selects its button and shows its preview; -1 reads the style from the
    // buttons; any other value changes nothing.
    void ShowFormat(int value);

    DialogContext& ctx_;
    std::function<void()> makeFormatLabel_;
    std::unique_ptr<KeyPreview> keys_;
    std::array<QPixmap, 6> previews_;
    int previewStyle_ = -1;

    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    // optNoSub, optSub, optSubTree, optTree, optFull, optFind: index = style value.
    std::array<QRadioButton*, 6> options_{};
    QLabel* picPreview = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* Command1 = nullptr;
};

}  // namespace kartolin::ui
