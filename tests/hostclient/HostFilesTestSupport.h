// HostFilesTestSupport: reading the messages of a status handler back in the tests of the host files.
#pragma once

#include <string>
#include <vector>

#include "toolkit/BtExceptionHandler.h"

/// One message of a handler: its text, marked "W:" for a warning and "E:" for an error.
inline std::string MarkedText(const BtExceptionHandler::Message& message) {
    return std::string(message.isWarning() ? "W:" : "E:") + message.text().cStr();
}

/// The handler's messages, oldest first, each as MarkedText.
inline std::vector<std::string> MessagesOldestFirst(const BtExceptionHandler& handler) {
    std::vector<std::string> newestFirst;
    for (const BtExceptionHandler::Message* m = handler.top(); m != nullptr; m = m->next()) {
        newestFirst.push_back(MarkedText(*m));
    }
    return std::vector<std::string>(newestFirst.rbegin(), newestFirst.rend());
}

/// True when the newest message exists and is an error: how callers tell a failed call.
inline bool NewestIsError(const BtExceptionHandler& handler) {
    return handler.top() != nullptr && handler.top()->isError();
}
