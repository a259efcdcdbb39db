/*
 * Translates between the dialog's FontChoice and Qt's font type around one modal call of the
 * desktop's font dialog.
 */
#include "ui/widgets/Choosers.h"

#include <QFont>
#include <QFontDialog>

#include "ui/QtText.h"

namespace kartolin::ui {

FontChooser NativeFontChooser() {
    return [](QWidget* parent, const FontChoice& preset) -> std::optional<FontChoice> {
        QFont initial(ToQt(preset.name));
        // QFont accepts only sizes above zero, so otherwise the dialog opens at the default size.
        if (preset.points > 0) initial.setPointSizeF(preset.points);
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, initial, parent, QStringLiteral("Kartolin"));
        if (!ok) return std::nullopt;
        return FontChoice{FromQt(chosen.family()), chosen.pointSizeF()};
    };
}

}  // namespace kartolin::ui
