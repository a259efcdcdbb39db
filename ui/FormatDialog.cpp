/*
 * Offers six listing styles as radio buttons beside a picture of the checked one. The
 * constructor's order matters: the buttons must exist before they get captions, and the pictures
 * must be rendered before ShowFormat displays one. Later selections come back through the button
 * group's signal into ShowFormat, which reads the style from the buttons. The chosen style reaches
 * the settings only in accept, while the Columns dialog works on the shared context directly and
 * has the pictures rendered again.
 */
#include "ui/FormatDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/ColumnsDialog.h"
#include "ui/widgets/CommandButtons.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/KeyPreview.h"
#include "ui/widgets/KeyboardOrder.h"
#include "ui/widgets/PreviewListing.h"
#include "ui/widgets/PreviewPicture.h"
#include "lang/Msg.h"

namespace kartolin::ui {

using lang::Msg;

namespace {
// Both arrays run in the order of the style values, which also serve as button ids and as indexes
// into previews_. Reordering one array alone would put the wrong caption on a button.
constexpr std::array<const char*, 6> kOptionNames{"optNoSub", "optSub", "optSubTree", "optTree", "optFull", "optFind"};
constexpr std::array<Msg, 6> kOptionMessages{
    Msg::FormatNoSubdirectories, Msg::FormatWithSubdirectories, Msg::FormatTree,
    Msg::DirectoryView,          Msg::StyleFullPathList,        Msg::StyleFindList};
constexpr int kPreviewLines = 30;
constexpr double kPreviewPoints = 6.5;
}  // namespace

FormatDialog::FormatDialog(DialogContext& ctx, std::function<void()> makeFormatLabel, bool findWindowsExist,
                           QWidget* parent)
    : QDialog(parent), ctx_(ctx), makeFormatLabel_(std::move(makeFormatLabel)), findWindowsExist_(findWindowsExist) {
    setWindowTitle(QStringLiteral("Kartolin - Output Format"));
    BuildControls();
    SetCaptions();
    RenderPreviews();
    // A stored value outside 0..5 makes this call check no button and show no picture.
    ShowFormat(ctx_.settings.Format);
    MakeOkTheDefault(*this, *okButton_);
    if (QAbstractButton* chosen = EnterAtChecked(*styleGroup_)) chosen->setFocus();
    keys_ = std::make_unique<KeyPreview>(this, HelpKey(ctx_.showHelp));
}

// Defined here because the unique_ptr needs the complete KeyPreview type to delete it, and the
// header only declares that class.
FormatDialog::~FormatDialog() = default;

void FormatDialog::BuildControls() {
    styleBox_ = Named<QGroupBox>("Frame1");
    styleCaption_ = Named<QLabel>("Label1");
    styleGroup_ = new QButtonGroup(this);
    auto* column = new QVBoxLayout(styleBox_);
    column->addWidget(styleCaption_);
    for (std::size_t i = 0; i < styleOptions_.size(); ++i) {
        styleOptions_[i] = Named<QRadioButton>(kOptionNames[i]);
        styleGroup_->addButton(styleOptions_[i], static_cast<int>(i));
        column->addWidget(styleOptions_[i]);
        // Double-clicking a style is OK, except for the Find-window list.
        if (i != static_cast<std::size_t>(settings::kFindWindowList)) styleOptions_[i]->installEventFilter(this);
    }
    column->addStretch();
    // Clicks and the arrow keys alike: the preview follows the selection.
    connect(styleGroup_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // A change of style also signals for the button that goes off; only the one that goes on
        // leads to a new picture.
        if (checked) ShowFormat(-1);
    });
    QRadioButton* findStyle = styleOptions_[settings::kFindWindowList];
    // Disabling stops the user's clicks, not setChecked: a stored Find-window style is still
    // checked by ShowFormat, and OK then stores it again.
    findStyle->setEnabled(findWindowsExist_);
    findStyle->setToolTip(Message(ctx_, findWindowsExist_ ? Msg::TipFindStyle : Msg::TipFindStyleUnavailable));

    previewPicture_ = Named<QLabel>("picPreview");
    previewPicture_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    previewPicture_->setToolTip(Message(ctx_, Msg::TipPreview));

