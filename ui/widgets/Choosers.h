// The font chooser of the Options dialog, given to the dialog as a function so that tests
// answer it; the program uses the desktop's font dialog.
#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace kartolin::ui {

struct FontChoice {
    std::string name;
    double points = 10;
};

// The chosen font, or nullopt when the user cancels.
using FontChooser = std::function<std::optional<FontChoice>(QWidget* parent, const FontChoice& preset)>;

// QFontDialog preset with the font; every installed font is offered (printer fonts are
// the same fonts here).
FontChooser NativeFontChooser();

}  // namespace kartolin::ui
