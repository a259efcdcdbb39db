/*
 * Edits the filter and sort settings through widgets that mirror them. The constructor builds the
 * controls, then captions them and loads the values; from there the settings stay untouched until
 * OK. OK validates the size first, since it is the value that can be refused, and then writes the
 * whole set, saves it and calls the label callback, so the callback can see the new values. Radio
 * choices are stored as small numbers, and loading and storing must use the same numbering for a
 * choice to survive reopening the dialog.
 */
#include "ui/frmFilter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <limits>
#include <utility>

#include "ui/widgets/CommandButtons.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/KeyPreview.h"
#include "ui/widgets/NumberText.h"

namespace kartolin::ui {

namespace {

// A triple that is no calendar date, such as 30 February, gives an invalid QDate; it is not rolled
// over into March.
QDate ToQDate(const settings::CivilDate& date) { return QDate(date.year, date.month, date.day); }
settings::CivilDate FromQDate(const QDate& date) { return {date.year(), date.month(), date.day()}; }

// The user's short date, always with a four-digit year.
QString DateDisplayFormat() {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // Turns "dd.MM.yy" into "dd.MM.yyyy". The test comes first because the replacement would also
    // match inside "yyyy" and double it to eight letters.
    if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QDateEdit* DatePicker(const char* name) {
    auto* picker = Named<QDateEdit>(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(DateDisplayFormat());
    picker->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    return picker;
}

}  // namespace

frmFilter::frmFilter(DialogContext& ctx, std::function<void()> makeFilterLabel, QWidget* parent)
    : QDialog(parent), ctx_(ctx), makeFilterLabel_(std::move(makeFilterLabel)) {
    setWindowTitle(QStringLiteral("Kartolin - Filter"));
    // BuildControls must run first: Form_Load uses the control pointers it sets.
    BuildControls();
    Form_Load();
    keys_ = std::make_unique<KeyPreview>(this, HelpKey(ctx_.showHelp));
}

// KeyPreview is complete here but just forward-declared in the header, and keys_ needs the full
// type for its deletion.
frmFilter::~frmFilter() = default;

void frmFilter::BuildControls() {
    chkName = Named<QCheckBox>("chkName");
    txtName = TextBox("txtName");
    chkSize = Named<QCheckBox>("chkSize");
    cmbSize = Named<QComboBox>("cmbSize");
    txtSize = TextBox("txtSize");
    Label2 = Named<QLabel>("Label2");
    chkDate = Named<QCheckBox>("chkDate");
    Label1 = Named<QLabel>("Label1");
    DTPickMin = DatePicker("DTPickMin");
    Label3 = Named<QLabel>("Label3");
    DTPickMax = DatePicker("DTPickMax");
    chkAttr = Named<QCheckBox>("chkAttr");
    Label19 = Named<QLabel>("Label19");
    Label20 = Named<QLabel>("Label20");
    Label21 = Named<QLabel>("Label21");
    Label23 = Named<QLabel>("Label23");
    optName = Named<QRadioButton>("optName");
    optExt = Named<QRadioButton>("optExt");
    optDOS = Named<QRadioButton>("optDOS");
    optSize = Named<QRadioButton>("optSize");
    optDate = Named<QRadioButton>("optDate");
    optAZ = Named<QRadioButton>("optAZ");
    optZA = Named<QRadioButton>("optZA");

    txtSize->setAlignment(Qt::AlignRight);
    txtSize->setMaximumWidth(txtSize->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")));

    auto* top = new QGridLayout;
    top->addWidget(chkName, 0, 0);
    top->addWidget(txtName, 0, 1, 1, 5);
    top->addWidget(chkSize, 1, 0);
    top->addWidget(cmbSize, 1, 1);
    top->addWidget(txtSize, 1, 2);
    top->addWidget(Label2, 1, 3, 1, 3);
    top->addWidget(chkDate, 2, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(Label1);
    dates->addWidget(DTPickMin);
    dates->addWidget(Label3);
    dates->addWidget(DTPickMax);
    dates->addStretch();
    top->addLayout(dates, 2, 1, 1, 5);
    top->setColumnStretch(5, 1);

    // The attribute rows: Y, ? and N in one group per row (Frame2 to Frame6).
    auto* attrBox = Named<QGroupBox>("fraAttr");
    auto* grid = new QGridLayout(attrBox);
    grid->addWidget(chkAttr, 0, 0);
    grid->addWidget(Label19, 0, 1, Qt::AlignHCenter);
    grid->addWidget(Label20, 0, 2, Qt::AlignHCenter);
    grid->addWidget(Label21, 0, 3, Qt::AlignHCenter);
    // From top to bottom the rows take these label names, which are not in numeric order; row i
    // gets message 55 + i and setting Attr[i].
    static constexpr std::array<const char*, 5> kRowLabels{"Label13", "Label18", "Label17", "Label16", "Label15"};
    for (int row = 0; row < 5; ++row) {
        const auto r = static_cast<std::size_t>(row);
        rowLabels_[r] = Named<QLabel>(kRowLabels[r]);
        const QString index = QString::number(row);
        // Row 2 gets chkY2, chkX2 and chkN2. The temporary string behind c_str() lives until the
        // end of the statement, long enough for the call.
        chkY[r] = Named<QRadioButton>(("chkY" + index.toStdString()).c_str());
        chkX[r] = Named<QRadioButton>(("chkX" + index.toStdString()).c_str());
        chkN[r] = Named<QRadioButton>(("chkN" + index.toStdString()).c_str());
        // Radio buttons that share a parent exclude one another by default. A group of its own for
        // each row keeps the rows independent: without it, choosing Y in row 0 could clear the
        // choice in row 3.
        attrGroups_[r] = new QButtonGroup(this);
        attrGroups_[r]->addButton(chkY[r]);
        attrGroups_[r]->addButton(chkX[r]);
        attrGroups_[r]->addButton(chkN[r]);
        grid->addWidget(rowLabels_[r], row + 1, 0);
        grid->addWidget(chkY[r], row + 1, 1, Qt::AlignHCenter);
        grid->addWidget(chkX[r], row + 1, 2, Qt::AlignHCenter);
        grid->addWidget(chkN[r], row + 1, 3, Qt::AlignHCenter);
    }
    grid->setColumnStretch(0, 1);

    auto* orderBox = Named<QGroupBox>("fraOrder");
    auto* order = new QVBoxLayout(orderBox);
    order->addWidget(Label23);
    orderGroup_ = new QButtonGroup(this);
    // Screen order, which is not the numbering of OrderBy: optExt stands second here but is stored
    // as 5.
    for (QRadioButton* option : {optName, optExt, optDOS, optSize, optDate}) {
        orderGroup_->addButton(option);
        order->addWidget(option);
    }
    order->addSpacing(fontMetrics().height() / 2);
    // The direction needs a group apart from the sort key, or choosing optZA could deselect the
    // key.
    directionGroup_ = new QButtonGroup(this);
    auto* direction = new QHBoxLayout;
    for (QRadioButton* option : {optAZ, optZA}) {
        directionGroup_->addButton(option);
        direction->addWidget(option);
    }
    direction->addStretch();
    order->addLayout(direction);
    order->addStretch();
    Label23->setBuddy(optName);

    auto* middle = new QHBoxLayout;
    middle->addWidget(attrBox, 3);
    middle->addWidget(orderBox, 2);

    const CommandButtons commands = MakeCommandButtons(WithHelp::No);
    cmdOK = commands.ok;
    cmdCancel = commands.cancel;
    QDialogButtonBox* buttons = commands.box;
    connect(cmdOK, &QPushButton::clicked, this, &frmFilter::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFilter::cmdCancel_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addWidget(buttons);

    txtName->setToolTip(QStringLiteral("Name patterns separated by commas, for example *.txt,*.doc"));
    txtSize->setToolTip(QStringLiteral("Size limit in kilobytes of 1024 bytes"));
}

void frmFilter::SetCaptions() {
    chkName->setText(Message(ctx_, 43));
    chkSize->setText(Message(ctx_, 44));
    // Cleared first so that a second call would not double the entries. Position 0 goes with
    // FilterSizeMin true and position 1 with false, as Form_Load and cmdOK_Click rely on.
    cmbSize->clear();
    cmbSize->addItem(Message(ctx_, 45));
    cmbSize->addItem(Message(ctx_, 46));
    Label2->setText(Message(ctx_, 47));
    chkDate->setText(Message(ctx_, 48));
    Label1->setText(Message(ctx_, 49));
    Label3->setText(Message(ctx_, 50));
    chkAttr->setText(Message(ctx_, 51));
    Label19->setText(Message(ctx_, 52));
    Label20->setText(Message(ctx_, 53));
    Label21->setText(Message(ctx_, 54));
    for (int row = 0; row < 5; ++row) rowLabels_[static_cast<std::size_t>(row)]->setText(Message(ctx_, 55 + row));
    Label23->setText(Message(ctx_, 60));
    // The sort keys share their texts with the Columns dialog's check boxes, whose access
    // keys would collide with the filter switches here; "Order by" leads to the group.
    optName->setText(WithoutAccessKey(Message(ctx_, 32)));
    optExt->setText(WithoutAccessKey(Message(ctx_, 61)));
    optDOS->setText(WithoutAccessKey(Message(ctx_, 33)));
    optSize->setText(WithoutAccessKey(Message(ctx_, 34)));
    optDate->setText(WithoutAccessKey(Message(ctx_, 35)));
    optAZ->setText(Message(ctx_, 62));
    optZA->setText(Message(ctx_, 63));
    cmdOK->setText(Message(ctx_, 13));
    cmdCancel->setText(Message(ctx_, 42));
}

void frmFilter::Form_Load() {
    // Captions come first because SetCaptions refills cmbSize, which would lose a selection made
    // earlier.
    SetCaptions();
    const settings::Settings& s = ctx_.settings;
    chkName->setChecked(s.Filter[settings::kFilterName]);
    chkSize->setChecked(s.Filter[settings::kFilterSize]);
    chkDate->setChecked(s.Filter[settings::kFilterDate]);
    chkAttr->setChecked(s.Filter[settings::kFilterAttributes]);
    txtName->setText(ToQt(s.FilterName));
    cmbSize->setCurrentIndex(s.FilterSizeMin ? 0 : 1);
    txtSize->setText(QString::number(s.FilterSize));
    DTPickMin->setDate(ToQDate(s.FilterDateMin));
    DTPickMax->setDate(ToQDate(s.FilterDateMax));
    for (int row = 0; row < 5; ++row) SetAttributeChoice(row, s.Attr[static_cast<std::size_t>(row)]);
    // These numbers must match the ones cmdOK_Click stores. A value outside 1 to 5 selects
    // nothing, and if the user leaves it so, OK stores 0.
    switch (s.OrderBy) {
        case 1: optName->setChecked(true); break;
        case 2: optDOS->setChecked(true); break;
        case 3: optSize->setChecked(true); break;
        case 4: optDate->setChecked(true); break;
        case 5: optExt->setChecked(true); break;
        default: break;  // none selected
    }
    (s.OrderAZ ? optAZ : optZA)->setChecked(true);
}

// Checking one button unchecks the others through the row's group. With an unknown state, say 7, a
// freshly opened row has no choice, and OK then stores 0 for it unless the user picks one.
void frmFilter::SetAttributeChoice(int row, int state) {
    const auto r = static_cast<std::size_t>(row);
    switch (state) {
        case 1: chkY[r]->setChecked(true); break;
        case 2: chkX[r]->setChecked(true); break;
        case 0: chkN[r]->setChecked(true); break;
        default: break;
    }
}

int16_t frmFilter::GetAttributeChoice(int row) const {
    const auto r = static_cast<std::size_t>(row);
    if (chkN[r]->isChecked()) return 0;
    if (chkY[r]->isChecked()) return 1;
    if (chkX[r]->isChecked()) return 2;
    return 0;
}

void frmFilter::cmdOK_Click() {
    // The size is the one value that can be refused: it must be a number that rounds to
    // a 32-bit whole number of kilobytes.
    const auto size = ParseLocaleNumber(FromQt(txtSize->text()), ctx_.locale);
    // The 0 for unreadable text is a mere filler, as !size refuses that case below. The range is
    // tested on the rounded value because that is what gets stored, and casting a double beyond
    // int32_t would be undefined: 2147483648 is refused, 2147483647 passes.
    const double rounded = size ? RoundHalfEven(*size) : 0;
    if (!size || rounded < std::numeric_limits<int32_t>::min() || rounded > std::numeric_limits<int32_t>::max()) {
        RefuseInput(ctx_, this,
                    "The size \"" + FromQt(txtSize->text()) +
                        "\" is not a number of kilobytes. Type a whole number from -2147483648 to 2147483647.",
                    txtSize);
        // Returning before the first assignment keeps a refused entry from leaving half the
        // settings changed.
        return;
    }

    settings::Settings& s = ctx_.settings;
    s.Filter[settings::kFilterName] = chkName->checkState() != Qt::Unchecked;
    s.Filter[settings::kFilterSize] = chkSize->checkState() != Qt::Unchecked;
    s.Filter[settings::kFilterDate] = chkDate->checkState() != Qt::Unchecked;
    s.Filter[settings::kFilterAttributes] = chkAttr->checkState() != Qt::Unchecked;
    // The pattern, size and dates are stored even when their switches are off, so they are there
    // again when the dialog next opens.
    s.FilterName = FromQt(txtName->text());
    // Position 1 alone means false; with no entry selected (-1) the result is true.
    s.FilterSizeMin = cmbSize->currentIndex() != 1;
    s.FilterSize = static_cast<int32_t>(rounded);
    s.FilterDateMin = FromQDate(DTPickMin->date());
    s.FilterDateMax = FromQDate(DTPickMax->date());
    for (int row = 0; row < 5; ++row) s.Attr[static_cast<std::size_t>(row)] = GetAttributeChoice(row);
    if (optName->isChecked()) {
        s.OrderBy = 1;
    } else if (optDOS->isChecked()) {
        s.OrderBy = 2;
    } else if (optSize->isChecked()) {
        s.OrderBy = 3;
    } else if (optDate->isChecked()) {
        s.OrderBy = 4;
    } else if (optExt->isChecked()) {
        s.OrderBy = 5;
    } else {
        s.OrderBy = 0;
    }
    s.OrderAZ = optAZ->isChecked();

    // A failed save does not undo the assignments above: the settings in memory keep the new
    // values and the dialog still closes.
    ReportSaveFailure(ctx_, this, ctx_.storage.SaveFilterSettings());
    // May be empty, and calling an empty std::function would throw.
    if (makeFilterLabel_) makeFilterLabel_();
    accept();
}

void frmFilter::cmdCancel_Click() { reject(); }

}  // namespace kartolin::ui
