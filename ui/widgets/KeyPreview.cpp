#include "ui/widgets/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace kartolin::ui {

KeyPreview::KeyPreview(QWidget* window, std::function<bool(QKeyEvent&)> handle)
    : window_(window), handle_(std::move(handle)) {
    if (qApp) qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    if (qApp) qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !handle_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only keys of this window, delivered to its focused control (not the copies that
    // travel up to the parents of a control that ignored them).
    if (!widget || widget->window() != window_) return false;
    if (widget != window_->focusWidget() && widget != window_) return false;
    return handle_(static_cast<QKeyEvent&>(*event));
}

std::function<bool(QKeyEvent&)> HelpKey(std::function<void()> help) {
    return [help = std::move(help)](QKeyEvent& key) {
        if (key.key() != Qt::Key_F1) return false;
        if (help) help();
        return true;
    };
}

}  // namespace kartolin::ui
