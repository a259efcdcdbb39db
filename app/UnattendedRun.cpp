#include "output/WriterFactory.h"
#include "app/UnattendedRun.h"

#include <system_error>
#include <utility>

#include "app/TerminalProgress.h"
#include "app/Usage.h"
#include "run/Dispatcher.h"
#include "listing/OutputSink.h"
#include "output/OutputFileName.h"
#include "platform/Directory.h"
#include "platform/Files.h"
#include "platform/Signals.h"
#include "run/Driver.h"
#include "text/FileRoutines.h"
#include "lang/ErrorText.h"
#include "lang/MessageTable.h"

namespace kartolin::app {

using lang::Msg;

namespace {

constexpr std::string_view kStandardOutputName = "-";

settings::OutputKind OutputKindOf(char letter) {
    switch (letter) {
        case 'p': return settings::kOutputPrinter;
        case 't': return settings::kOutputText;
        case 'a': return settings::kOutputTabDelimited;
        case 'h': return settings::kOutputHtml;
        case 'c': return settings::kOutputCsv;
        case 'x': return settings::kOutputXml;
        case 'j': return settings::kOutputJson;
        default: return settings::kOutputPdf;  // 'd'; the parser admits nothing else
    }
}

bool IsPrinted(int32_t kind) { return kind == settings::kOutputPrinter || kind == settings::kOutputPdf; }

// A start directory argument (-d, or PATH in switch mode). A file there is a list file:
// the listing is the paths it names (style 6), so that an unattended run can list one.
// A directory that does not resolve is ignored and the start directory stays; a warning
// says so, since the listing is then of another directory than the one named.
void ApplyDirectory(const std::string& argument, Session& session) {
    const platform::PathKind kind = platform::KindOf(argument);
    if (kind == platform::PathKind::File || kind == platform::PathKind::Other) {
        session.settings.Format = settings::kListFile;
        session.settings.Path = argument;
        return;
    }
    if (!run::SetPath(session.settings, argument)) {
        session.standardError("kartolin: " +
                              lang::FillIn(session.messages[Msg::DirectoryNotFoundWarning],
                                           {argument, session.settings.Path}) +
                              "\n");
    }
}

// PATH without switches, as a file manager hands it over: a directory, a list file, or
// nothing (the loaded start directory is normalised).
void ApplyStartPath(const std::optional<std::string>& path, Session& session) {
    settings::Settings& settings = session.settings;
    if (path && !path->empty()) {
        const platform::PathKind kind = platform::KindOf(*path);
        if (kind == platform::PathKind::File || kind == platform::PathKind::Other) {
            settings.Format = settings::kListFile;
            settings.Path = *path;
            return;
        }
        if (run::SetPath(settings, *path)) return;
    }
    const std::string loaded = settings.Path;
    (void)run::SetPath(settings, loaded);
}

// The output file name with the extension of its kind when its file-name part has no
// ".". A device, FIFO or socket (/dev/full, /dev/stdout, a named pipe) keeps its name.
std::string WithExtension(const std::string& name, int32_t kind) {
    if (platform::KindOf(name) == platform::PathKind::Other) return name;
    if (kind == settings::kOutputPdf) {
        const bool hasDot = text::FileNamePart(name).find('.') != std::string::npos;
        return hasDot ? name : name + ".pdf";
    }
    return output::OutputFileExtensionRule(name, kind);
}

bool IsBrokenPipe(const kartolin::Status& status) {
    return !status.ok() && status.error().code == static_cast<int>(std::errc::broken_pipe);
}

}  // namespace

std::optional<std::string> ProcessCommandLine(const CommandLine& line, Session& session) {
    settings::Settings& settings = session.settings;
    settings::RunState& run = session.run;
    if (line.threads) settings.Threads = *line.threads;
    if (!line.switchMode) {
        ApplyStartPath(line.path, session);
        return std::nullopt;
    }

    if (line.filterFile) {
        const platform::PathKind kind = platform::KindOf(*line.filterFile);
        if (line.filterFile->empty() || kind == platform::PathKind::Missing ||
            kind == platform::PathKind::Directory) {
            return session.messages[Msg::FilterFileNotFound];
        }
        run.FilterFilePath = *line.filterFile;
        run.FilterFileMode = true;
        const kartolin::Status loaded = session.storage.LoadAllSettings();
        run.FilterFileMode = false;
        // An unreadable filter file would silently give a listing with the defaults.
        if (!loaded) return lang::ErrorText(loaded.error(), session.messages);
    }
    if (line.directory) ApplyDirectory(*line.directory, session);
    if (line.type) {
        run.OutputKind = OutputKindOf(*line.type);
        settings.OutputTo = IsPrinted(run.OutputKind) ? settings::kToPrinter : settings::kToFile;
    }
    if (line.output) {
        if (line.output->empty()) return session.messages[Msg::OutputNameEmpty];
        run.OutputFileName = *line.output == kStandardOutputName ? *line.output
                                                                 : WithExtension(*line.output, run.OutputKind);
    }
    return std::nullopt;
}

int RunUnattended(Session& session, const UnattendedOptions& options) {
    settings::RunState& run = session.run;
    const lang::MessageTable& messages = session.messages;
    const auto commandLineError = [&](Msg text) {
        session.standardError(CommandLineErrorText(messages[text], messages));
        return kExitUsage;
    };
    const auto failure = [&](std::string_view text) {
        session.standardError("kartolin: " + std::string(text) + "\n");
        return kExitFailed;
    };
    const auto failed = [&](const kartolin::Error& error) { return failure(lang::ErrorText(error, messages)); };
    const bool toStandardOutput = run.OutputFileName == kStandardOutputName;

    // Listings print captions such as "&Name" as column headings: without the access keys.
    const lang::MessageTable listingTexts = lang::ListingTexts(session.messages);
    listing::RunContext ctx{session.settings, run, listingTexts, session.locale};
    std::optional<TerminalProgress> progress;
    if (options.progressColumns) progress.emplace(*options.progressColumns, session.standardError);
    ctx.progress = progress ? &*progress : nullptr;
    ctx.showMessage = [&](std::string_view text) {
        if (progress) progress->Clear();
        session.standardError(std::string(text) + "\n");
    };
    // As find and ls do: the listing goes on, and what could not be read is said.
    ctx.reportUnreadable = [&](const kartolin::Error& error) {
        if (progress) progress->Clear();
        std::string text = lang::ErrorText(error, messages);
        for (char& c : text) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';  // a name may hold a newline
        }
        session.standardError("kartolin: " + text + "\n");
    };

