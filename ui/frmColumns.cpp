/*
 * Lets the user choose the listing's columns and its depth, editing the shared settings in the
 * dialog context. The constructor creates the controls, then captions and fills them from the
 * settings; from then on the user's changes live in the widgets alone. OK checks the level first,
 * then copies the widgets into the settings, saves them and closes, while Cancel closes without
 * writing. Check boxes, their names, message numbers and settings flags are matched by array
 * position.
 */
#include "ui/frmColumns.h"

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
#include "ui/widgets/NumberText.h"

namespace kartolin::ui {

namespace {
// Position i links name, caption and setting across these tables: i = 2 is chkSize, captioned with
// message 34 and stored in FShow[2]. Reordering one table alone would put a caption or a setting
// on the wrong box.
constexpr std::array<const char*, 5> kFileNames{"chkName", "chkDOS", "chkSize", "chkTime", "chkAttr"};
constexpr std::array<int, 5> kFileMessages{32, 33, 34, 35, 36};
constexpr std::array<const char*, 4> kDirNames{"chkTFiles", "chkTSize", "chkTTFiles", "chkTTSize"};
constexpr std::array<int, 4> kDirMessages{38, 39, 40, 41};
}  // namespace

frmColumns::frmColumns(DialogContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setWindowTitle(QStringLiteral("Kartolin - Columns"));
    // The controls must exist before Form_Load writes to them through the member pointers.
    BuildControls();
    Form_Load();
    keys_ = std::make_unique<KeyPreview>(this, HelpKey(ctx_.showHelp));
}

// Defined here, where KeyPreview.h is included, because the header just forward-declares
// KeyPreview and unique_ptr needs the complete type to delete it.
frmColumns::~frmColumns() = default;

void frmColumns::BuildControls() {
    Frame2 = Named<QGroupBox>("Frame2");
    auto* files = new QVBoxLayout(Frame2);
    for (std::size_t i = 0; i < fileColumns_.size(); ++i) {
        fileColumns_[i] = Named<QCheckBox>(kFileNames[i]);
        files->addWidget(fileColumns_[i]);
    }
    files->addStretch();
    Frame1 = Named<QGroupBox>("Frame1");
    auto* dirs = new QVBoxLayout(Frame1);
    for (std::size_t i = 0; i < dirColumns_.size(); ++i) {
        dirColumns_[i] = Named<QCheckBox>(kDirNames[i]);
        dirs->addWidget(dirColumns_[i]);
    }
    dirs->addStretch();

    Label33 = Named<QLabel>("Label33");
    txtLevel = TextBox("txtLevel");
    txtLevel->setAlignment(Qt::AlignRight);
    // Room for nine zeros; this bounds the width of the box, not the number of digits typed.
    txtLevel->setMaximumWidth(txtLevel->fontMetrics().horizontalAdvance(QStringLiteral("000000000")));
    txtLevel->setToolTip(QStringLiteral("The deepest subdirectory level listed; 0 lists every level"));
    Label33->setBuddy(txtLevel);
    Label34 = Named<QLabel>("Label34");
    auto* level = new QHBoxLayout;
    level->addWidget(Label33);
    level->addWidget(txtLevel);
    level->addWidget(Label34);
    level->addStretch();

    const CommandButtons commands = MakeCommandButtons(WithHelp::Yes);
    cmdOK = commands.ok;
    cmdCancel = commands.cancel;
    cmdHelp = commands.help;
    QDialogButtonBox* buttons = commands.box;
    connect(cmdOK, &QPushButton::clicked, this, &frmColumns::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmColumns::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmColumns::cmdHelp_Click);

    auto* frames = new QHBoxLayout;
    frames->addWidget(Frame2);
    frames->addWidget(Frame1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addLayout(level);
    layout->addWidget(buttons);
}

void frmColumns::SetCaptions() {
    Frame2->setTitle(Message(ctx_, 31));
    for (std::size_t i = 0; i < fileColumns_.size(); ++i) fileColumns_[i]->setText(Message(ctx_, kFileMessages[i]));
    Frame1->setTitle(Message(ctx_, 37));
    for (std::size_t i = 0; i < dirColumns_.size(); ++i) dirColumns_[i]->setText(Message(ctx_, kDirMessages[i]));
    Label33->setText(Message(ctx_, 29));
    Label34->setText(Message(ctx_, 30));
    cmdOK->setText(Message(ctx_, 13));
    cmdCancel->setText(Message(ctx_, 42));
    cmdHelp->setText(Message(ctx_, 15));
}

void frmColumns::Form_Load() {
    SetCaptions();
    const settings::Settings& s = ctx_.settings;
    txtLevel->setText(QString::number(s.SubLevel));
    for (std::size_t i = 0; i < fileColumns_.size(); ++i) fileColumns_[i]->setChecked(s.FShow[i]);
    for (std::size_t i = 0; i < dirColumns_.size(); ++i) dirColumns_[i]->setChecked(s.TShow[i]);
}

void frmColumns::cmdOK_Click() {
    const auto level = ParseWholeNumber(FromQt(txtLevel->text()));
    // The value is tested before the narrowing cast to int32_t below: 2147483647 passes,
    // 2147483648 and -1 are refused.
    if (!level || *level < 0 || *level > std::numeric_limits<int32_t>::max()) {
        RefuseInput(ctx_, this,
                    "The level \"" + FromQt(txtLevel->text()) +
                        "\" is not a whole number. Type 0 for all levels, or the deepest level to list (1, 2, ...).",
                    txtLevel);
        // Nothing has been stored yet, so a refused level leaves the settings as they were and the
        // dialog open.
        return;
    }
    settings::Settings& s = ctx_.settings;
    s.SubLevel = static_cast<int32_t>(*level);
    for (std::size_t i = 0; i < fileColumns_.size(); ++i) s.FShow[i] = fileColumns_[i]->checkState() != Qt::Unchecked;
    for (std::size_t i = 0; i < dirColumns_.size(); ++i) s.TShow[i] = dirColumns_[i]->checkState() != Qt::Unchecked;
    // The settings in memory keep the new values and the dialog closes whatever SaveColumns
    // returns.
    ReportSaveFailure(ctx_, this, ctx_.storage.SaveColumns());
    accept();
}

void frmColumns::cmdCancel_Click() { reject(); }

void frmColumns::cmdHelp_Click() {
    // Calling an empty std::function would throw, so without a help handler the button does
    // nothing.
    if (ctx_.showHelp) ctx_.showHelp();
}

}  // namespace kartolin::ui
