/*
 * Edits the file filter and the sort order: it copies the shared settings in ctx_ into the
 * controls and copies them back on OK. BuildControls creates the widgets, LoadSettings sets the
 * captions and then the values, and accept reads the controls again, so the numbers used for
 * attribute states and sort keys must agree between loading and storing. The size is checked
 * before a setting is changed; after that the settings are saved, the makeFilterLabel callback
 * runs and the dialog closes.
 */
#include "ui/FilterDialog.h"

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
#include "ui/widgets/KeyboardOrder.h"
#include "ui/widgets/NumberText.h"
#include "lang/Msg.h"

namespace kartolin::ui {

using lang::Msg;

namespace {

// Together with FromQDate this is the border between the plain dates of the settings and Qt's
// dates; both copy year, month and day without a time or time zone.
QDate ToQDate(const settings::CivilDate& date) { return QDate(date.year, date.month, date.day); }
settings::CivilDate FromQDate(const QDate& date) { return {date.year(), date.month(), date.day()}; }

// The user's short date, always with a four-digit year.
QString DateDisplayFormat() {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // The test for "yyyy" is needed because replacing "yy" inside it would double it to eight
    // letters. "dd.MM.yy" becomes "dd.MM.yyyy", while a format that already has four is left
    // alone.
    if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QDateEdit* DatePicker(const char* name) {
    auto* picker = Named<QDateEdit>(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(DateDisplayFormat());
    // The picker keeps its date within these limits, both for typed dates and for those set by
    // LoadSettings.
    picker->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    return picker;
}

}  // namespace

FilterDialog::FilterDialog(DialogContext& ctx, std::function<void()> makeFilterLabel, QWidget* parent)
    : QDialog(parent), ctx_(ctx), makeFilterLabel_(std::move(makeFilterLabel)) {
    setWindowTitle(QStringLiteral("Kartolin - Filter"));
    BuildControls();
    LoadSettings();
    // Runs after LoadSettings, when the buttons for the stored choices are already checked.
    for (QButtonGroup* group : attributeGroups_) EnterAtChecked(*group);
    EnterAtChecked(*orderGroup_);
    EnterAtChecked(*directionGroup_);
    MakeOkTheDefault(*this, *okButton_);
    nameSwitch_->setFocus();
    keys_ = std::make_unique<KeyPreview>(this, HelpKey(ctx_.showHelp));
}

// Defined here because deleting keys_ needs the complete KeyPreview, which the header need not
// include.
FilterDialog::~FilterDialog() = default;

void FilterDialog::BuildControls() {
    nameSwitch_ = Named<QCheckBox>("chkName");
    namePatternsEdit_ = TextBox("txtName");
    sizeSwitch_ = Named<QCheckBox>("chkSize");
    sizeComparisonCombo_ = Named<QComboBox>("cmbSize");
    sizeEdit_ = TextBox("txtSize");
    sizeUnitLabel_ = Named<QLabel>("Label2");
    dateSwitch_ = Named<QCheckBox>("chkDate");
    dateFromLabel_ = Named<QLabel>("Label1");
    dateFromEdit_ = DatePicker("DTPickMin");
    dateToLabel_ = Named<QLabel>("Label3");
    dateToEdit_ = DatePicker("DTPickMax");
    attributeSwitch_ = Named<QCheckBox>("chkAttr");
    setHeading_ = Named<QLabel>("Label19");
    eitherHeading_ = Named<QLabel>("Label20");
    clearHeading_ = Named<QLabel>("Label21");
    orderLabel_ = Named<QLabel>("Label23");
    orderByName_ = Named<QRadioButton>("optName");
    orderByExtension_ = Named<QRadioButton>("optExt");
    orderByShortName_ = Named<QRadioButton>("optDOS");
    orderBySize_ = Named<QRadioButton>("optSize");
    orderByDate_ = Named<QRadioButton>("optDate");
    ascendingOption_ = Named<QRadioButton>("optAZ");
    descendingOption_ = Named<QRadioButton>("optZA");

    sizeEdit_->setAlignment(Qt::AlignRight);
    // Room for thirteen digits of the current font; longer text can still be typed and is judged
    // in accept.
    sizeEdit_->setMaximumWidth(sizeEdit_->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")));

    auto* top = new QGridLayout;
    top->addWidget(nameSwitch_, 0, 0);
    // Spans columns 1 to 5. Column 5 has the stretch, so this field grows with the dialog while
    // the size controls in the next row keep to the narrower columns.
    top->addWidget(namePatternsEdit_, 0, 1, 1, 5);
    top->addWidget(sizeSwitch_, 1, 0);
    top->addWidget(sizeComparisonCombo_, 1, 1);
    top->addWidget(sizeEdit_, 1, 2);
    top->addWidget(sizeUnitLabel_, 1, 3, 1, 3);
    top->addWidget(dateSwitch_, 2, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(dateFromLabel_);
    dates->addWidget(dateFromEdit_);
    dates->addWidget(dateToLabel_);
    dates->addWidget(dateToEdit_);
    dates->addStretch();
    top->addLayout(dates, 2, 1, 1, 5);
    top->setColumnStretch(5, 1);

    // The attribute rows: Y, ? and N in one group per row.
    auto* attrBox = Named<QGroupBox>("fraAttr");
    auto* grid = new QGridLayout(attrBox);
    grid->addWidget(attributeSwitch_, 0, 0);
    grid->addWidget(setHeading_, 0, 1, Qt::AlignHCenter);
    grid->addWidget(eitherHeading_, 0, 2, Qt::AlignHCenter);
    grid->addWidget(clearHeading_, 0, 3, Qt::AlignHCenter);
    static constexpr std::array<const char*, 5> kRowLabels{"Label13", "Label18", "Label17", "Label16", "Label15"};
    // The row number ties everything together: label, three buttons, button group and s.Attr[row]
    // share it, and the object names end in it, so row 0 holds chkY0, chkX0 and chkN0.
    for (int row = 0; row < 5; ++row) {
        const auto r = static_cast<std::size_t>(row);
        attributeLabels_[r] = Named<QLabel>(kRowLabels[r]);
        const QString index = QString::number(row);
        // The temporary string lives until the end of the statement, so the pointer from c_str()
        // is valid during the call and no longer.
        setOptions_[r] = Named<QRadioButton>(("chkY" + index.toStdString()).c_str());
        eitherOptions_[r] = Named<QRadioButton>(("chkX" + index.toStdString()).c_str());
        clearOptions_[r] = Named<QRadioButton>(("chkN" + index.toStdString()).c_str());
        // Radio buttons with the same parent exclude one another in Qt. A group per row limits
        // that to three buttons; without it, the fifteen in this box would allow a single choice
        // among them.
        attributeGroups_[r] = new QButtonGroup(this);
        attributeGroups_[r]->addButton(setOptions_[r]);
        attributeGroups_[r]->addButton(eitherOptions_[r]);
        attributeGroups_[r]->addButton(clearOptions_[r]);
        grid->addWidget(attributeLabels_[r], row + 1, 0);
        grid->addWidget(setOptions_[r], row + 1, 1, Qt::AlignHCenter);
        grid->addWidget(eitherOptions_[r], row + 1, 2, Qt::AlignHCenter);
        grid->addWidget(clearOptions_[r], row + 1, 3, Qt::AlignHCenter);
    }
    grid->setColumnStretch(0, 1);

    auto* orderBox = Named<QGroupBox>("fraOrder");
    auto* order = new QVBoxLayout(orderBox);
    order->addWidget(orderLabel_);
    orderGroup_ = new QButtonGroup(this);
    // This is the order on screen, which differs from the stored numbers: extension is second here
    // but has the value 5 in OrderBy.
    for (QRadioButton* option : {orderByName_, orderByExtension_, orderByShortName_, orderBySize_, orderByDate_}) {
        orderGroup_->addButton(option);
        order->addWidget(option);
    }
    order->addSpacing(fontMetrics().height() / 2);
    // The sort keys and the two directions share orderBox as their parent, so they need separate
    // groups; otherwise choosing a direction would clear the sort key.
    directionGroup_ = new QButtonGroup(this);
    auto* direction = new QHBoxLayout;
    for (QRadioButton* option : {ascendingOption_, descendingOption_}) {
        directionGroup_->addButton(option);
        direction->addWidget(option);
    }
    direction->addStretch();
    order->addLayout(direction);
    order->addStretch();
    orderLabel_->setBuddy(orderByName_);

    auto* middle = new QHBoxLayout;
    middle->addWidget(attrBox, 3);
    middle->addWidget(orderBox, 2);

    // There is no Help button here; the help callback is handed to the KeyPreview made in the
    // constructor.
    const CommandButtons commands = MakeCommandButtons(WithHelp::No);
    okButton_ = commands.ok;
    cancelButton_ = commands.cancel;
    QDialogButtonBox* buttons = commands.box;
    connect(okButton_, &QPushButton::clicked, this, &FilterDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addWidget(buttons);

    namePatternsEdit_->setToolTip(Message(ctx_, Msg::TipNamePatterns));
    sizeEdit_->setToolTip(Message(ctx_, Msg::TipSize));
}

void FilterDialog::SetCaptions() {
    nameSwitch_->setText(Message(ctx_, Msg::FilterByName));
    sizeSwitch_->setText(Message(ctx_, Msg::FilterBySize));
    // Clearing first keeps a repeated call from adding the two entries again. It also drops the
    // current selection, which is why LoadSettings sets the captions before the index. "At least"
    // must stay at index 0 and "at most" at 1, as LoadSettings and accept rely on it.
    sizeComparisonCombo_->clear();
    sizeComparisonCombo_->addItem(Message(ctx_, Msg::SizeAtLeast));
    sizeComparisonCombo_->addItem(Message(ctx_, Msg::SizeAtMost));
    sizeUnitLabel_->setText(Message(ctx_, Msg::FilterSizeUnit));
    dateSwitch_->setText(Message(ctx_, Msg::FilterByDate));
    dateFromLabel_->setText(Message(ctx_, Msg::DateBetween));
    dateToLabel_->setText(Message(ctx_, Msg::DateAnd));
    attributeSwitch_->setText(Message(ctx_, Msg::FilterByAttributes));
    setHeading_->setText(Message(ctx_, Msg::AttributeYes));
    eitherHeading_->setText(Message(ctx_, Msg::AttributeEither));
    clearHeading_->setText(Message(ctx_, Msg::AttributeNo));
    // The order is that of the rows and of s.Attr: archive, read-only, hidden, system, directory.
    // Moving an entry here would change what a stored value appears to mean.
    static constexpr std::array<Msg, 5> kAttributeMessages{Msg::AttributeArchive, Msg::AttributeReadOnly,
                                                           Msg::AttributeHidden, Msg::AttributeSystem,
                                                           Msg::AttributeDirectory};
    for (std::size_t row = 0; row < attributeLabels_.size(); ++row) {
        attributeLabels_[row]->setText(Message(ctx_, kAttributeMessages[row]));
    }
    orderLabel_->setText(Message(ctx_, Msg::OrderBy));
    // The sort keys share their texts with the Columns dialog's check boxes, whose access
    // keys would collide with the filter switches here; "Order by" leads to the group.
    orderByName_->setText(WithoutAccessKey(Message(ctx_, Msg::ColumnName)));
    orderByExtension_->setText(WithoutAccessKey(Message(ctx_, Msg::SortByExtension)));
    orderByShortName_->setText(WithoutAccessKey(Message(ctx_, Msg::ColumnShortName)));
    orderBySize_->setText(WithoutAccessKey(Message(ctx_, Msg::ColumnSize)));
    orderByDate_->setText(WithoutAccessKey(Message(ctx_, Msg::ColumnDateTime)));
    ascendingOption_->setText(Message(ctx_, Msg::SortAscending));
    descendingOption_->setText(Message(ctx_, Msg::SortDescending));
    okButton_->setText(Message(ctx_, Msg::OkButton));
    cancelButton_->setText(Message(ctx_, Msg::CancelButton));
}

void FilterDialog::LoadSettings() {
    SetCaptions();
    const settings::Settings& s = ctx_.settings;
    nameSwitch_->setChecked(s.Filter[settings::kFilterName]);
    sizeSwitch_->setChecked(s.Filter[settings::kFilterSize]);
    dateSwitch_->setChecked(s.Filter[settings::kFilterDate]);
    attributeSwitch_->setChecked(s.Filter[settings::kFilterAttributes]);
    namePatternsEdit_->setText(ToQt(s.FilterName));
    // Index 0 is the lower limit and 1 the upper one; accept reads them back the same way.
    sizeComparisonCombo_->setCurrentIndex(s.FilterSizeMin ? 0 : 1);
    sizeEdit_->setText(QString::number(s.FilterSize));
    dateFromEdit_->setDate(ToQDate(s.FilterDateMin));
    dateToEdit_->setDate(ToQDate(s.FilterDateMax));
    for (int row = 0; row < 5; ++row) SetAttributeChoice(row, s.Attr[static_cast<std::size_t>(row)]);
    // These are stored values, not positions on screen, and accept writes the same ones; a new
    // sort key needs a number in both places.
    switch (s.OrderBy) {
        case 1: orderByName_->setChecked(true); break;
        case 2: orderByShortName_->setChecked(true); break;
        case 3: orderBySize_->setChecked(true); break;
        case 4: orderByDate_->setChecked(true); break;
        case 5: orderByExtension_->setChecked(true); break;
        default: break;  // none selected
    }
    (s.OrderAZ ? ascendingOption_ : descendingOption_)->setChecked(true);
}

// State 1 checks Y, 2 checks "either" and 0 checks N, and the row's group unchecks the other two.
// Another value changes nothing, so the row keeps the choice it had, which is none when the dialog
// has just been built.
void FilterDialog::SetAttributeChoice(int row, int state) {
    const auto r = static_cast<std::size_t>(row);
    switch (state) {
        case 1: setOptions_[r]->setChecked(true); break;
        case 2: eitherOptions_[r]->setChecked(true); break;
        case 0: clearOptions_[r]->setChecked(true); break;
        default: break;
    }
}

int16_t FilterDialog::GetAttributeChoice(int row) const {
    const auto r = static_cast<std::size_t>(row);
    if (clearOptions_[r]->isChecked()) return 0;
    if (setOptions_[r]->isChecked()) return 1;
    if (eitherOptions_[r]->isChecked()) return 2;
    // A row with nothing checked reads as 0, the same as N.
    return 0;
}

void FilterDialog::accept() {
    // The size is the one value that can be refused: it must be a number that rounds to
    // a whole number of kilobytes from 0 to the largest 32-bit one.
    const auto size = ParseLocaleNumber(FromQt(sizeEdit_->text()), ctx_.locale);
    // Rounding comes before the range test, so the test sees the value that would be stored. A tie
    // goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Thus 2147483647.4 is accepted,
    // while 2147483647.5 becomes 2147483648 and is refused. The 0 for unreadable text is a filler
    // that is not stored, as !size refuses it in the next step.
    const double rounded = size ? RoundHalfEven(*size) : 0;
    if (!size || rounded < 0 || rounded > std::numeric_limits<int32_t>::max()) {
        // Passing the three texts in one arg call replaces the markers in a single pass, so a "%2"
        // typed by the user is shown as typed and not filled in.
        const QString text = Message(ctx_, Msg::SizeNotAllowed)
                                 .arg(sizeEdit_->text(), Grouped(ctx_, std::numeric_limits<int32_t>::max()),
                                      Message(ctx_, Msg::FilterSizeUnit));
        RefuseInput(ctx_, this, text, sizeEdit_);
        return;
    }

    settings::Settings& s = ctx_.settings;
    // Anything but Unchecked counts as on, a partially checked state included.
    s.Filter[settings::kFilterName] = nameSwitch_->checkState() != Qt::Unchecked;
    s.Filter[settings::kFilterSize] = sizeSwitch_->checkState() != Qt::Unchecked;
    s.Filter[settings::kFilterDate] = dateSwitch_->checkState() != Qt::Unchecked;
    s.Filter[settings::kFilterAttributes] = attributeSwitch_->checkState() != Qt::Unchecked;
    // The patterns, size, dates and attributes are stored even when their switch is off, so they
    // are still there when the filter is switched on again.
    s.FilterName = FromQt(namePatternsEdit_->text());
    // Compared with 1 so that an empty selection (index -1) also counts as "at least".
    s.FilterSizeMin = sizeComparisonCombo_->currentIndex() != 1;
    s.FilterSize = static_cast<int32_t>(rounded);
    s.FilterDateMin = FromQDate(dateFromEdit_->date());
    s.FilterDateMax = FromQDate(dateToEdit_->date());
    for (int row = 0; row < 5; ++row) s.Attr[static_cast<std::size_t>(row)] = GetAttributeChoice(row);
    // The reverse of the switch in LoadSettings. With no sort key checked the result is 0, so a
    // stored 0 stays 0 when the user leaves the keys alone.
    if (orderByName_->isChecked()) {
        s.OrderBy = 1;
    } else if (orderByShortName_->isChecked()) {
        s.OrderBy = 2;
    } else if (orderBySize_->isChecked()) {
        s.OrderBy = 3;
    } else if (orderByDate_->isChecked()) {
        s.OrderBy = 4;
    } else if (orderByExtension_->isChecked()) {
        s.OrderBy = 5;
    } else {
        s.OrderBy = 0;
    }
    s.OrderAZ = ascendingOption_->isChecked();

    // Saving follows the last assignment, so the whole group is written with its new values. The
    // label callback runs after that and can read them from the settings, also when the save
    // failed, since they hold in memory either way.
    ReportSaveFailure(ctx_, this, ctx_.storage.SaveFilterSettings());
    if (makeFilterLabel_) makeFilterLabel_();
    // The base class version closes the dialog with the Accepted result; calling accept
    // unqualified would start this method again.
    QDialog::accept();
}

}  // namespace kartolin::ui
