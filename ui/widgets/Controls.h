// Creating the dialogs' controls: each carries its control name as objectName, so that
// tests and style sheets find it; its parent (set by the layout it joins) owns it.
#pragma once

#include <QLineEdit>
#include <QString>

#include <utility>

#include "ui/widgets/SelectOnFocus.h"

namespace kartolin::ui {

template <class Widget, class... Args>
Widget* Named(const char* name, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A text box that selects its text when it gets the focus.
inline QLineEdit* TextBox(const char* name) {
    auto* edit = Named<QLineEdit>(name);
    SelectOnFocus::Install(edit);
    return edit;
}

}  // namespace kartolin::ui
