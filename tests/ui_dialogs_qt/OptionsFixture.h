// The Options dialog under test: a recording printing surface (its strips set by the
// test), a font chooser answered by the test, and a data directory with language files.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <string>

#include "tests/ui_dialogs_qt/DialogFixture.h"
#include "tests/printer/RecordingSurface.h"
#include "ui/ColumnsDialog.h"
#include "ui/FilterDialog.h"
#include "ui/FormatDialog.h"
#include "ui/OptionsDialog.h"
#include "ui/PrinterDialog.h"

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
    // Every dialog, with the Format dialog in each style and the Options dialog on each tab:
    // "filter", "format-0" .. "format-5", "columns", "options-1" .. "options-5", "printer".
    void ForEveryDialog(const std::function<void(QWidget&, const std::string&)>& visit) {
        {
            ui::FilterDialog dialog(Context(), {});
            visit(dialog, "filter");
        }
        for (int style = 0; style <= 5; ++style) {
            settings.Format = static_cast<settings::ListingFormat>(style);
            ui::FormatDialog dialog(Context(), {});
            visit(dialog, "format-" + std::to_string(style));
        }
        {
            ui::ColumnsDialog dialog(Context());
            visit(dialog, "columns");
        }
        {
            auto dialog = Open();
            for (int tab = 1; tab <= ui::kOptionTabs; ++tab) {
                dialog->SelectTab(tab);
                visit(*dialog, "options-" + std::to_string(tab));
            }
            dialog->close();
        }
        {
            ui::PrinterDialog dialog(Context(), surface);
            visit(dialog, "printer");
        }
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
