// The English messages from resources/, loaded once, for tests that compare with the texts
// the program shows.
#pragma once

#include "settings/Settings.h"
#include "lang/MessageTable.h"
#include "lang/Messages.h"

using namespace kartolin;

namespace testsupport {

inline const lang::MessageTable& EnglishMessages() {
    static const lang::MessageTable table = [] {
        settings::Settings settings;
        return lang::LoadMessages(settings, KARTOLIN_SOURCE_DIR "/resources").messages;
    }();
    return table;
}

}  // namespace testsupport
