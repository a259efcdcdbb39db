// The command buttons a dialog ends with: cmdOK (the default button), cmdCancel and, in
// dialogs with help, cmdHelp, in a button box that places them as the desktop does. The
// dialog connects them and adds the box to its layout, which then owns it.
#pragma once

#include <QDialogButtonBox>
#include <QPushButton>

namespace kartolin::ui {

enum class WithHelp : bool { No, Yes };

struct CommandButtons {
    QDialogButtonBox* box = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* help = nullptr;  // null without help
};

CommandButtons MakeCommandButtons(WithHelp help);

}  // namespace kartolin::ui
