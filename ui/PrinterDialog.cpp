/*
 * Translates between the numbers held in the settings and the positions selected in the controls.
 * The constructor builds the controls without captions, then LoadSettings adds the texts and
 * selects what the settings hold; accept maps the selections back. The settings object belongs to
 * the context passed in, and only accept writes to it. Since positions carry the meaning, the
 * order of the items and options must agree with the arithmetic in both LoadSettings and accept.
 */
#include "ui/PrinterDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "printer/PrinterSettings.h"
#include "ui/widgets/ClickablePicture.h"
#include "ui/widgets/CommandButtons.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/KeyPreview.h"
#include "ui/widgets/KeyboardOrder.h"
#include "ui/widgets/Pictures.h"
#include "lang/Msg.h"

namespace kartolin::ui {

using lang::Msg;

using ui::ClickablePicture;
using ui::CommandButtons;
using ui::MakeCommandButtons;
using ui::Message;
using ui::Named;
using ui::ToQt;
using ui::WithHelp;

// The order matters: LoadSettings fills controls that BuildControls creates, and the calls after
// it use the duplex group and the OK button.
PrinterDialog::PrinterDialog(ui::DialogContext& ctx, printer::PageSurface& surface, QWidget* parent)
    : QDialog(parent), ctx_(ctx), surface_(surface) {
    setWindowTitle(QStringLiteral("Kartolin - Select printer"));
    BuildControls();
    LoadSettings();
    EnterAtChecked(*duplexGroup_);
    MakeOkTheDefault(*this, *okButton_);
    printerCombo_->setFocus();
    keys_ = std::make_unique<ui::KeyPreview>(this, ui::HelpKey(ctx_.showHelp));
}

PrinterDialog::~PrinterDialog() = default;

// The widgets are created without a parent argument; adding them to the layouts of the dialog and
// of the duplex box gives them their parents, and with that their owner.
void PrinterDialog::BuildControls() {
    printerCombo_ = Named<QComboBox>("cmbPrinter");
    printerCombo_->setMinimumContentsLength(24);
    printerCombo_->setToolTip(Message(ctx_, Msg::TipInstalledPrinters));
    qualityLabel_ = Named<QLabel>("Label2");
    qualityCombo_ = Named<QComboBox>("cmbQuality");
    paperBinLabel_ = Named<QLabel>("Label3");
    paperBinCombo_ = Named<QComboBox>("cmbPaperBin");
    // Fixed items, not translated: item i is quality -1 - i and paper bin i + 1.
    qualityCombo_->addItems(
        {QStringLiteral("Draft"), QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")});
    paperBinCombo_->addItems(
        {QStringLiteral("Upper"), QStringLiteral("Lower"), QStringLiteral("Middle"), QStringLiteral("Manual")});
    qualityLabel_->setBuddy(qualityCombo_);
    paperBinLabel_->setBuddy(paperBinCombo_);

    duplexBox_ = Named<QGroupBox>("fraDuplex");
    // A button group is exclusive by default, so checking one of the three options unchecks the
    // others.
    duplexGroup_ = new QButtonGroup(this);
    auto* duplex = new QGridLayout(duplexBox_);
    // Measured in text lines, so the pictures grow with the dialog's font.
    const int pictureHeight = fontMetrics().height() * 3;
    // Indexed like the options: entry i is the tip for both picture i and radio button i.
    static constexpr std::array<Msg, 3> kTips{Msg::TipDuplexOneSided, Msg::TipDuplexTopEdge, Msg::TipDuplexSideEdge};
    for (int i = 0; i < 3; ++i) {
        const auto n = static_cast<std::size_t>(i);
        duplexOptions_[n] = Named<QRadioButton>(("optDuplex" + std::to_string(i)).c_str());
        duplexGroup_->addButton(duplexOptions_[n], i);
        duplexPictures_[n] = Named<ClickablePicture>(("picDuplex" + std::to_string(i)).c_str());
        duplexPictures_[n]->setPixmap(ui::DuplexPicture(i, pictureHeight));
        duplexPictures_[n]->SelectsOption(duplexOptions_[n]);
        duplexPictures_[n]->setToolTip(Message(ctx_, kTips[n]));
        duplexOptions_[n]->setToolTip(Message(ctx_, kTips[n]));
        // Each option takes one column, its picture in row 0 and its radio button centred below in
        // row 1.
        duplex->addWidget(duplexPictures_[n], 0, i);
        duplex->addWidget(duplexOptions_[n], 1, i, Qt::AlignHCenter);
    }

    const CommandButtons commands = MakeCommandButtons(WithHelp::No);
    okButton_ = commands.ok;
    cancelButton_ = commands.cancel;
    QDialogButtonBox* buttons = commands.box;
    // This reaches the override below, which stores the choices before closing; Cancel goes
    // straight to QDialog::reject and skips that.
    connect(okButton_, &QPushButton::clicked, this, &PrinterDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    auto* lists = new QGridLayout;
    lists->addWidget(qualityLabel_, 0, 0);
    lists->addWidget(qualityCombo_, 0, 1);
    lists->addWidget(paperBinLabel_, 1, 0);
    lists->addWidget(paperBinCombo_, 1, 1);
    // Column 2 holds no widget; it takes the spare width so that the two lists stay at the left
    // beside their labels.
    lists->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerCombo_);
    layout->addLayout(lists);
    layout->addWidget(duplexBox_);
    layout->addWidget(buttons);
}

void PrinterDialog::SetCaptions() {
    qualityLabel_->setText(Message(ctx_, Msg::PrintQuality));
    paperBinLabel_->setText(Message(ctx_, Msg::PaperBin));
    duplexBox_->setTitle(Message(ctx_, Msg::Duplex));
    // In option order, which is also the order GetDuplexChoice tests; moving an entry would put a
    // caption on the wrong mode.
    static constexpr std::array<Msg, 3> kDuplexMessages{Msg::DuplexSimplex, Msg::DuplexHorizontal, Msg::DuplexVertical};
    for (std::size_t i = 0; i < duplexOptions_.size(); ++i)
        duplexOptions_[i]->setText(Message(ctx_, kDuplexMessages[i]));
    okButton_->setText(Message(ctx_, Msg::OkButton));
    cancelButton_->setText(Message(ctx_, Msg::CancelButton));
}

void PrinterDialog::LoadSettings() {
    SetCaptions();
    const settings::Settings& s = ctx_.settings;
    // From here a step that fails leaves its control without a choice.
    int selected = -1;
    // If the printers cannot be listed, the combo box stays empty and selected stays -1, while the
    // other settings are still loaded.
    if (const auto printers = surface_.InstalledPrinters(); printers.ok()) {
        for (const std::string& name : *printers) {
            printerCombo_->addItem(ToQt(name));
            // The item was just added, so its index is count - 1. If a name occurs twice, the
            // later item is selected.
            if (name == s.PrinterName) selected = printerCombo_->count() - 1;
        }
    }
    // QComboBox selects its first item by itself; a name that is not installed selects none.
    printerCombo_->setCurrentIndex(selected);

    // Stored values 1 to 3 become indices 0 to 2, so 2 checks the middle option. With another
    // value no option is checked, and GetDuplexChoice then falls through to its last return.
    const int duplex = s.PrinterDuplex - 1;
    if (duplex >= 0 && duplex < 3) duplexOptions_[static_cast<std::size_t>(duplex)]->setChecked(true);
    // Quality is stored as a negative number: -3 gives -1 + 3 = 2, "Medium". Anything outside -4
    // to -1 selects nothing.
    const int quality = -1 - s.PrinterQuality;
    qualityCombo_->setCurrentIndex(quality >= 0 && quality < qualityCombo_->count() ? quality : -1);
    // Bins count from 1: 4 gives index 3, "Manual", while 0 gives -1 and selects nothing.
    const int bin = s.PrinterPaperBin - 1;
    paperBinCombo_->setCurrentIndex(bin >= 0 && bin < paperBinCombo_->count() ? bin : -1);
}

int PrinterDialog::GetDuplexChoice() const {
    if (duplexOptions_[0]->isChecked()) return printer::kDuplexSimplex;
    if (duplexOptions_[1]->isChecked()) return printer::kDuplexHorizontal;
    return printer::kDuplexVertical;
}

// Reverses the mapping of LoadSettings and changes the settings in memory. A list without a
// selection has index -1, which gives quality -1 + 1 = 0 and bin -1 + 1 = 0; loading those zeros
// again selects nothing. A saved value that matched no item is therefore replaced by 0 on OK.
void PrinterDialog::accept() {
    settings::Settings& s = ctx_.settings;
    // Without a selected printer an empty name is stored, which also replaces a saved name that is
    // not installed.
    s.PrinterName = ui::FromQt(printerCombo_->currentIndex() >= 0 ? printerCombo_->currentText() : QString());
    s.PrinterDuplex = static_cast<int16_t>(GetDuplexChoice());
    s.PrinterQuality = static_cast<int16_t>(-1 - qualityCombo_->currentIndex());
    s.PrinterPaperBin = static_cast<int16_t>(paperBinCombo_->currentIndex() + 1);
    // The base version closes the dialog with the accepted result; it comes last so that the
    // caller finds the settings already written.
    QDialog::accept();
}

}  // namespace kartolin::ui
