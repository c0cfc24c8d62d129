// StatusText: the messages of a status object as one text, for comparing in tests.
#pragma once

#include <string>
#include <vector>

#include "toolkit/BtExceptionHandler.h"

/// "E:" or "W:" and the text of every message, oldest first, one per line.
inline std::string StatusText(const BtExceptionHandler& handler) {
    std::string text;
    for (const BtExceptionHandler::Message* m = handler.top(); m != nullptr; m = m->next())
        text = std::string(m->isError() ? "E:" : "W:") + m->text().cStr() + "\n" + text;
    return text;
}

/// The text of every message, newest first, one per line (a null text as an empty line).
inline std::string errorsOf(const BtExceptionHandler& handler) {
    std::string text;
    for (const BtExceptionHandler::Message* m = handler.top(); m != nullptr; m = m->next())
        text += std::string(m->text().isNull() ? "" : m->text().cStr()) + "\n";
    return text;
}

/// The text of the newest message; "" when there is none.
inline std::string topText(const BtExceptionHandler& handler) {
    const BtExceptionHandler::Message* top = handler.top();
    return top != nullptr ? top->text().cStr() : "";
}

/// The newest message of the process-wide handler ("" when none), which is then cleared.
inline std::string takeGlobalMessage() {
    const std::string text = topText(BtGlobalExceptionHandler);
    BtGlobalExceptionHandler.clear();
    return text;
}

/// text with every '@' replaced by path: expected status texts name the file they are about.
inline std::string WithPath(std::string text, const std::string& path) {
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + path.size()))
        text.replace(at, 1, path);
    return text;
}

/// What a status dialog does with status, kept for a test: the text of its messages joins shown
/// and status is cleared; nothing without messages. True when the newest message was an error.
inline bool ShowStatusInto(BtExceptionHandler& status, std::vector<std::string>& shown) {
    if (!status.hasMessages())
        return false;
    const bool error = status.newestIsError();
    shown.push_back(StatusText(status));
    status.clear();
    return error;
}
