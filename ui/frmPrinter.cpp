/*
 * Lets the user pick an installed printer and its duplex mode, quality and paper bin. The
 * constructor builds the controls and then loads them from the shared settings, turning each
 * stored number into an option or list index. cmdOK_Click turns the indexes back into numbers and
 * is the one place here that writes the settings, so cancelling has nothing to undo. The two
 * conversions must stay the exact reverse of each other, and both depend on the order in which the
 * items are added.
 */
#include "ui/frmPrinter.h"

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
#include "ui/widgets/Pictures.h"

namespace kartolin::ui {

using ui::ClickablePicture;
using ui::CommandButtons;
using ui::MakeCommandButtons;
using ui::Message;
using ui::Named;
using ui::ToQt;
using ui::WithHelp;

// The controls have to exist before Form_Load fills them. The key handler is created last and
// gives the dialog its help key, as there is no Help button.
frmPrinter::frmPrinter(ui::DialogContext& ctx, printer::PageSurface& surface, QWidget* parent)
    : QDialog(parent), ctx_(ctx), surface_(surface) {
    setWindowTitle(QStringLiteral("Kartolin - Select printer"));
    BuildControls();
    Form_Load();
    keys_ = std::make_unique<ui::KeyPreview>(this, ui::HelpKey(ctx_.showHelp));
}

// Defined here because the header only declares KeyPreview, and the unique_ptr needs the complete
// type to delete it.
frmPrinter::~frmPrinter() = default;

void frmPrinter::BuildControls() {
    cmbPrinter = Named<QComboBox>("cmbPrinter");
    cmbPrinter->setMinimumContentsLength(24);
    cmbPrinter->setToolTip(QStringLiteral("The installed printers"));
    Label2 = Named<QLabel>("Label2");
    cmbQuality = Named<QComboBox>("cmbQuality");
    Label3 = Named<QLabel>("Label3");
    cmbPaperBin = Named<QComboBox>("cmbPaperBin");
    // Fixed items, not translated: item i is quality -1 - i and paper bin i + 1.
    cmbQuality->addItems({QStringLiteral("Draft"), QStringLiteral("Low"), QStringLiteral("Medium"),
                          QStringLiteral("High")});
    cmbPaperBin->addItems({QStringLiteral("Upper"), QStringLiteral("Lower"), QStringLiteral("Middle"),
                           QStringLiteral("Manual")});
    Label2->setBuddy(cmbQuality);
    Label3->setBuddy(cmbPaperBin);

    fraDuplex = Named<QGroupBox>("fraDuplex");
    auto* group = new QButtonGroup(this);
    auto* duplex = new QGridLayout(fraDuplex);
    // Three text lines of the dialog's font, so the pictures scale with it.
    const int pictureHeight = fontMetrics().height() * 3;
    static constexpr std::array<const char*, 3> kTips{"One-sided", "Two-sided, turned over the top edge",
                                                      "Two-sided, turned over the side edge"};
    // The index i ties everything together: the option, its picture, its tip and its grid column
    // here, message 108 + i in SetCaptions, and the stored duplex value i + 1 in Form_Load.
    for (int i = 0; i < 3; ++i) {
        const auto n = static_cast<std::size_t>(i);
        optDuplex[n] = Named<QRadioButton>(("optDuplex" + std::to_string(i)).c_str());
        group->addButton(optDuplex[n], i);
        picDuplex[n] = Named<ClickablePicture>(("picDuplex" + std::to_string(i)).c_str());
        picDuplex[n]->setPixmap(ui::DuplexPicture(i, pictureHeight));
        picDuplex[n]->SelectsOption(optDuplex[n]);
        picDuplex[n]->setToolTip(QString::fromLatin1(kTips[n]));
        optDuplex[n]->setToolTip(QString::fromLatin1(kTips[n]));
        duplex->addWidget(picDuplex[n], 0, i);
        duplex->addWidget(optDuplex[n], 1, i, Qt::AlignHCenter);
    }

    const CommandButtons commands = MakeCommandButtons(WithHelp::No);
    cmdOK = commands.ok;
    cmdCancel = commands.cancel;
    QDialogButtonBox* buttons = commands.box;
    connect(cmdOK, &QPushButton::clicked, this, &frmPrinter::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPrinter::cmdCancel_Click);

    auto* lists = new QGridLayout;
    lists->addWidget(Label2, 0, 0);
    lists->addWidget(cmbQuality, 0, 1);
    lists->addWidget(Label3, 1, 0);
    lists->addWidget(cmbPaperBin, 1, 1);
    lists->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cmbPrinter);
    layout->addLayout(lists);
    layout->addWidget(fraDuplex);
    layout->addWidget(buttons);
}

