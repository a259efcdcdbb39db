// Choosing files through the dialogs: the output file of a file run (ChooseOutputFile)
// and the filter files loaded and saved from the main window. Both Save dialogs add the
// extension of the chosen type to a name typed without one and then ask before an
// existing file is replaced; No shows the dialog again.
#pragma once

#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>

#include "ui/UserDialogs.h"
#include "lang/MessageTable.h"

class QWidget;

namespace kartolin::ui {

// The output file types in the order of their OutputKind (plain text, tab-delimited,
// HTML, CSV, XML), then the printed layout as a PDF file, then JSON.
QStringList OutputFileTypes(const lang::MessageTable& messages);
// "Kartolin filter (*.ktf)" and "All files (*)" in the language of the messages.
QStringList FilterFileTypes(const lang::MessageTable& messages);

// The OutputKind of a position in OutputFileTypes, and back (kOutputPdf is the sixth,
// kOutputJson the seventh).
int32_t OutputKindOfType(int type);
int TypeOfOutputKind(int32_t kind);

struct OutputChoice {
    std::string path;
    int32_t outputKind = 0;
};

// The Save dialog of a file run, started in `directory` with the file name `name` and
// the type `type` preselected. nullopt when the user cancels.
std::optional<OutputChoice> ChooseOutputFile(UserDialogs& dialogs, QWidget* owner, const lang::MessageTable& messages,
                                             const std::string& directory, const std::string& name, int type);

// The Open and Save dialogs of a filter file; nullopt when the user cancels.
std::optional<std::string> ChooseFilterFileToLoad(UserDialogs& dialogs, QWidget* owner,
                                                  const lang::MessageTable& messages, const std::string& directory);
std::optional<std::string> ChooseFilterFileToSave(UserDialogs& dialogs, QWidget* owner,
                                                  const lang::MessageTable& messages, const std::string& directory,
                                                  const std::string& name);

}  // namespace kartolin::ui
