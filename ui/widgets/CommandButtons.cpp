/*
 * Builds a dialog's closing button row and returns pointers to its parts, leaving all connections
 * to the caller.
 */
#include "ui/widgets/CommandButtons.h"

#include "ui/widgets/Controls.h"

namespace kartolin::ui {

CommandButtons MakeCommandButtons(WithHelp help) {
    CommandButtons buttons;
    buttons.box = new QDialogButtonBox;
    buttons.ok = Named<QPushButton>("cmdOK");
    buttons.cancel = Named<QPushButton>("cmdCancel");
    buttons.ok->setDefault(true);
    // addButton makes the box the button's parent, so the buttons live as long as the box.
    buttons.box->addButton(buttons.ok, QDialogButtonBox::AcceptRole);
    buttons.box->addButton(buttons.cancel, QDialogButtonBox::RejectRole);
    if (help == WithHelp::Yes) {
        buttons.help = Named<QPushButton>("cmdHelp");
        buttons.box->addButton(buttons.help, QDialogButtonBox::HelpRole);
    }
    return buttons;
}

}  // namespace kartolin::ui
