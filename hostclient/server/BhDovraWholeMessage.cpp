// BhDovraWholeMessage: reads a client's message text as exactly one JSON value.
#include "hostclient/server/BhDovraWholeMessage.h"

#include "toolkit/BtJSonParser.h"

namespace BhDovraProtocol {

namespace {

// Turns a message text into one JSON value by parsing it and then scanning what is left behind the
// value, and gives range-checked access to the elements of an array value.
bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool parseWholeMessage(const BtStr& text, BtJSonValue& value) {
    if (text.isNull())
        return false;
    BtJSonParser::IgnoreErrorHandler ignore;
    BtJSonParser parser(text.cStr(), ignore);
    if (!BtParseJSonValue(parser, value))
        return false;
    // The end comes from the length and not from a terminating NUL, so a NUL inside the text is
    // met by the loop and refused like any other stray character.
    const char* end = text.cStr() + text.length();
    for (const char* p = parser.cursor; p < end; ++p) {
        if (!isWhiteSpace(*p))
            return false;
    }
    return true;
}

const BtJSonValue* arrayElement(const BtJSonValue& value, int i) {
    if (value.type != BtJSonValue::Array || i < 0 || i >= value.array->size)
        return nullptr;
    return &(*value.array)[i];
}

}  // namespace BhDovraProtocol
