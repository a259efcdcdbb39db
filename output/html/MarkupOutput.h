// The line an HTML or XML writer is building and the sink it goes to. Mark-up is appended
// as it is, texts escaped (HtmlText.h) straight into the line buffer, which is reused for
// every line of the listing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "listing/OutputSink.h"
#include "output/html/HtmlText.h"
#include "platform/Result.h"

namespace kartolin::output {

class MarkupOutput {
public:
    // Starts a document on the sink; an error (and nothing is written) without one.
    void Open(listing::OutputSink* sink);
    bool open() const { return open_; }

    MarkupOutput& Markup(std::string_view markup) {
        line_.append(markup);
        return *this;
    }
    MarkupOutput& Text(std::string_view text) {
        AppendEscaped(line_, text, MarkupContext::kText);
        return *this;
    }
    MarkupOutput& Attribute(std::string_view text) {
        AppendEscaped(line_, text, MarkupContext::kAttribute);
        return *this;
    }
    // "&nbsp;" three times per level (tree indentation); nothing for levels below 1.
    MarkupOutput& Indent(int32_t level);

    // Ends the line with CR LF and hands it to the sink.
    void EndLine();
    // Hands finished lines to the sink as they are.
    void Lines(std::string_view lines);
    // Writes what is left of an unfinished line (without a line end) and closes the sink.
    void Close();

    // The first failure of the output: no sink, a failed write or close.
    kartolin::Status status() const;

private:
    void Flush();

    listing::OutputSink* sink_ = nullptr;
    std::string line_;
    bool open_ = false;
    kartolin::Status status_;
};

}  // namespace kartolin::output
