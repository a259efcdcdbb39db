// Result types used across the program: the core returns them, the edges (windows,
// command line) turn them into messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace kartolin {

// What failed, for the edges to say in the user's language. Other: only `message` says it.
enum class Failure {
    Other,
    Create,               // cannot create PATH: REASON
    Open,                 // cannot open PATH: REASON
    Read,                 // cannot read PATH: REASON
    Write,                // cannot write PATH: REASON
    Replace,              // cannot replace PATH: REASON
    OpenDirectory,        // cannot open directory PATH: REASON
    ReadDirectory,        // cannot read directory PATH: REASON
    MakeDirectory,        // cannot create directory PATH: REASON
    Remove,               // cannot remove PATH: REASON
    Find,                 // cannot find PATH: REASON
    Use,                  // cannot use PATH: REASON
    Protect,              // cannot protect PATH: REASON
    NotPrivate,           // refusing to use PATH: not a private directory of this user
    TooLarge,             // file too large: PATH
    DeletedWhileWritten,  // cannot write PATH: the file was deleted while it was written
    Start,                // cannot start PATH: REASON
    NoViewer,             // no text viewer is set
    NotFileOrPipe,        // cannot read PATH: not a regular file or pipe
    Replaced,             // cannot enter directory PATH: it was replaced while the walk ran
    Loop,                 // cannot enter directory PATH: it leads back to a directory above it
};

struct Error {
    std::string message;  // complete sentence in English, e.g. "cannot create /x/y: Permission denied"
    int code = 0;         // errno-style code where one exists, else 0
    Failure failure = Failure::Other;
    std::string path{};    // the file, directory or program the failure is about
    std::string reason{};  // the system's text for the cause ("Permission denied"), when it has one
    // True when `code` is the errno value the system gave, so that the edges may say the
    // cause in the user's language; false when `reason` is the only true account of it.
    bool codeIsErrno = false;
};

// The English sentence of a failure (what the message table's English file says too):
// "cannot create PATH: REASON", without ": REASON" when there is none.
inline std::string FailureSentence(Failure failure, const std::string& path, const std::string& reason) {
    std::string_view before;  // the words before the path
    std::string_view after;   // a fixed cause after it, where there is no system's one
    switch (failure) {
        case Failure::Other: return reason;
        case Failure::Create: before = "cannot create "; break;
        case Failure::Open: before = "cannot open "; break;
        case Failure::Read: before = "cannot read "; break;
        case Failure::Write: before = "cannot write "; break;
        case Failure::Replace: before = "cannot replace "; break;
        case Failure::OpenDirectory: before = "cannot open directory "; break;
        case Failure::ReadDirectory: before = "cannot read directory "; break;
        case Failure::MakeDirectory: before = "cannot create directory "; break;
        case Failure::Remove: before = "cannot remove "; break;
        case Failure::Find: before = "cannot find "; break;
        case Failure::Use: before = "cannot use "; break;
        case Failure::Protect: before = "cannot protect "; break;
        case Failure::Start: before = "cannot start "; break;
        case Failure::NotPrivate:
            before = "refusing to use ";
            after = ": not a private directory of this user";
            break;
        case Failure::TooLarge: before = "file too large: "; break;
        case Failure::DeletedWhileWritten:
            before = "cannot write ";
            after = ": the file was deleted while it was written";
            break;
        case Failure::NoViewer: return "no text viewer is set";
        case Failure::NotFileOrPipe:
            before = "cannot read ";
            after = ": not a regular file or pipe";
            break;
        case Failure::Replaced:
            before = "cannot enter directory ";
            after = ": it was replaced while the walk ran";
            break;
        case Failure::Loop:
            before = "cannot enter directory ";
            after = ": it leads back to a directory above it";
            break;
    }
    // Appended piece by piece: g++ 12 warns wrongly (-Wrestrict) on "literal" + string.
    std::string sentence;
    sentence.reserve(before.size() + path.size() + after.size() + 2 + reason.size());
    sentence.append(before).append(path).append(after);
    if (!reason.empty()) sentence.append(": ").append(reason);
    return sentence;
}

// An error of `failure` about `path`; `message` is its English sentence.
inline Error FailureError(Failure failure, std::string path, std::string reason, int code, bool codeIsErrno) {
    std::string message = FailureSentence(failure, path, reason);
    return Error{std::move(message), code, failure, std::move(path), std::move(reason), codeIsErrno};
}

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : data_(std::move(value)) {}
    Result(Error error) : data_(std::move(error)) {}

    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(data_); }
    const T& value() const& { return std::get<0>(data_); }
    T&& value() && { return std::get<0>(std::move(data_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Error& error() const { return std::get<1>(data_); }

private:
    std::variant<T, Error> data_;
};

// Success or an error, for operations without a value.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : error_(std::move(error)) {}
    static Status Ok() { return {}; }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *error_; }

private:
    std::optional<Error> error_;
};

}  // namespace kartolin