    std::unique_ptr<listing::FileSink> sink;
    std::unique_ptr<listing::Writer> writer;
    if (IsPrinted(run.OutputKind)) {
        if (run.OutputKind == settings::kOutputPdf) {
            if (run.OutputFileName.empty()) return commandLineError(Msg::PdfNeedsOutputFile);
            if (toStandardOutput) platform::IgnoreBrokenPipe();
        }
        if (!options.makePrinterWriter) return failure(messages[Msg::PrintingUnavailable]);
        writer = options.makePrinterWriter(ctx);
        if (!writer) return failure(messages[Msg::PrintingUnavailable]);
    } else {
        if (run.OutputFileName.empty()) {
            return commandLineError(Msg::NoOutputFileGiven);
        }
        if (toStandardOutput) {
            platform::IgnoreBrokenPipe();
            sink = std::make_unique<listing::FileSink>(platform::OutputFile::StandardOutput());
        } else {
            kartolin::Result<platform::OutputFile> file = platform::OutputFile::Create(run.OutputFileName);
            if (!file) return failed(file.error());
            sink = std::make_unique<listing::FileSink>(std::move(file).value());
        }
        ctx.sink = sink.get();
        writer = output::MakeFileWriter(ctx);
        if (!writer) return failure(messages[Msg::NoWriterForType]);
    }

    run::Dispatcher dispatcher(ctx, std::move(writer));
    const run::RunResult result = run::RunListing(ctx, dispatcher);
    if (progress) progress->Finish();
    // The writer closes the sink at the end; a close that has not happened yet happens
    // here, and its error counts.
    kartolin::Status closed = sink ? sink->Close() : kartolin::Status{};

    switch (result.outcome) {
        case run::RunOutcome::Cancelled:
            return kExitCancelled;
        case run::RunOutcome::Failed:
            if (toStandardOutput && IsBrokenPipe(result.status)) return platform::BrokenPipeExitStatus();
            return result.status.ok() ? failure(messages[Msg::ListingWriteFailed]) : failed(result.status.error());
        case run::RunOutcome::Completed:
            break;
    }
    if (!closed) {
        if (toStandardOutput && IsBrokenPipe(closed)) return platform::BrokenPipeExitStatus();
        return failed(closed.error());
    }
    return kExitWritten;
}

}  // namespace kartolin::app