    const CommandButtons commands = MakeCommandButtons(WithHelp::No);
    okButton_ = commands.ok;
    cancelButton_ = commands.cancel;
    QDialogButtonBox* buttons = commands.box;
    columnsButton_ = Named<QPushButton>("Command1");
    connect(okButton_, &QPushButton::clicked, this, &FormatDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(columnsButton_, &QPushButton::clicked, this, &FormatDialog::editColumns);

    auto* body = new QHBoxLayout;
    body->addWidget(styleBox_);
    body->addWidget(previewPicture_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(columnsButton_);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(bottom);
}

void FormatDialog::SetCaptions() {
    for (std::size_t i = 0; i < styleOptions_.size(); ++i) styleOptions_[i]->setText(Message(ctx_, kOptionMessages[i]));
    styleCaption_->setText(Message(ctx_, Msg::FileView));
    okButton_->setText(Message(ctx_, Msg::OkButton));
    cancelButton_->setText(Message(ctx_, Msg::CancelButton));
    columnsButton_->setText(Message(ctx_, Msg::ColumnsButton));
}

// Renders all six styles from the current settings, so switching styles later only swaps pictures.
// It must run again whenever a setting that shapes them changes.
void FormatDialog::RenderPreviews() {
    const QFont font = PreviewFont(kPreviewPoints);
    // A default QSize is invalid, with -1 for width and height, so the first picture's size always
    // replaces it.
    QSize largest;
    for (int style = 0; style < static_cast<int>(previews_.size()); ++style) {
        const std::string text = PreviewText(style, ctx_.settings, ctx_.messages, ctx_.locale);
        previews_[static_cast<std::size_t>(style)] = PaperPicture(ToQt(text), font, kPreviewLines);
        largest = largest.expandedTo(previews_[static_cast<std::size_t>(style)].size());
    }
    // The picture keeps one size, so the dialog does not jump from style to style.
    previewPicture_->setMinimumSize(largest);
    // During construction previewStyle_ is still -1 and nothing is shown yet. On later calls the
    // label still holds its own copy of the old pixmap, so the new one has to be set explicitly.
    if (previewStyle_ >= 0) previewPicture_->setPixmap(previews_[static_cast<std::size_t>(previewStyle_)]);
}

// Style 4, the full path list, is not tested but serves as the fallback, so the result is a valid
// style even when no button is checked.
int FormatDialog::ReadFormatFromButtons() const {
    for (const int style : {0, 1, 2, 3, 5}) {
        if (styleOptions_[static_cast<std::size_t>(style)]->isChecked()) return style;
    }
    return settings::kFullPathList;
}

void FormatDialog::ShowFormat(int value) {
    if (value == -1) value = ReadFormatFromButtons();
    if (value < 0 || value > settings::kFindWindowList) return;
    const auto i = static_cast<std::size_t>(value);
    // Checking a button that was off re-enters this method through the group's signal. For value
    // 3, the nested ShowFormat(-1) reads 3 back, finds the button already checked and so signals
    // no further, sets the picture and returns; the outer call then sets the same picture. If the
    // button was already on, no signal comes and the lines below do the work alone.
    styleOptions_[i]->setChecked(true);
    previewPicture_->setPixmap(previews_[i]);
    previewStyle_ = value;
}

bool FormatDialog::eventFilter(QObject* watched, QEvent* event) {
    // The type test must come first, because the cast to QMouseEvent holds only for mouse events.
    if (event->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (auto* option = qobject_cast<QRadioButton*>(watched)) {
            option->setChecked(true);
            accept();
            // The event is consumed here, so the radio button does not handle the double-click
            // after the dialog has accepted.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The new style is in the settings before the save and the callback run, so both can see it. The
// outcome of the save does not hold the dialog open: it closes either way, and the style stays in
// memory.
void FormatDialog::accept() {
    ctx_.settings.Format = static_cast<settings::ListingFormat>(ReadFormatFromButtons());
    ReportSaveFailure(ctx_, this, ctx_.storage.SaveFormat());
    // Calling an empty std::function would throw std::bad_function_call.
    if (makeFormatLabel_) makeFormatLabel_();
    QDialog::accept();
}

void FormatDialog::editColumns() {
    ColumnsDialog columns(ctx_, this);
    // The result is not looked at, so the pictures are rendered again even after a cancel, from
    // whatever the settings then hold.
    columns.exec();
    // The columns shape the file-view and directory-view previews.
    RenderPreviews();
}

}  // namespace kartolin::ui
