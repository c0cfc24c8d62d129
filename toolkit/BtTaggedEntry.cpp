// BtTaggedEntry: the reader of the tagged text entries that every data file is made of.
#include "toolkit/BtTaggedEntry.h"

#include <climits>
#include <istream>
#include <string>

#include "toolkit/BtBlockBody.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtReport.h"
#include "toolkit/BtScan.h"

namespace {

// The largest value a BtStr can hold.
constexpr size_t kMaxValueBytes = INT_MAX - 1;

bool endsInBackslash(const BtStr& text) {
    return text.length() > 0 && text.cStr()[text.length() - 1] == '\\';
}

// The value text after the colon with its continuation lines: each trailing "\" becomes a line
// feed and the next line is appended unchanged. Collected in one buffer, so a value of many lines
// costs no repeated copying.
bool readContinuedValue(std::istream& in, BtStr& value, BtExceptionHandler& handler) {
    if (!endsInBackslash(value))
        return true;
    std::string text(value.cStr(), static_cast<size_t>(value.length()));
    // Only a backslash at the very end continues the value: "a\" followed by "b" becomes "a", a
    // line feed and "b". An empty next line leaves the line feed last and so ends the loop, as
    // does the end of the input.
    while (!text.empty() && text.back() == '\\') {
        text.back() = '\n';
        BtStr line;
        line.readLine(in);
        if (line.isNull())
            break;
        // Comparing against the remaining room avoids a sum that could overflow. The subtraction
        // cannot wrap, because this check keeps text within the limit on every round.
        if (static_cast<size_t>(line.length()) > kMaxValueBytes - text.size()) {
            BtReportError(handler, "Insufficient memory.");
            return false;
        }
        text.append(line.cStr(), static_cast<size_t>(line.length()));
    }
    value = text.c_str();
    return true;
}

void trim(BtStr& text) {
    text.trimLeft();
    text.trimRight();
}

}  // namespace

// Reads one entry, either "tag: value" or "tag {" with a block body. At the end of the input it
// returns true and leaves tag, value and isValue untouched, so callers recognise the end by
// passing in a null tag. On failure tag and value are unchanged too, as both are assigned last.
bool BtReadTaggedEntry(std::istream& in, BtStr& tag, BtStr& value, bool* isValue,
                       BtExceptionHandler& handler) {
    BtStr line;
    for (;;) {
        line.readLine(in);
        if (line.isNull())
            return true;
        line.trimLeft();
        if (line.length() > 0 && line.cStr()[0] != '#')
            break;
    }
    if (isValue != nullptr)
        *isValue = false;

    int split = 0;
    // The colon is tried before the brace, so in "a: {1}" the brace is part of the value.
    if (line.findChar(':', &split)) {
        BtStr name = line.left(split);
        trim(name);
        BtStr text = line.fromIndex(split + 1);
        // Continuation is resolved before trimming: a backslash followed by a blank does not
        // continue the line, but would if the blank were trimmed first.
        if (!readContinuedValue(in, text, handler))
            return false;
        trim(text);
        tag = name;
        value = text;
        if (isValue != nullptr)
            *isValue = true;
        return true;
    }
    if (line.findChar('{', &split)) {
        BtStr name = line.left(split);
        trim(name);
        BtStr rest = line.fromIndex(split + 1);
        trim(rest);
        BtSkipBlanks(rest, true, false);
        if (rest.length() > 0) {
            BtReportError(handler, "Invalid characters trailing '{' for '%s'.", name.printable().cStr());
            return false;
        }
        BtStr body;
        // The body is read from the stream right after the opening line, which is why nothing but
        // skippable blanks may follow the brace.
        if (!BtReadBlockBody(in, name, body, handler))
            return false;
        tag = name;
        value = body;
        return true;
    }
    BtAddError(handler, "No ':' or '{' following tag '" + line.printable() + "'.");
    return false;
}

bool BtReadTaggedEntries(std::istream& in, BtExceptionHandler& handler,
                         const std::function<bool(const BtStr& tag, BtStr& value, bool isValue)>& onEntry) {
    for (;;) {
        // Both texts must be new in each round. A tag kept from the previous entry would hide the
        // end of the input, and the loop would not stop.
        BtStr tag;
        BtStr value;
        bool isValue = false;
        if (!BtReadTaggedEntry(in, tag, value, &isValue, handler)) {
            return false;
        }
        if (tag.isNull()) {
            return true;
        }
        // A callback that returns false ends the reading at once; nothing is reported here, so the
        // caller sees the same false as for a malformed entry.
        if (!onEntry(tag, value, isValue)) {
            return false;
        }
    }
}
