/*
 * Sets focus policies and default buttons so that Tab and Enter act predictably in a window.
 */
#include "ui/widgets/KeyboardOrder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QWidget>

namespace kartolin::ui {

namespace {

QAbstractButton* UpdateTabStop(const QButtonGroup& group) {
    const QList<QAbstractButton*> buttons = group.buttons();
    QAbstractButton* stop = group.checkedButton();
    if (!stop || !stop->isEnabled()) {
        stop = nullptr;
        for (QAbstractButton* button : buttons) {
            if (button->isEnabled()) {
                stop = button;
                break;
            }
        }
    }
    // ClickFocus keeps the other buttons clickable but takes them out of the tab order.
    for (QAbstractButton* button : buttons) button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
    return stop;
}

}  // namespace

QAbstractButton* EnterAtChecked(QButtonGroup& group) {
    QAbstractButton* stop = UpdateTabStop(group);
    // Connected once per group; the group is the connection's context.
    if (!group.property("kartolinTabStop").toBool()) {
        // The mark on the group keeps repeated calls from adding a second connection.
        group.setProperty("kartolinTabStop", true);
        QObject::connect(&group, &QButtonGroup::buttonToggled, &group, [&group] { UpdateTabStop(group); });
    }
    return stop;
}

void MakeOkTheDefault(QWidget& window, QPushButton& ok) {
    // An autoDefault button would take over Enter on getting the focus. The search can also find
    // ok itself, so ok is set only after the loop.
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    ok.setDefault(true);
}

}  // namespace kartolin::ui
