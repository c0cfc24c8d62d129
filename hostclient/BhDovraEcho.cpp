// BhDovraEcho: how much of a host's text a diagnostic on the error stream repeats.
#include "hostclient/BhDovraEcho.h"

#include <algorithm>

namespace BhDovraProtocol {

std::string echoedText(const char* text, size_t length) {
    const size_t kept = std::min(length, static_cast<size_t>(kMaxEchoedBytes));
    // No byte shows in more than four characters, so nothing of the kept bytes is cut here.
    const BtStr shown = BtStr(text, static_cast<int>(kept)).printable(4 * kMaxEchoedBytes);
    std::string echoed(shown.cStr(), static_cast<size_t>(shown.length()));
    if (kept < length)
        echoed += "... (" + std::to_string(length) + " bytes)";
    return echoed;
}

std::string echoedText(const BtStr& text) {
    if (text.isNull())
        return std::string();
    return echoedText(text.cStr(), static_cast<size_t>(text.length()));
}

std::string echoedText(const std::string& text) { return echoedText(text.data(), text.size()); }

std::string echoedByte(unsigned char byte) {
    const char text = static_cast<char>(byte);
    return echoedText(&text, 1);
}

}  // namespace BhDovraProtocol
