// The Options dialog under test: a recording printing surface (its strips set by the
// test), a font chooser answered by the test, and a data directory with language files.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "tests/ui_dialogs_qt/DialogFixture.h"
#include "tests/printer/RecordingSurface.h"
#include "ui/OptionsDialog.h"

using namespace kartolin;

namespace dialogtest {

class OptionsTest : public DialogTest {
protected:
    OptionsTest() { dataDir = kResources; }

    std::unique_ptr<ui::OptionsDialog> Open() {
        const auto chooseFont = [this](QWidget*, const ui::FontChoice& preset) {
            fontPresets.push_back(preset);
            return fontAnswer;
        };
        auto dialog = std::make_unique<ui::OptionsDialog>(Context(), surface, dataDir, chooseFont);
        dialog->show();
        return dialog;
    }
    static QLineEdit* Box(QWidget& dialog, const char* name) { return Control<QLineEdit>(dialog, name); }
    static void SetText(QWidget& dialog, const char* box, const char* text) {
        Box(dialog, box)->setText(QString::fromUtf8(text));
    }

    printertest::RecordingSurface surface;
    std::string dataDir;
    std::optional<ui::FontChoice> fontAnswer;
    std::vector<ui::FontChoice> fontPresets;
};

}  // namespace dialogtest
