/*
 * Loads the stored settings into objects local to the call and picks the message table by them;
 * the load's status is dropped, so a failed load still yields a table.
 */
#include "app/StoredMessages.h"

#include "lang/Messages.h"
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "settings/RunState.h"
#include "settings/SettingsStore.h"
#include "settings/Storage.h"

namespace kartolin::app {

lang::MessageTable StoredMessages() {
    settings::Settings settings;
    settings::RunState run;
    settings::SettingsStore store = settings::SettingsStore::Open(settings::kStoreApplication);
    settings::SettingsStorage storage(settings, run, store, {}, platform::ReadLocaleFormats());
    (void)storage.LoadAllSettings();
    return lang::LoadMessages(settings, platform::DataDirectory()).messages;
}

}  // namespace kartolin::app
