/*
 * Shows one rendered page at a time and keeps the buttons, page label and zoom list in step with
 * it. The controls lead to showPage and setZoom, which check the request, store page_ or zoom_ and
 * then call Render, the one place that draws. The dialog owns the document but holds the message
 * table and the UserDialogs object by reference, so both must outlive it. Printing uses the same
 * document object, and print closes the dialog only after a success.
 */
#include "ui/PreviewDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

#include "lang/Msg.h"
#include "ui/QtText.h"

namespace kartolin::ui {

namespace {

// Zoom factors, with 1 as full size. The constructor selects entry 2, which has to stay equal to
// the initial zoom_ of 1.
constexpr std::array<double, 7> kZooms{0.5, 0.75, 1, 1.25, 1.5, 2, 3};

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

PreviewDialog::PreviewDialog(std::unique_ptr<printer::qt::PreviewDocument> document, UserDialogs& dialogs,
                             const lang::MessageTable& messages, QWidget* parent)
    : QDialog(parent), document_(std::move(document)), dialogs_(dialogs), messages_(messages) {
    setObjectName(QStringLiteral("frmPreview"));
    // The button text can carry an & that marks its shortcut letter; a window title would show it
    // as a plain character.
    setWindowTitle(QStringLiteral("Kartolin - ") + ToQt(messages_[lang::Msg::PreviewButton]).remove(QLatin1Char('&')));

    firstButton = Button(this, "cmdFirst", QStringLiteral("|<"));
    previousButton = Button(this, "cmdPrevious", QStringLiteral("<"));
    nextButton = Button(this, "cmdNext", QStringLiteral(">"));
    lastButton = Button(this, "cmdLast", QStringLiteral(">|"));
    firstButton->setToolTip(QStringLiteral("First page"));
    previousButton->setToolTip(QStringLiteral("Previous page (Page Up)"));
    nextButton->setToolTip(QStringLiteral("Next page (Page Down)"));
    lastButton->setToolTip(QStringLiteral("Last page"));
    previousButton->setShortcut(QKeySequence(Qt::Key_PageUp));
    nextButton->setShortcut(QKeySequence(Qt::Key_PageDown));
    pageLabel = new QLabel(this);
    pageLabel->setObjectName(QStringLiteral("lblPage"));
    zoomBox = new QComboBox(this);
    zoomBox->setObjectName(QStringLiteral("cmbZoom"));
    // The text is for reading, 0.75 becoming "75 %"; the item data keeps the factor itself, which
    // setZoom finds again with findData.
    for (const double z : kZooms) zoomBox->addItem(QString::number(z * 100) + QStringLiteral(" %"), z);
    // Selected before the signal is connected below, so this does not call setZoom.
    zoomBox->setCurrentIndex(2);
    printButton = Button(this, "cmdPrint", ToQt(messages_[lang::Msg::PrintButton]));
    closeButton = Button(this, "cmdClose", ToQt(messages_[lang::Msg::CloseButton]));

    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it.
    pagePicture = new QLabel;
    pagePicture->setObjectName(QStringLiteral("picPage"));
    pagePicture->setAlignment(Qt::AlignCenter);
    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrPage"));
    scrollArea->setWidget(pagePicture);
    scrollArea->setWidgetResizable(true);
    scrollArea->setBackgroundRole(QPalette::Dark);

    auto* bar = new QHBoxLayout;
    for (QWidget* w :
         {static_cast<QWidget*>(firstButton), static_cast<QWidget*>(previousButton), static_cast<QWidget*>(pageLabel),
          static_cast<QWidget*>(nextButton), static_cast<QWidget*>(lastButton), static_cast<QWidget*>(zoomBox)}) {
        bar->addWidget(w);
    }
    bar->addStretch(1);
    bar->addWidget(printButton);
    bar->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scrollArea, 1);

    connect(firstButton, &QPushButton::clicked, this, [this] { showPage(0); });
    // page_ - 1 and page_ + 1 need no check here, since showPage limits the index.
    connect(previousButton, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(nextButton, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(lastButton, &QPushButton::clicked, this, [this] { showPage(document_->PageCount() - 1); });
    connect(zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { setZoom(zoomBox->itemData(index).toDouble()); });
    connect(printButton, &QPushButton::clicked, this, &PreviewDialog::print);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    printButton->setDefault(true);

    // The sheet size is taken in 1/72 inch. At 96 dpi a sheet of 595 x 842 gives 793 + 60 = 853
    // pixels in width and 1122 + 100 = 1222 in height, which is cut to 900; the scroll area covers
    // the rest.
    const QSizeF sheet = document_->SheetSize();
    resize(static_cast<int>(sheet.width() * logicalDpiX() / 72) + 60,
           std::min(static_cast<int>(sheet.height() * logicalDpiY() / 72) + 100, 900));
    Render();
}

PreviewDialog::~PreviewDialog() = default;

void PreviewDialog::showPage(int index) {
    const int pages = document_->PageCount();
    // With 5 pages, index 7 becomes 4 and -1 becomes 0. The inner max keeps the upper bound at 0
    // for an empty document, because std::clamp needs bounds in order.
    const int page = std::clamp(index, 0, std::max(pages - 1, 0));
    // The current page is not drawn again, unless its picture is null and so still has to be made.
    if (page == page_ && !image_.isNull()) return;
    page_ = page;
    Render();
}

void PreviewDialog::setZoom(double zoom) {
    // Written as a negation so that NaN is refused along with zero and negative factors.
    if (!(zoom > 0) || zoom == zoom_) return;
    // Stored before the box changes: setCurrentIndex comes back into this method through the
    // signal, and the equal factor ends that inner call, so the page is drawn once.
    zoom_ = zoom;
    const int index = zoomBox->findData(zoom);
    if (index >= 0 && index != zoomBox->currentIndex()) zoomBox->setCurrentIndex(index);
    Render();
}

void PreviewDialog::Render() {
    const int pages = document_->PageCount();
    // The zoom is applied as a higher resolution, not by stretching a finished picture: 96 dpi at
    // 1.5 asks for 144.
    image_ = document_->RenderPage(page_, logicalDpiY() * zoom_);
    pagePicture->setPixmap(QPixmap::fromImage(image_));
    QString text = ToQt(messages_[lang::Msg::PageOfPages]);
    pageLabel->setText(text.replace(QStringLiteral("%1"), QString::number(page_ + 1))
                           .replace(QStringLiteral("%2"), QString::number(pages)));
    // page_ counts from 0, so with 3 pages the forward buttons go off at page_ 2, where 2 + 1 is
    // no longer below 3.
    firstButton->setEnabled(page_ > 0);
    previousButton->setEnabled(page_ > 0);
    nextButton->setEnabled(page_ + 1 < pages);
    lastButton->setEnabled(page_ + 1 < pages);
}

void PreviewDialog::print() {
    const kartolin::Status printed = document_->Print();
    if (!printed) {
        // After a failure the dialog stays open on the same page, so the user can try again or
        // close it.
        dialogs_.Tell(this, QMessageBox::Critical, ToQt(printed.error().message));
        return;
    }
    accept();
}

}  // namespace kartolin::ui
