// The English messages from resources/, loaded once, for tests that compare with the texts
// the program shows.
#pragma once

#include "settings/Settings.h"
#include "ui/lang/MessageTable.h"
#include "ui/lang/Messages.h"

namespace testsupport {

inline const mdlVars::MessageTable& EnglishMessages() {
    static const mdlVars::MessageTable table = [] {
        mdlVars::Settings settings;
        return mdlVars::LoadMessages(settings, KARTOLIN_SOURCE_DIR "/resources").messages;
    }();
    return table;
}

}  // namespace testsupport
