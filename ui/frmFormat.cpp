/*
 * Lets the user pick one of six listing styles while a sample of it is shown alongside. A style's
 * number is its position in the option tables, the preview array and the button group, and it is
 * the value kept in the settings. The previews are drawn up front, so changing the selection
 * merely swaps a picture; they are drawn again after the Columns dialog. The selection lives in
 * the radio buttons until OK or a double-click stores it.
 */
#include "ui/frmFormat.h"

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

#include "ui/frmColumns.h"
#include "ui/widgets/CommandButtons.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/KeyPreview.h"
#include "ui/widgets/PreviewListing.h"
#include "ui/widgets/PreviewPicture.h"

namespace kartolin::ui {

namespace {
// Style 3 is optTree with message 37; both tables must keep the same order.
constexpr std::array<const char*, 6> kOptionNames{"optNoSub", "optSub", "optSubTree", "optTree", "optFull", "optFind"};
constexpr std::array<int, 6> kOptionMessages{65, 66, 67, 37, 28, 135};
constexpr int kPreviewLines = 30;
constexpr double kPreviewPoints = 6.5;
}  // namespace

frmFormat::frmFormat(DialogContext& ctx, std::function<void()> makeFormatLabel, QWidget* parent)
    : QDialog(parent), ctx_(ctx), makeFormatLabel_(std::move(makeFormatLabel)) {
    setWindowTitle(QStringLiteral("Kartolin - Output Format"));
    BuildControls();
    SetCaptions();
    // The previews must exist before ShowFormat puts one of them on the label.
    RenderPreviews();
    ShowFormat(ctx_.settings.Format);
    keys_ = std::make_unique<KeyPreview>(this, HelpKey(ctx_.showHelp));
}

frmFormat::~frmFormat() = default;

void frmFormat::BuildControls() {
    Frame1 = Named<QGroupBox>("Frame1");
    Label1 = Named<QLabel>("Label1");
    auto* group = new QButtonGroup(this);
    auto* column = new QVBoxLayout(Frame1);
    column->addWidget(Label1);
    for (std::size_t i = 0; i < options_.size(); ++i) {
        options_[i] = Named<QRadioButton>(kOptionNames[i]);
        group->addButton(options_[i], static_cast<int>(i));
        column->addWidget(options_[i]);
        // Double-clicking a style is OK, except for the Find-window list.
        if (i != static_cast<std::size_t>(settings::kFindWindowList)) options_[i]->installEventFilter(this);
    }
    column->addStretch();
    // Clicks and the arrow keys alike: the preview follows the selection.
    connect(group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // A change of selection signals twice, once for the button going off and once for the one
        // going on; the second is enough. When ShowFormat itself checks a button this runs nested,
        // and ends there because checking it again emits nothing.
        if (checked) ShowFormat(-1);
    });
    options_[settings::kFindWindowList]->setToolTip(
        QStringLiteral("Lists the result list of a search window of the file manager"));

    picPreview = Named<QLabel>("picPreview");
    picPreview->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    picPreview->setToolTip(QStringLiteral("What this listing style prints"));

    const CommandButtons commands = MakeCommandButtons(WithHelp::No);
    cmdOK = commands.ok;
    cmdCancel = commands.cancel;
    QDialogButtonBox* buttons = commands.box;
    Command1 = Named<QPushButton>("Command1");
    connect(cmdOK, &QPushButton::clicked, this, &frmFormat::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFormat::cmdCancel_Click);
    connect(Command1, &QPushButton::clicked, this, &frmFormat::Command1_Click);

    auto* body = new QHBoxLayout;
    body->addWidget(Frame1);
    body->addWidget(picPreview, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Command1);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(bottom);
}

void frmFormat::SetCaptions() {
    for (std::size_t i = 0; i < options_.size(); ++i) options_[i]->setText(Message(ctx_, kOptionMessages[i]));
    Label1->setText(Message(ctx_, 31));
    cmdOK->setText(Message(ctx_, 13));
    cmdCancel->setText(Message(ctx_, 42));
    Command1->setText(Message(ctx_, 68));
}

void frmFormat::RenderPreviews() {
    const QFont font = PreviewFont(kPreviewPoints);
    QSize largest;
    for (int style = 0; style < static_cast<int>(previews_.size()); ++style) {
        const std::string text = PreviewText(style, ctx_.settings, ctx_.messages, ctx_.locale);
        previews_[static_cast<std::size_t>(style)] = PaperPicture(ToQt(text), font, kPreviewLines);
        // Takes the larger width and the larger height separately: 200x300 and 250x280 give
        // 250x300.
        largest = largest.expandedTo(previews_[static_cast<std::size_t>(style)].size());
    }
    // The picture keeps one size, so the dialog does not jump from style to style.
    picPreview->setMinimumSize(largest);
    // The label holds its own copy of the pixmap, so a redrawn preview has to be set again.
    if (previewStyle_ >= 0) picPreview->setPixmap(previews_[static_cast<std::size_t>(previewStyle_)]);
}

int frmFormat::ReadFormatFromButtons() const {
    // The full-path style is the fallback: optFull is not tested here, so it and the case of no
    // button checked give the same result.
    for (const int style : {0, 1, 2, 3, 5}) {
        if (options_[static_cast<std::size_t>(style)]->isChecked()) return style;
    }
    return settings::kFullPathList;
}

void frmFormat::ShowFormat(int value) {
    if (value == -1) value = ReadFormatFromButtons();
    // A number outside the styles, as a stored setting might hold, leaves buttons and picture
    // alone.
    if (value < 0 || value > settings::kFindWindowList) return;
    const auto i = static_cast<std::size_t>(value);
    options_[i]->setChecked(true);
    picPreview->setPixmap(previews_[i]);
    previewStyle_ = value;
}

bool frmFormat::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (auto* option = qobject_cast<QRadioButton*>(watched)) {
            option->setChecked(true);
            cmdOK_Click();
            // Ends the event here; the button need not handle a click on a dialog that has been
            // accepted.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmFormat::cmdOK_Click() {
    ctx_.settings.Format = ReadFormatFromButtons();
    ReportSaveFailure(ctx_, this, ctx_.storage.SaveFormat());
    // Runs after the new format is stored, so the callback can read it; an empty callback is
    // skipped.
    if (makeFormatLabel_) makeFormatLabel_();
    accept();
}

void frmFormat::cmdCancel_Click() { reject(); }

void frmFormat::Command1_Click() {
    // The Columns dialog stores its own changes on OK, so they stay even if this dialog is then
    // cancelled.
    frmColumns columns(ctx_, this);
    columns.exec();
    // The columns shape the file-view and directory-view previews.
    RenderPreviews();
}

}  // namespace kartolin::ui
