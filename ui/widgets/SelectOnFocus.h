// Text boxes that select their text when they get the focus, however the focus comes
// (Tab, an access key, a click), so that typing replaces it.
#pragma once

#include <QObject>

class QLineEdit;

namespace kartolin::ui {

// The text from its start, 255 characters long (all of a shorter text), as the windows'
// text boxes have always selected it.
inline constexpr int kSelectOnFocusLength = 255;

class SelectOnFocus final : public QObject {
    Q_OBJECT
public:
    // Watches `edit` and is owned by it.
    static void Install(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SelectOnFocus(QLineEdit* edit);
};

}  // namespace kartolin::ui
