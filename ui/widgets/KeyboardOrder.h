// How a window behaves for the keyboard: a group of option buttons is one stop of the tab
// order, entered at its checked button; in a dialog, Enter presses OK wherever the focus
// is (other push buttons take Space only).
#pragma once

class QAbstractButton;
class QButtonGroup;
class QPushButton;
class QWidget;

namespace kartolin::ui {

// Tab enters `group` at its checked button (the first enabled one when none is checked
// or the checked one is disabled) and the next Tab leaves it; the arrow keys move within
// it. Follows the checked button from then on; call again after enabling or disabling one.
// Returns the button that is the tab stop now (null when every button is disabled).
QAbstractButton* EnterAtChecked(QButtonGroup& group);

// `ok` becomes the default button of the dialog `window`; no other push button of it
// takes Enter when it has the focus.
void MakeOkTheDefault(QWidget& window, QPushButton& ok);

}  // namespace kartolin::ui
