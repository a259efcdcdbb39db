/*
 * Keeps the full text apart from the visible caption and derives the caption anew at every
 * SetContent and resize, so a label that widens again regains what it had dropped. Both drag
 * handlers decide through FirstLocalPath, so a drag is accepted on the same test that the drop
 * applies later.
 */
#include "ui/FittedLabel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QUrl>

#include <optional>

#include "text/Names.h"
#include "ui/QtText.h"

namespace kartolin::ui {

namespace {

constexpr double kMarginTwips = 50;
constexpr double kTwipsPerInch = 1440;

// Only the first entry counts: a list that starts with a web address is refused even if local
// files follow it.
std::optional<QString> FirstLocalPath(const QMimeData* data) {
    if (!data || !data->hasUrls()) return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return std::nullopt;
    const QString path = urls.first().toLocalFile();
    if (path.isEmpty()) return std::nullopt;
    return path;
}

}  // namespace

FittedLabel::FittedLabel(QWidget* parent) : QLabel(parent) {
    // Plain text keeps QLabel from reading a name that looks like markup as rich text.
    setTextFormat(Qt::PlainText);
    // The caption follows the width the layout gives, never the other way round.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void FittedLabel::SetContent(const QString& text, Fit fit) {
    full_ = text;
    fit_ = fit;
    Refit();
}

// At 96 dpi the margin is 50 * 96 / 1440, about 3.3 pixels, so a contents width of 200 leaves
// about 196.7. Only Fit::Path uses this; Fit::End elides against the full contents width.
double FittedLabel::Room() const { return contentsRect().width() - kMarginTwips * logicalDpiX() / kTwipsPerInch; }

void FittedLabel::Refit() {
    switch (fit_) {
        case Fit::Whole: setText(full_); break;
        case Fit::Path: setText(ToQt(text::ShortenPath(FromQt(full_), Room(), QtTextMeasure(font())))); break;
        case Fit::End: setText(fontMetrics().elidedText(full_, Qt::ElideRight, contentsRect().width())); break;
    }
}

void FittedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Refit();
}

void FittedLabel::dragEnterEvent(QDragEnterEvent* event) {
    if (FirstLocalPath(event->mimeData())) {
        // Copy replaces whatever action the source proposed, so a source that offered a move is
        // not told to remove its file.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void FittedLabel::dropEvent(QDropEvent* event) {
    const std::optional<QString> path = FirstLocalPath(event->mimeData());
    if (!path) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit pathDropped(*path);
}

}  // namespace kartolin::ui
