// Failures said by the message table: the English file says what the layers below say in
// English, other languages say it in theirs, and what the table has no text for keeps the
// system's own words.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "lang/ErrorText.h"
#include "lang/Messages.h"
#include "settings/Settings.h"
#include "tests/support/EnglishMessages.h"

using namespace kartolin;

namespace {

const std::string kResources = KARTOLIN_SOURCE_DIR "/resources";

lang::MessageTable Messages(const std::string& language) {
    settings::Settings settings;
    settings.Language = language;
    return lang::LoadMessages(settings, kResources).messages;
}

const std::vector<Failure> kEveryFailure = {
    Failure::Create,        Failure::Open,          Failure::Read,
    Failure::Write,         Failure::Replace,       Failure::OpenDirectory,
    Failure::ReadDirectory, Failure::MakeDirectory, Failure::Remove,
    Failure::Find,          Failure::Use,           Failure::Protect,
    Failure::NotPrivate,    Failure::TooLarge,      Failure::DeletedWhileWritten,
    Failure::Start,         Failure::NoViewer,      Failure::NotFileOrPipe,
};

TEST(ErrorText, EnglishFileSaysWhatTheLayersBelowSay) {
    const lang::MessageTable& english = testsupport::EnglishMessages();
    for (const Failure failure : kEveryFailure) {
        const bool hasReason = failure != Failure::NotPrivate && failure != Failure::TooLarge &&
                               failure != Failure::DeletedWhileWritten && failure != Failure::NoViewer &&
                               failure != Failure::NotFileOrPipe;
        // A cause in the system's words (as Windows gives them).
        const Error described = FailureError(failure, "C:\\a b", hasReason ? "Access is denied" : "", EACCES, false);
        EXPECT_EQ(lang::ErrorText(described, english), described.message) << static_cast<int>(failure);
#ifndef _WIN32
        // The causes of the C library's errno texts, which the table says in English as it does.
        for (const int code : {ENOENT, EACCES, EPERM, ENOSPC, EROFS, ELOOP, EISDIR, ENOTDIR, EEXIST, EFBIG, EIO,
                               ENAMETOOLONG, EPIPE, EDQUOT}) {
            const Error error =
                FailureError(failure, "/srv/a b", hasReason ? std::strerror(code) : "", code, hasReason);
            EXPECT_EQ(lang::ErrorText(error, english), error.message) << static_cast<int>(failure) << " " << code;
        }
#endif
    }
}

TEST(ErrorText, OtherLanguagesSayTheFailureAndItsCause) {
    struct Case {
        Error error;
        std::string german;
        std::string dutch;
    };
    const std::vector<Case> cases = {
        {FailureError(Failure::Create, "/x/y.txt", "No such file or directory", ENOENT, true),
         "/x/y.txt kann nicht angelegt werden: Datei oder Verzeichnis nicht gefunden",
         "kan /x/y.txt niet aanmaken: Bestand of map bestaat niet"},
        {FailureError(Failure::Write, "out.txt", "No space left on device", ENOSPC, true),
         "out.txt kann nicht geschrieben werden: Kein Platz mehr auf dem Gerät",
         "kan out.txt niet schrijven: Geen ruimte meer op het apparaat"},
        {FailureError(Failure::OpenDirectory, "/root", "Permission denied", EACCES, true),
         "Verzeichnis /root kann nicht geöffnet werden: Keine Berechtigung",
         "kan map /root niet openen: Toegang geweigerd"},
        // A cause the table has no text for keeps the system's words.
        {FailureError(Failure::Read, "/dev/x", "Bad address", EFAULT, true),
         "/dev/x kann nicht gelesen werden: Bad address", "kan /dev/x niet lezen: Bad address"},
        // So does a cause that is not an errno value (the text of another system).
        {FailureError(Failure::Create, "C:\\a", "Access is denied", EACCES, false),
         "C:\\a kann nicht angelegt werden: Access is denied", "kan C:\\a niet aanmaken: Access is denied"},
        {FailureError(Failure::TooLarge, "big.ktf", "", EFBIG, false), "Datei zu groß: big.ktf",
         "bestand te groot: big.ktf"},
        // An error without a failure kind is its own sentence in every language.
        {Error{"the printer reports no resolution"}, "the printer reports no resolution",
         "the printer reports no resolution"},
    };
    const lang::MessageTable german = Messages("deutsch.ini");
    const lang::MessageTable dutch = Messages("nederlands.ini");
    for (const Case& c : cases) {
        EXPECT_EQ(lang::ErrorText(c.error, german), c.german) << c.error.message;
        EXPECT_EQ(lang::ErrorText(c.error, dutch), c.dutch) << c.error.message;
    }
}

TEST(FillIn, NumberedPlaceholders) {
    struct Case {
        const char* text;
        std::vector<std::string> arguments;
        const char* filled;
    } cases[] = {
        {"%1 and %2", {"a", "b"}, "a and b"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%1%1", {"x"}, "xx"},
        {"missing %2.", {"a"}, "missing ."},          // an argument not given is nothing
        {"100% sure, 50%", {"a"}, "100% sure, 50%"},  // "%" not before a digit stays
        {"%0 and %", {"a"}, "%0 and %"},
        {"%1", {"%2"}, "%2"},  // an argument is never filled in again
    };
    for (const Case& c : cases) {
        const std::vector<std::string>& a = c.arguments;
        const std::string filled = a.size() == 1 ? lang::FillIn(c.text, {a[0]}) : lang::FillIn(c.text, {a[0], a[1]});
        EXPECT_EQ(filled, c.filled) << c.text;
    }
}

}  // namespace