void frmPrinter::SetCaptions() {
    Label2->setText(Message(ctx_, 105));
    Label3->setText(Message(ctx_, 106));
    fraDuplex->setTitle(Message(ctx_, 107));
    for (int i = 0; i < 3; ++i) optDuplex[static_cast<std::size_t>(i)]->setText(Message(ctx_, 108 + i));
    cmdOK->setText(Message(ctx_, 13));
    cmdCancel->setText(Message(ctx_, 42));
}

// A stored value that matches no item leaves its control without a choice instead of falling back
// to the first one.
void frmPrinter::Form_Load() {
    SetCaptions();
    const settings::Settings& s = ctx_.settings;
    // From here a step that fails leaves its control without a choice.
    int selected = -1;
    if (const auto printers = surface_.InstalledPrinters(); printers.ok()) {
        for (const std::string& name : *printers) {
            cmbPrinter->addItem(ToQt(name));
            // The index of the item just added. Names must match exactly, and if a name is listed
            // twice the later one is selected.
            if (name == s.PrinterName) selected = cmbPrinter->count() - 1;
        }
    }
    // QComboBox selects its first item by itself; a name that is not installed selects none.
    cmbPrinter->setCurrentIndex(selected);

    // The stored value counts from 1: 2 checks the option at index 1. Any value outside 1 to 3
    // checks none.
    const int duplex = s.PrinterDuplex - 1;
    if (duplex >= 0 && duplex < 3) optDuplex[static_cast<std::size_t>(duplex)]->setChecked(true);
    // Qualities are stored as -1 to -4: -3 gives index 2, Medium. A positive value such as 600
    // gives -601 and so no choice.
    const int quality = -1 - s.PrinterQuality;
    cmbQuality->setCurrentIndex(quality >= 0 && quality < cmbQuality->count() ? quality : -1);
    const int bin = s.PrinterPaperBin - 1;
    cmbPaperBin->setCurrentIndex(bin >= 0 && bin < cmbPaperBin->count() ? bin : -1);
}

int frmPrinter::GetDuplexChoice() const {
    if (optDuplex[0]->isChecked()) return printer::kDuplexSimplex;
    if (optDuplex[1]->isChecked()) return printer::kDuplexHorizontal;
    return printer::kDuplexVertical;
}

// The settings are written before accept closes the dialog, so the caller finds the new values as
// soon as it returns.
void frmPrinter::cmdOK_Click() {
    settings::Settings& s = ctx_.settings;
    s.PrinterName = ui::FromQt(cmbPrinter->currentIndex() >= 0 ? cmbPrinter->currentText() : QString());
    s.PrinterDuplex = static_cast<int16_t>(GetDuplexChoice());
    // Index 2 is stored as -3. Without a choice the index is -1, which stores 0 for the quality
    // and, in the next line, 0 for the paper bin; Form_Load shows both again as no choice.
    s.PrinterQuality = static_cast<int16_t>(-1 - cmbQuality->currentIndex());
    s.PrinterPaperBin = static_cast<int16_t>(cmbPaperBin->currentIndex() + 1);
    accept();
}

void frmPrinter::cmdCancel_Click() { reject(); }

}  // namespace kartolin::ui
