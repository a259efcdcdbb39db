/*
 * Shows check boxes for the columns of two views and a field for the level, filled from the shared
 * settings in ctx_ and written back when OK is accepted. The constructor must build the widgets
 * before it loads them, because LoadSettings and SetCaptions use pointers that BuildControls sets.
 * The accept method checks the level before it changes a setting, so a refused entry leaves the
 * settings alone and the dialog open.
 */
#include "ui/ColumnsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

#include "ui/widgets/CommandButtons.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/KeyPreview.h"
#include "ui/widgets/KeyboardOrder.h"
#include "ui/widgets/NumberText.h"
#include "lang/Msg.h"

namespace kartolin::ui {

using lang::Msg;

namespace {
// Entry i names the check box for FShow[i]. kFileMessages must keep the same order, or a caption
// would stand beside the wrong setting.
constexpr std::array<const char*, 5> kFileNames{"chkName", "chkDOS", "chkSize", "chkTime", "chkAttr"};
constexpr std::array<Msg, 5> kFileMessages{Msg::ColumnName, Msg::ColumnShortName, Msg::ColumnSize, Msg::ColumnDateTime,
                                           Msg::ColumnAttributes};
// Entry i belongs to TShow[i], with its caption at the same place in kDirMessages.
constexpr std::array<const char*, 4> kDirNames{"chkTFiles", "chkTSize", "chkTTFiles", "chkTTSize"};
constexpr std::array<Msg, 4> kDirMessages{Msg::ColumnFiles, Msg::ColumnDirectorySize, Msg::ColumnTotalFiles,
                                          Msg::ColumnTotalSize};
}  // namespace

ColumnsDialog::ColumnsDialog(DialogContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setWindowTitle(QStringLiteral("Kartolin - Columns"));
    BuildControls();
    LoadSettings();
    MakeOkTheDefault(*this, *okButton_);
    fileColumns_[0]->setFocus();
    keys_ = std::make_unique<KeyPreview>(this, HelpKey(ctx_.showHelp));
}

// Defined here, where KeyPreview is a complete type: the unique_ptr has to delete it, and the
// header has just a forward declaration.
ColumnsDialog::~ColumnsDialog() = default;

void ColumnsDialog::BuildControls() {
    fileViewBox_ = Named<QGroupBox>("Frame2");
    auto* files = new QVBoxLayout(fileViewBox_);
    for (std::size_t i = 0; i < fileColumns_.size(); ++i) {
        fileColumns_[i] = Named<QCheckBox>(kFileNames[i]);
        files->addWidget(fileColumns_[i]);
    }
    files->addStretch();
    directoryViewBox_ = Named<QGroupBox>("Frame1");
    auto* dirs = new QVBoxLayout(directoryViewBox_);
    for (std::size_t i = 0; i < dirColumns_.size(); ++i) {
        dirColumns_[i] = Named<QCheckBox>(kDirNames[i]);
        dirs->addWidget(dirColumns_[i]);
    }
    // The stretch takes the spare height, so these four boxes stay at the top beside the five of
    // the other frame.
    dirs->addStretch();

    levelLabel_ = Named<QLabel>("Label33");
    levelEdit_ = TextBox("txtLevel");
    levelEdit_->setAlignment(Qt::AlignRight);
    // Sets the width on screen to nine digits of the current font; it does not limit how much can
    // be typed.
    levelEdit_->setMaximumWidth(levelEdit_->fontMetrics().horizontalAdvance(QStringLiteral("000000000")));
    levelEdit_->setToolTip(Message(ctx_, Msg::TipLevel));
    // As the label's buddy, the field gets the focus when the label's access key is pressed.
    levelLabel_->setBuddy(levelEdit_);
    levelHintLabel_ = Named<QLabel>("Label34");
    auto* level = new QHBoxLayout;
    level->addWidget(levelLabel_);
    level->addWidget(levelEdit_);
    level->addWidget(levelHintLabel_);
    level->addStretch();

    const CommandButtons commands = MakeCommandButtons(WithHelp::Yes);
    okButton_ = commands.ok;
    cancelButton_ = commands.cancel;
    helpButton_ = commands.help;
    QDialogButtonBox* buttons = commands.box;
    // OK goes through the accept of this class, which can refuse; Cancel goes straight to reject
    // and stores nothing.
    connect(okButton_, &QPushButton::clicked, this, &ColumnsDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton_, &QPushButton::clicked, this, &ColumnsDialog::showHelp);

    auto* frames = new QHBoxLayout;
    frames->addWidget(fileViewBox_);
    frames->addWidget(directoryViewBox_);
    // Installed on the dialog, this layout makes the dialog the Qt ancestor of the widgets in it,
    // which deletes them; the member pointers do not own them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addLayout(level);
    layout->addWidget(buttons);
}

void ColumnsDialog::SetCaptions() {
    fileViewBox_->setTitle(Message(ctx_, Msg::FileView));
    for (std::size_t i = 0; i < fileColumns_.size(); ++i) fileColumns_[i]->setText(Message(ctx_, kFileMessages[i]));
    directoryViewBox_->setTitle(Message(ctx_, Msg::DirectoryView));
    for (std::size_t i = 0; i < dirColumns_.size(); ++i) dirColumns_[i]->setText(Message(ctx_, kDirMessages[i]));
    levelLabel_->setText(Message(ctx_, Msg::MaxSubdirectoryLevel));
    levelHintLabel_->setText(Message(ctx_, Msg::ZeroMeansAll));
    okButton_->setText(Message(ctx_, Msg::OkButton));
    cancelButton_->setText(Message(ctx_, Msg::CancelButton));
    helpButton_->setText(Message(ctx_, Msg::HelpButton));
}

void ColumnsDialog::LoadSettings() {
    SetCaptions();
    const settings::Settings& s = ctx_.settings;
    levelEdit_->setText(QString::number(s.SubLevel));
    for (std::size_t i = 0; i < fileColumns_.size(); ++i) fileColumns_[i]->setChecked(s.FShow[i]);
    for (std::size_t i = 0; i < dirColumns_.size(); ++i) dirColumns_[i]->setChecked(s.TShow[i]);
}

void ColumnsDialog::accept() {
    const auto level = ParseWholeNumber(FromQt(levelEdit_->text()));
    // The upper bound keeps the cast to int32_t below from changing the value: 2147483647 is
    // accepted, 2147483648 is refused.
    if (!level || *level < 0 || *level > std::numeric_limits<int32_t>::max()) {
        const QString allowed = Grouped(ctx_, std::numeric_limits<int32_t>::max());
        RefuseInput(ctx_, this, Message(ctx_, Msg::LevelNotAllowed).arg(levelEdit_->text(), allowed), levelEdit_);
        return;
    }
    settings::Settings& s = ctx_.settings;
    s.SubLevel = static_cast<int32_t>(*level);
    for (std::size_t i = 0; i < fileColumns_.size(); ++i) s.FShow[i] = fileColumns_[i]->checkState() != Qt::Unchecked;
    for (std::size_t i = 0; i < dirColumns_.size(); ++i) s.TShow[i] = dirColumns_[i]->checkState() != Qt::Unchecked;
    // The settings in memory have changed by now, and the dialog closes whether or not the save
    // succeeded.
    ReportSaveFailure(ctx_, this, ctx_.storage.SaveColumns());
    QDialog::accept();
}

void ColumnsDialog::showHelp() {
    // The callback may be empty; the Help button then does nothing.
    if (ctx_.showHelp) ctx_.showHelp();
}

}  // namespace kartolin::ui
