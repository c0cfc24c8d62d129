// BhDovraEcho: how much of a host's text a diagnostic on the error stream repeats.
#pragma once

#include <cstddef>
#include <string>

#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// The most bytes of a host's text that a diagnostic repeats; a host may send 16 MiB.
constexpr int kMaxEchoedBytes = 200;

/// The length bytes at text as a diagnostic or a message repeats them: all of them when there are
/// at most kMaxEchoedBytes, otherwise the first kMaxEchoedBytes followed by "... (<length>
/// bytes)"; control and non-UTF-8 bytes escaped as BtStr::printable escapes them.
std::string echoedText(const char* text, size_t length);
/// echoedText of the string's bytes; "" for a null string.
std::string echoedText(const BtStr& text);
/// echoedText of the string's bytes.
std::string echoedText(const std::string& text);
/// echoedText of one byte: the character itself, or its escape ("\x8a").
std::string echoedByte(unsigned char byte);

}  // namespace BhDovraProtocol
