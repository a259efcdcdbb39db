// Test support for the scanning tests: a run context with its own settings, messages and
// locale, and a writer that records every call it receives (so that the tests see the
// listing events, not a text format).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/Dispatcher.h"
#include "listing/Writer.h"
#include "platform/Locale.h"
#include "listing/Progress.h"
#include "listing/RunContext.h"
#include "settings/RunState.h"
#include "settings/Settings.h"
#include "tests/support/TestLocale.h"
#include "lang/MessageTable.h"

using namespace kartolin;

namespace scantest {

// One call received by the writer.
struct Call {
    std::string op;    // "begin", "directory", "header", "file", "dirline", "end", "abort", "findlist"
    std::string path;  // directory, header and file calls
    std::vector<listing::FileRecord> records;  // directory: the lines in listing order; file: the record
    std::string summary;
    int32_t index = -1;  // dirline
    listing::DirRecord dir;  // dirline: the record at the time of the call
    std::vector<listing::FindRecord> rows;  // findlist
};

class RecordingWriter final : public listing::Writer {
public:
    RecordingWriter(const listing::RunContext& ctx, std::vector<Call>& calls) : ctx_(ctx), calls_(calls) {}

    void BeginDocument() override { Add("begin"); }
    void PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                        std::span<const int32_t> order, std::string_view summary) override {
        Call& call = Add("directory");
        call.path = path;
        for (int32_t i : order) call.records.push_back(files[static_cast<std::size_t>(i)]);
        call.summary = summary;
    }
    void PrintDirectoryHeader(std::string_view path) override { Add("header").path = path; }
    void PrintFileLine(std::string_view path, const listing::FileRecord& record) override {
        Call& call = Add("file");
        call.path = path;
        call.records.push_back(record);
        if (onFileLine) onFileLine();
    }
    void PrintDirectoryLine(int32_t index) override {
        Call& call = Add("dirline");
        call.index = index;
        call.dir = ctx_.lists.DirList.at(static_cast<std::size_t>(index));
    }
    void EndDocument() override { Add("end"); }
    void AbortDocument() override { Add("abort"); }
    void PrintFindList() override { Add("findlist").rows = ctx_.lists.FindList; }
    kartolin::Status status() const override { return status_; }

    void Fail(std::string message) { status_ = kartolin::Error{std::move(message), 28}; }
    std::function<void()> onFileLine;

private:
    Call& Add(std::string op) {
        calls_.push_back(Call{});
        calls_.back().op = std::move(op);
        return calls_.back();
    }
    const listing::RunContext& ctx_;
    std::vector<Call>& calls_;
    kartolin::Status status_;
};

class RecordingProgress final : public listing::ProgressSink {
public:
    void ShowPath(std::string_view path) override {
        paths.emplace_back(path);
        if (onPath) onPath(paths.size());
    }
    void SetProgress(int32_t share) override { shares.push_back(share); }

    std::vector<std::string> paths;
    std::vector<int32_t> shares;
    std::function<void(std::size_t)> onPath;  // called with the number of paths shown so far
};

// Everything one run needs, with readable message texts.
struct Harness {
    settings::Settings settings;
    settings::RunState run;
    lang::MessageTable messages;
    platform::LocaleFormats locale = testsupport::CLocale();
    listing::RunContext ctx{settings, run, messages, locale};
    std::vector<Call> calls;
    RecordingWriter* writer = nullptr;  // owned by the dispatcher
    std::unique_ptr<run::Dispatcher> dispatcher;
    RecordingProgress progress;

    Harness() {
        messages.at(113) = "entry";
        messages.at(114) = "entries";
        messages.at(127) = "<DIR>";
        messages.at(128) = "bytes";
        messages.at(129) = "kilobytes";
        messages.at(130) = "megabytes";
        messages.at(131) = "gigabytes";
        messages.at(132) = "terabytes";
        messages.at(138) = "No Find window is open.";
        settings.FShow = {true, true, true, true, true};
        settings.DateFormat = 5;  // yyyy/mm/dd
        run.DateFormatString = "yyyy/mm/dd";
        auto recording = std::make_unique<RecordingWriter>(ctx, calls);
        writer = recording.get();
        dispatcher = std::make_unique<run::Dispatcher>(ctx, std::move(recording));
        ctx.progress = &progress;
    }

    std::vector<const Call*> Ops(std::string_view op) const {
        std::vector<const Call*> found;
        for (const Call& call : calls)
            if (call.op == op) found.push_back(&call);
        return found;
    }
    std::vector<std::string> OpNames() const {
        std::vector<std::string> names;
        for (const Call& call : calls) names.push_back(call.op);
        return names;
    }
};

// The names of a directory call's lines, in listing order.
inline std::vector<std::string> Names(const Call& call) {
    std::vector<std::string> names;
    for (const auto& record : call.records) names.push_back(record.Name);
    return names;
}

}  // namespace scantest
