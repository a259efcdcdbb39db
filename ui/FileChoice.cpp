/*
 * Turns a typed name and a position in a list of file types into a path and, for output files, an
 * OutputKind. Both save functions give SaveWithQuestion a callback that completes the name, and
 * the loop tests the completed path, so the overwrite question concerns the very path that is
 * returned. The order of OutputFileTypes is tied to kPdfType, kJsonType and the two conversion
 * functions; they must change together.
 */
#include "ui/FileChoice.h"

#include <functional>

#include "output/OutputFileName.h"
#include "platform/Directory.h"
#include "text/FileRoutines.h"
#include "settings/RunState.h"
#include "ui/QtText.h"
#include "lang/Msg.h"

namespace kartolin::ui {

using lang::Msg;

namespace {

// Positions in OutputFileTypes, counted from 0; the conversions below pass the positions up to
// kOutputXml through unchanged.
constexpr int kPdfType = 5;
constexpr int kJsonType = 6;  // after PDF in the list of types; OutputKind 7

// Looks at the file name part alone, so a dot in a directory name does not count as an extension.
bool HasExtension(const std::string& path) { return text::FileNamePart(path).find('.') != std::string::npos; }

// One dot in the name is enough to leave it alone: with ".pdf", "list" becomes "list.pdf", but
// "list.old" stays "list.old".
std::string WithExtension(const std::string& path, std::string_view extension) {
    return HasExtension(path) ? path : path + std::string(extension);
}

// "The file", the path on a line of its own, "already exists. ...".
QString OverwriteQuestion(const lang::MessageTable& messages, const std::string& path) {
    return ToQt(messages[Msg::FileExistsBefore]) + u'\n' + ToQt(path) + u'\n' + ToQt(messages[Msg::FileExistsQuestion]);
}

// Shows the Save dialog until the user cancels, or chooses a name that is new or that
// may be replaced. `complete` turns the typed name and the chosen type into the path.
std::optional<SavedFile> SaveWithQuestion(UserDialogs& dialogs, QWidget* owner, const lang::MessageTable& messages,
                                          const QStringList& types, const std::string& directory, std::string name,
                                          int type,
                                          const std::function<std::string(const std::string&, int)>& complete) {
    for (;;) {
        const std::optional<SavedFile> saved = dialogs.SaveFile(owner, ToQt(directory), ToQt(name), types, type);
        if (!saved) return std::nullopt;
        const std::string path = complete(FromQt(saved->path), saved->type);
        // Testing the typed name instead would miss a clash: "list" may be new while "list.pdf"
        // exists.
        if (platform::KindOf(path) == platform::PathKind::Missing) return SavedFile{ToQt(path), saved->type};
        const QMessageBox::StandardButton answer =
            dialogs.Ask(owner, QMessageBox::Information, OverwriteQuestion(messages, path),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes) return SavedFile{ToQt(path), saved->type};
        // The next round starts from the completed path and the type just chosen, not from the
        // caller's values: after No, "list" comes back as "list.pdf".
        name = path;
        type = saved->type;
    }
}

}  // namespace

QStringList OutputFileTypes(const lang::MessageTable& messages) {
    return {ToQt(messages[Msg::TextFileType]) + QStringLiteral(" (*.txt)"),
            ToQt(messages[Msg::TabDelimitedFileType]) + QStringLiteral(" (*.txt)"),
            ToQt(messages[Msg::HtmlFileType]) + QStringLiteral(" (*.htm *.html)"),
            QStringLiteral("CSV-file (*.csv)"),
            QStringLiteral("XML file (*.xml)"),
            QStringLiteral("PDF file (*.pdf)"),
            ToQt(messages[Msg::JsonFileType]) + QStringLiteral(" (*.json)")};
}

QStringList FilterFileTypes(const lang::MessageTable& messages) {
    return {ToQt(messages[Msg::FilterFileType]) + QStringLiteral(" (*.ktf)"),
            ToQt(messages[Msg::AllFilesType]) + QStringLiteral(" (*)")};
}

int32_t OutputKindOfType(int type) {
    // PDF and JSON are matched before the range test because their positions lie behind the
    // pass-through range; JSON at position 6, for one, is OutputKind 7. A position outside the
    // list falls back to plain text.
    if (type == kPdfType) return settings::kOutputPdf;
    if (type == kJsonType) return settings::kOutputJson;
    if (type < 0 || type > settings::kOutputXml) return settings::kOutputText;
    return type;
}

int TypeOfOutputKind(int32_t kind) {
    if (kind == settings::kOutputPdf) return kPdfType;
    if (kind == settings::kOutputJson) return kJsonType;
    // An unknown kind gives position 0, plain text, so the Save dialog still gets a valid entry to
    // preselect.
    if (kind < 0 || kind > settings::kOutputXml) return 0;
    return kind;
}

std::optional<OutputChoice> ChooseOutputFile(UserDialogs& dialogs, QWidget* owner, const lang::MessageTable& messages,
                                             const std::string& directory, const std::string& name, int type) {
    // Extensions depend on the kind, so the position is converted first; PDF is completed here,
    // the other kinds by OutputFileExtensionRule.
    const auto complete = [](const std::string& path, int chosen) {
        const int32_t kind = OutputKindOfType(chosen);
        if (kind == settings::kOutputPdf) return WithExtension(path, ".pdf");
        return output::OutputFileExtensionRule(path, kind);
    };
    const std::optional<SavedFile> saved =
        SaveWithQuestion(dialogs, owner, messages, OutputFileTypes(messages), directory, name, type, complete);
    if (!saved) return std::nullopt;
    // Uses the type of the last round, which may differ from the one the caller preselected.
    return OutputChoice{FromQt(saved->path), OutputKindOfType(saved->type)};
}

std::optional<std::string> ChooseFilterFileToLoad(UserDialogs& dialogs, QWidget* owner,
                                                  const lang::MessageTable& messages, const std::string& directory) {
    const std::optional<QString> file = dialogs.OpenFile(owner, ToQt(directory), FilterFileTypes(messages));
    if (!file) return std::nullopt;
    return FromQt(*file);
}

std::optional<std::string> ChooseFilterFileToSave(UserDialogs& dialogs, QWidget* owner,
                                                  const lang::MessageTable& messages, const std::string& directory,
                                                  const std::string& name) {
    // The chosen type is ignored: even under "All files" a name without a dot gets ".ktf".
    const auto complete = [](const std::string& path, int) { return WithExtension(path, ".ktf"); };
    const std::optional<SavedFile> saved =
        SaveWithQuestion(dialogs, owner, messages, FilterFileTypes(messages), directory, name, 0, complete);
    if (!saved) return std::nullopt;
    return FromQt(saved->path);
}

}  // namespace kartolin::ui
