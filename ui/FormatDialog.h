// The Format dialog: the listing style, with a preview of what each style prints. OK
// stores the style read from the buttons and saves it; Columns opens the Columns dialog,
// whose changes stay even when this dialog is cancelled.
#pragma once

#include <QDialog>
#include <QPixmap>

#include <array>
#include <functional>
#include <memory>

#include "findimport/FindWindowSource.h"
#include "ui/widgets/DialogContext.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kartolin::ui {

class KeyPreview;

class FormatDialog final : public QDialog {
    Q_OBJECT
public:
    // `makeFormatLabel` rebuilds the main window's style label after OK (nothing when empty).
    // Without search windows (`findWindowsExist` false, as on Linux) the Find-window style
    // is shown disabled, with a tooltip that says why.
    FormatDialog(DialogContext& ctx, std::function<void()> makeFormatLabel,
                 bool findWindowsExist = findimport::kPlatformHasFindWindows, QWidget* parent = nullptr);
    ~FormatDialog() override;

    // The style whose preview the picture shows; -1 before any.
    int PreviewStyle() const { return previewStyle_; }

public slots:
    void accept() override;  // OK

private slots:
    void editColumns();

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
    bool findWindowsExist_;
    std::unique_ptr<KeyPreview> keys_;
    std::array<QPixmap, 6> previews_;
    int previewStyle_ = -1;

    QGroupBox* styleBox_ = nullptr;
    QLabel* styleCaption_ = nullptr;
    // "optNoSub", "optSub", "optSubTree", "optTree", "optFull", "optFind": index = style value.
    std::array<QRadioButton*, 6> styleOptions_{};
    QButtonGroup* styleGroup_ = nullptr;
    QLabel* previewPicture_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* columnsButton_ = nullptr;
};

}  // namespace kartolin::ui
