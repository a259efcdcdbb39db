/*
 * Turns a typed Error into one line of text in the language of the given message table. ErrorText
 * looks up the message for the failure kind, lets FillIn put the path into it and appends the
 * cause. The two lookup functions answer nullopt where the table has no text, and ErrorText then
 * falls back on the strings the Error itself carries.
 */
#include "lang/ErrorText.h"

#include <cerrno>
#include <optional>
#include <vector>

namespace kartolin::lang {

namespace {

// There is no default case, so a Failure without a line here reaches the final return and is
// reported by its error.message alone.
std::optional<Msg> FailureMessage(Failure failure) {
    switch (failure) {
        case Failure::Other: return std::nullopt;
        case Failure::Create: return Msg::FailedToCreate;
        case Failure::Open: return Msg::FailedToOpen;
        case Failure::Read: return Msg::FailedToRead;
        case Failure::Write: return Msg::FailedToWrite;
        case Failure::Replace: return Msg::FailedToReplace;
        case Failure::OpenDirectory: return Msg::FailedToOpenDirectory;
        case Failure::ReadDirectory: return Msg::FailedToReadDirectory;
        case Failure::MakeDirectory: return Msg::FailedToCreateDirectory;
        case Failure::Remove: return Msg::FailedToRemove;
        case Failure::Find: return Msg::FailedToFind;
        case Failure::Use: return Msg::FailedToUse;
        case Failure::Protect: return Msg::FailedToProtect;
        case Failure::NotPrivate: return Msg::NotPrivateDirectory;
        case Failure::TooLarge: return Msg::FileTooLarge;
        case Failure::DeletedWhileWritten: return Msg::DeletedWhileWritten;
        case Failure::Start: return Msg::FailedToStart;
        case Failure::NoViewer: return Msg::NoTextViewer;
        case Failure::NotFileOrPipe: return Msg::NotFileOrPipe;
        case Failure::Replaced: return Msg::DirectoryReplaced;
        case Failure::Loop: return Msg::DirectoryLoop;
    }
    return std::nullopt;
}

std::optional<Msg> ReasonMessage(int code) {
    switch (code) {
        case ENOENT: return Msg::ReasonNoSuchFile;
        case EACCES: return Msg::ReasonPermissionDenied;
        case EPERM: return Msg::ReasonNotPermitted;
        case ENOSPC: return Msg::ReasonNoSpace;
        case ENOTDIR: return Msg::ReasonNotADirectory;
        case EISDIR: return Msg::ReasonIsADirectory;
        case EROFS: return Msg::ReasonReadOnly;
        case EFBIG: return Msg::ReasonFileTooLarge;
        case ELOOP: return Msg::ReasonLinkLoop;
        case EEXIST: return Msg::ReasonExists;
        case EIO: return Msg::ReasonInputOutput;
        case ENAMETOOLONG: return Msg::ReasonNameTooLong;
        case EPIPE: return Msg::ReasonBrokenPipe;
#ifdef EDQUOT
        case EDQUOT: return Msg::ReasonQuotaExceeded;
#endif
        default: return std::nullopt;
    }
}

}  // namespace

std::string FillIn(std::string_view text, std::initializer_list<std::string_view> arguments) {
    const std::vector<std::string_view> args(arguments);
    std::string result;
    result.reserve(text.size());
    // One pass over the text: inserted arguments are not scanned again, so a path that contains
    // "%2" comes out unchanged. Only one digit is read, so "%12" gives the first argument followed
    // by "2".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            // Placeholders count from 1 and args from 0: "%1" gives index 0. With one argument,
            // "%2" gives index 1, which is not below the size of 1, so nothing is added, yet both
            // characters are still skipped.
            const auto n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < args.size()) result += args[n];
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string ErrorText(const kartolin::Error& error, const MessageTable& messages) {
    const std::optional<Msg> failure = FailureMessage(error.failure);
    if (!failure) return error.message;
    std::string text = FillIn(messages[*failure], {error.path});
    std::string reason = error.reason;
    // The code is looked up only when it is an errno value, because a number from another error
    // system could equal an errno constant and name the wrong cause. An errno without a text keeps
    // error.reason.
    if (error.codeIsErrno) {
        if (const std::optional<Msg> known = ReasonMessage(error.code)) reason = messages[*known];
    }
    // An empty reason adds no ": ", so the line ends with the failure message.
    if (!reason.empty()) text += ": " + reason;
    return text;
}

}  // namespace kartolin::lang
