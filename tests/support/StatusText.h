// StatusText: the messages of a status object as one text, for comparing in tests.
#pragma once

#include <string>

#include "toolkit/BtExceptionHandler.h"

/// "E:" or "W:" and the text of every message, oldest first, one per line.
inline std::string StatusText(const BtExceptionHandler& handler) {
    std::string text;
    for (const BtExceptionHandler::Message* m = handler.top(); m != nullptr; m = m->next())
        text = std::string(m->isError() ? "E:" : "W:") + m->text().cStr() + "\n" + text;
    return text;
}
