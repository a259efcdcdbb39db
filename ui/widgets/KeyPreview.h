// Keys seen by a window before its focused control: F1 for the help, and whatever else a
// window wants first (the Options dialog's Ctrl+Tab). Watches the key presses of every
// widget of the window while it lives; the window keeps it (a member) and outlives it.
#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace kartolin::ui {

class KeyPreview final : public QObject {
    Q_OBJECT
public:
    // `handle` returns true when it took the key; the control then never sees it.
    KeyPreview(QWidget* window, std::function<bool(QKeyEvent&)> handle);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<bool(QKeyEvent&)> handle_;
};

// A handler that calls `help` for F1 (with any modifiers) and takes no other key.
std::function<bool(QKeyEvent&)> HelpKey(std::function<void()> help);

}  // namespace kartolin::ui
