// The program's failures in the user's language: typed errors of the layers below and the
// fill-in of a message's "%1", "%2" with what it is about.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "lang/MessageTable.h"
#include "platform/Result.h"

namespace kartolin::lang {

// `text` with each "%1" .. "%9" replaced by the argument of that number (missing ones by
// nothing); other "%" characters stay as they are.
std::string FillIn(std::string_view text, std::initializer_list<std::string_view> arguments);

// The message of `messages` for `error`: its failure with the path, then ": " and the
// cause, said by the table when the system's errno is one it has a text for. An error
// without a failure kind gives its own sentence.
std::string ErrorText(const kartolin::Error& error, const MessageTable& messages);

}  // namespace kartolin::lang
