/*
 * Makes a label clickable: a left button release over it emits clicked, which SelectsOption passes
 * on to an option button.
 */
#include "ui/widgets/ClickablePicture.h"

#include <QAbstractButton>
#include <QMouseEvent>

namespace kartolin::ui {

ClickablePicture::ClickablePicture(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
}

void ClickablePicture::SelectsOption(QAbstractButton* option) {
    // With the option as context, the connection ends when either object is destroyed.
    connect(this, &ClickablePicture::clicked, option, [option] {
        option->setChecked(true);
        option->setFocus(Qt::MouseFocusReason);
    });
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the picture cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(event);
}

}  // namespace kartolin::ui
