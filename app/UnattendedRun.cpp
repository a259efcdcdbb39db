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
#include "platform/Terminal.h"
#include "run/Driver.h"
#include "text/FileRoutines.h"
#include "lang/ErrorText.h"
#include "lang/MessageTable.h"

namespace kartolin::app {

using lang::Msg;

namespace {

constexpr std::string_view kStandardOutputName = "-";
constexpr std::string_view kStandardInputName = "-";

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
// In the window a directory that does not resolve is ignored and the start directory
// stays, with a warning; an unattended run keeps the name, and fails on it before it
// writes anything (a cron job with a typo must not get another directory's listing).
void ApplyDirectory(const std::string& argument, bool unattended, Session& session) {
    const platform::PathKind kind = platform::KindOf(argument);
    // "-" is a list file on standard input.
    if (argument == kStandardInputName || kind == platform::PathKind::File || kind == platform::PathKind::Other) {
        session.settings.Format = settings::kListFile;
        session.settings.Path = argument;
        return;
    }
    if (!run::SetPath(session.settings, argument)) {
        if (unattended) {
            session.settings.Path = argument;
            return;
        }
        session.standardError(
            "kartolin: " +
            lang::FillIn(session.messages[Msg::DirectoryNotFoundWarning], {argument, session.settings.Path}) + "\n");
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
    if (platform::NamedDescriptor(name) || platform::KindOf(name) == platform::PathKind::Other) return name;
    if (kind == settings::kOutputPdf) {
        const bool hasDot = text::FileNamePart(name).find('.') != std::string::npos;
        return hasDot ? name : name + ".pdf";
    }
    return output::OutputFileExtensionRule(name, kind);
}

bool IsDirectoryName(const std::string& name) {
    if (name.ends_with('/')) return true;
#ifdef _WIN32
    if (name.ends_with('\\')) return true;
#endif
    return platform::KindOf(name) == platform::PathKind::Directory;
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
        if (line.filterFile->empty() || kind == platform::PathKind::Missing || kind == platform::PathKind::Directory) {
            return lang::FillIn(session.messages[Msg::FilterFileNotFound], {*line.filterFile});
        }
        run.FilterFilePath = *line.filterFile;
        run.FilterFileMode = true;
        const kartolin::Status loaded = session.storage.LoadAllSettings();
        run.FilterFileMode = false;
        // An unreadable filter file would silently give a listing with the defaults.
        if (!loaded) return lang::ErrorText(loaded.error(), session.messages);
    }
    if (line.directory) ApplyDirectory(*line.directory, line.go, session);
    if (line.type) {
        run.OutputKind = OutputKindOf(*line.type);
        settings.OutputTo = IsPrinted(run.OutputKind) ? settings::kToPrinter : settings::kToFile;
    }
    if (line.output) {
        if (line.output->empty()) return session.messages[Msg::OutputNameEmpty];
        // A directory is no output file: "dir/" would write the hidden "dir/.txt", and an
        // existing directory "sub" the file "sub.txt" beside it.
        if (*line.output != kStandardOutputName && IsDirectoryName(*line.output)) {
            return lang::FillIn(session.messages[Msg::OutputIsDirectory], {*line.output});
        }
        run.OutputFileName =
            *line.output == kStandardOutputName ? *line.output : WithExtension(*line.output, run.OutputKind);
    }
    return std::nullopt;
}

int RunUnattended(Session& session, const UnattendedOptions& options) {
    settings::Settings& settings = session.settings;
    settings::RunState& run = session.run;
    const lang::MessageTable& messages = session.messages;
    const auto commandLineError = [&](Msg text) {
        session.standardError(UsageErrorText(messages[text], messages));
        return kExitUsage;
    };
    const auto failure = [&](std::string_view text) {
        session.standardError(Diagnostic(text));
        return kExitFailed;
    };
    const auto failed = [&](const kartolin::Error& error) { return failure(lang::ErrorText(error, messages)); };
    const auto cancelled = [] {
        const int signal = platform::InterruptSignal();
        return signal > 0 ? 128 + signal : static_cast<int>(kExitCancelled);
    };
    const bool toStandardOutput = run.OutputFileName == kStandardOutputName;
    const bool printed = IsPrinted(run.OutputKind);

    if (run.OutputKind == settings::kOutputPdf) {
        if (run.OutputFileName.empty()) return commandLineError(Msg::PdfNeedsOutputFile);
    }
    if (!printed && run.OutputFileName.empty()) return commandLineError(Msg::NoOutputFileGiven);

    // Nothing is opened before the inputs are known to be there and apart from the output.
    const bool writesFile = !run.OutputFileName.empty() && !toStandardOutput;
    if (writesFile) {
        const std::string listFile = settings.Format == settings::kListFile ? settings.Path : std::string();
        for (const std::string& input : {run.FilterFilePath, listFile}) {
            if (platform::SameFile(input, run.OutputFileName)) {
                return failure(lang::FillIn(messages[Msg::InputIsOutput], {run.OutputFileName}));
            }
        }
    }
    if (settings.Format != settings::kListFile && settings.Format != settings::kFindWindowList) {
        kartolin::Result<platform::DirectoryReader> start = platform::DirectoryReader::Open(settings.Path);
        if (!start) return failed(start.error());
    }

    // Listings print captions such as "&Name" as column headings: without the access keys.
    const lang::MessageTable listingTexts = lang::ListingTexts(messages);
    listing::RunContext ctx{settings, run, listingTexts, session.locale};
    std::optional<TerminalProgress> progress;
    if (options.progressColumns) progress.emplace(*options.progressColumns, session.standardError);
    ctx.progress = progress ? &*progress : nullptr;
    ctx.showMessage = [&](std::string_view text) {
        if (progress) progress->Clear();
        session.standardError(Diagnostic(text));
    };
    // As find and ls do: the listing goes on, and what could not be read is said.
    ctx.reportUnreadable = [&](const kartolin::Error& error) {
        if (progress) progress->Clear();
        session.standardError(Diagnostic(lang::ErrorText(error, messages)));
    };

    std::unique_ptr<listing::FileSink> sink;
    std::unique_ptr<listing::Writer> writer;
    if (printed) {
        // A PDF on standard output ends quietly when its reader goes.
        if (toStandardOutput) platform::IgnoreBrokenPipe();
        if (!options.makePrinterWriter) return failure(messages[Msg::PrintingUnavailable]);
        writer = options.makePrinterWriter(ctx);
        if (!writer) return failure(messages[Msg::PrintingUnavailable]);
    } else {
        if (toStandardOutput) {
            platform::IgnoreBrokenPipe();
            sink = std::make_unique<listing::FileSink>(platform::OutputFile::StandardOutput());
        } else {
            kartolin::Result<platform::OutputFile> file = platform::OutputFile::Replace(run.OutputFileName);
            // Ctrl-C while the open waits (a FIFO without a reader) is a cancel, not a failure.
            if (!file && run.CancelRequested) return cancelled();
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
    // A failed run leaves the previous listing as it was; a cancelled one keeps what was
    // written. The writer closes the sink at the end; a close that has not happened yet
    // happens here, and its error counts.
    if (result.outcome == run::RunOutcome::Failed && sink) sink->Discard();
    kartolin::Status closed = sink ? sink->Commit() : kartolin::Status{};

    switch (result.outcome) {
        case run::RunOutcome::Cancelled: return cancelled();
        case run::RunOutcome::Failed:
            if (toStandardOutput && IsBrokenPipe(result.status)) return platform::BrokenPipeExitStatus();
            return result.status.ok() ? failure(messages[Msg::ListingWriteFailed]) : failed(result.status.error());
        case run::RunOutcome::Completed: break;
    }
    if (!closed) {
        if (toStandardOutput && IsBrokenPipe(closed)) return platform::BrokenPipeExitStatus();
        return failed(closed.error());
    }
    return kExitWritten;
}

}  // namespace kartolin::app
