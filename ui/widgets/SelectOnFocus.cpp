#include "ui/widgets/SelectOnFocus.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace kartolin::ui {

SelectOnFocus::SelectOnFocus(QLineEdit* edit) : QObject(edit) { edit->installEventFilter(this); }

void SelectOnFocus::Install(QLineEdit* edit) { new SelectOnFocus(edit); }

bool SelectOnFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Coming back from another window or a context menu keeps the user's selection.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        QPointer<QLineEdit> edit = qobject_cast<QLineEdit*>(watched);
        const auto select = [edit] {
            if (edit) edit->setSelection(0, std::min<int>(kSelectOnFocusLength, static_cast<int>(edit->text().size())));
        };
        select();
        // A click that gave the focus places the cursor after the focus event: select again
        // once it has been handled.
        QTimer::singleShot(0, edit, select);
    }
    return false;
}

}  // namespace kartolin::ui
