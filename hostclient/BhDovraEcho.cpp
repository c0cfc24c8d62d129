// BhDovraEcho: how much of a host's text a diagnostic on the error stream repeats.
#include "hostclient/BhDovraEcho.h"

namespace BhDovraProtocol {

std::string echoedText(const char* text, size_t length) {
    if (length <= static_cast<size_t>(kMaxEchoedBytes))
        return std::string(text, length);
    return std::string(text, static_cast<size_t>(kMaxEchoedBytes)) + "... (" + std::to_string(length) + " bytes)";
}

std::string echoedText(const BtStr& text) {
    if (text.isNull())
        return std::string();
    return echoedText(text.cStr(), static_cast<size_t>(text.length()));
}

std::string echoedText(const std::string& text) { return echoedText(text.data(), text.size()); }

}  // namespace BhDovraProtocol
