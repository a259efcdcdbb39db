// The message table of the user's stored language, for what the program says before a
// run has loaded its own settings (the help that cannot be written, a display that cannot
// be reached).
#pragma once

#include "lang/MessageTable.h"

namespace kartolin::app {

// Reads the stored settings (the defaults when there are none) and their language file.
lang::MessageTable StoredMessages();

}  // namespace kartolin::app
