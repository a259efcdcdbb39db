// The print preview: the pages of a listing as the printer will print them, one at a time,
// with page navigation and zoom; Print sends exactly these pages to the printer.
#pragma once

#include <QDialog>

#include <memory>

#include "lang/MessageTable.h"
#include "printer/qt/PreviewDocument.h"
#include "ui/UserDialogs.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace kartolin::ui {

class PreviewDialog final : public QDialog {
    Q_OBJECT

public:
    PreviewDialog(std::unique_ptr<printer::qt::PreviewDocument> document, UserDialogs& dialogs,
                  const lang::MessageTable& messages, QWidget* parent = nullptr);
    ~PreviewDialog() override;

    int currentPage() const { return page_; }  // from 0
    double zoom() const { return zoom_; }
    printer::qt::PreviewDocument& document() { return *document_; }
    // The picture shown, for tests and screenshots.
    const QImage& pageImage() const { return image_; }

public slots:
    void showPage(int index);
    void setZoom(double zoom);
    void print();

private:
    void Render();

    std::unique_ptr<printer::qt::PreviewDocument> document_;
    UserDialogs& dialogs_;
    const lang::MessageTable& messages_;
    int page_ = 0;
    double zoom_ = 1;
    QImage image_;

    QPushButton* firstButton = nullptr;
    QPushButton* previousButton = nullptr;
    QPushButton* nextButton = nullptr;
    QPushButton* lastButton = nullptr;
    QLabel* pageLabel = nullptr;
    QComboBox* zoomBox = nullptr;
    QScrollArea* scrollArea = nullptr;
    QLabel* pagePicture = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* closeButton = nullptr;
};

}  // namespace kartolin::ui
