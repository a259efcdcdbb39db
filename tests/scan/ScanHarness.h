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
    listing::DirRecord dir;                        // dirline
    std::string title;                             // findlist
    std::vector<listing::FindRecord> rows;         // findlist
    listing::Flow flow = listing::Flow::Continue;  // the writer's answer
};

class RecordingWriter final : public listing::Writer {
public:
    explicit RecordingWriter(std::vector<Call>& calls) : calls_(calls) {}

    listing::Flow BeginDocument() override { return Add("begin").flow; }
    listing::Flow PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                                 std::span<const int32_t> order, std::string_view summary) override {
        Call& call = Add("directory");
        call.path = path;
        for (int32_t i : order) call.records.push_back(files[static_cast<std::size_t>(i)]);
        call.summary = summary;
        return call.flow;
    }
    listing::Flow PrintDirectoryHeader(std::string_view path) override {
        Call& call = Add("header");
        call.path = path;
        return call.flow;
    }
    listing::Flow PrintFileLine(std::string_view path, const listing::FileRecord& record) override {
        Call& call = Add("file");
        call.path = path;
        call.records.push_back(record);
        if (onFileLine) onFileLine();
        call.flow = listing::FlowOf(status_);  // onFileLine may have failed the writer
        return call.flow;
    }
    listing::Flow PrintDirectoryLine(const listing::DirRecord& dir) override {
        Call& call = Add("dirline");
        call.dir = dir;
        return call.flow;
    }
    listing::Flow EndDocument() override { return Add("end").flow; }
    void AbortDocument() override { Add("abort"); }
    listing::Flow PrintFindList(std::string_view title, std::span<const listing::FindRecord> rows) override {
        Call& call = Add("findlist");
        call.title = title;
        call.rows.assign(rows.begin(), rows.end());
        return call.flow;
    }
    kartolin::Status status() const override { return status_; }

    // From the next call on, every operation fails: it answers Stop.
    void Fail(std::string message) { status_ = kartolin::Error{std::move(message), 28}; }
    std::function<void()> onFileLine;
    std::size_t failAtCall = 0;  // this call (counted from 1) and every later one fail; 0: none

private:
    Call& Add(std::string op) {
        calls_.push_back(Call{});
        if (calls_.size() == failAtCall) Fail("failed at call " + std::to_string(failAtCall));
        calls_.back().op = std::move(op);
        calls_.back().flow = listing::FlowOf(status_);
        return calls_.back();
    }
    std::vector<Call>& calls_;
    kartolin::Status status_;
};

class RecordingProgress final : public listing::ProgressSink {
public:
    void ShowPath(std::string_view path) override {
        paths.emplace_back(path);
        if (onPath) onPath(paths.size());
    }
    void SetProgress(listing::Share share) override { shares.push_back(share); }

    std::vector<std::string> paths;
    std::vector<listing::Share> shares;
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
        messages.at(lang::Msg::FileSingular) = "entry";
        messages.at(lang::Msg::FilesPlural) = "entries";
        messages.at(lang::Msg::DirectorySizeMarker) = "<DIR>";
        messages.at(lang::Msg::UnitBytes) = "bytes";
        messages.at(lang::Msg::UnitKilobytes) = "kilobytes";
        messages.at(lang::Msg::UnitMegabytes) = "megabytes";
        messages.at(lang::Msg::UnitGigabytes) = "gigabytes";
        messages.at(lang::Msg::UnitTerabytes) = "terabytes";
        messages.at(lang::Msg::NoFindWindowOpen) = "No Find window is open.";
        settings.FShow = {true, true, true, true, true};
        settings.DateFormat = 5;  // yyyy/mm/dd
        run.DateFormatString = "yyyy/mm/dd";
        auto recording = std::make_unique<RecordingWriter>(calls);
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
