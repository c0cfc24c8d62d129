// BtScan*: scanners that take white space, identifiers, tokens and quoted strings off the front
// of a text.
#include "toolkit/BtScan.h"

#include <cctype>
#include <cstring>

namespace {

constexpr char kCommentStart = '#';

bool isIdentifierStart(char c) {
    // isalpha is defined only for unsigned char values and EOF, so a char that may be negative is
    // converted before the call.
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool isIdentifierPart(char c) {
    return isIdentifierStart(c) || std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

void BtSkipBlanks(BtStr& text, bool skipComments, bool keepNewlines) {
    text.trimLeft(keepNewlines);
    // Comment lines in a row go one per round: "# a\n# b\nx" becomes "x" after two. With
    // keepNewlines an empty line ends the loop, because the text then begins with a line feed
    // instead of "#".
    while (skipComments && text.cStr()[0] == kCommentStart) {
        BtSkipLine(text);
        text.trimLeft(keepNewlines);
    }
}

void BtSkipBlanksAndNewlines(BtStr& text, bool skipComments) {
    BtSkipBlanks(text, skipComments, false);
}

void BtSkipLine(BtStr& text) {
    int lineFeed = 0;
    if (!text.isNull() && text.findChar('\n', &lineFeed)) {
        text.remove(0, lineFeed + 1);
    } else {
        // A last line without a line feed leaves "", which also ends the loop in BtSkipBlanks.
        text = "";
    }
}

int BtIdentifierLength(const BtStr& text) {
    const char* t = text.cStr();
    if (!isIdentifierStart(t[0])) {
        return 0;
    }
    int n = 1;
    // The terminator is no identifier character, so the loop stops at the end of the text without
    // a length check.
    while (isIdentifierPart(t[n])) {
        ++n;
    }
    return n;
}

bool BtScanIdentifier(BtStr& out, BtStr& text, BtExceptionHandler& handler) {
    text.trimLeft();
    out.makeNull();
    if (text.length() == 0) {
        handler.reportError("Expecting identifier.");
        return false;
    }
    const int n = BtIdentifierLength(text);
    if (n == 0) {
        handler.reportError("Invalid identifier.");
        return false;
    }
    out = BtStr(text.cStr(), n);
    text.remove(0, n);
    return true;
}

bool BtScanIdentifier(BtStr& out, BtStr& text) {
    return BtScanIdentifier(out, text, BtGlobalExceptionHandler);
}

bool BtScanToken(BtStr& text, const char* delimiters, BtStr& out, BtExceptionHandler& handler) {
    // token only looks at the text; takeToken below does the removal. Testing first keeps the text
    // whole when it holds nothing but delimiters.
    if (text.token(delimiters).isNull()) {
        out = "";
        handler.reportError("Expecting token.");
        return false;
    }
    out = text.takeToken(delimiters);
    return true;
}

bool BtScanToken(BtStr& text, const char* delimiters, BtStr& out) {
    return BtScanToken(text, delimiters, out, BtGlobalExceptionHandler);
}

bool BtScanUpTo(BtStr& text, char c, BtStr& out) {
    int pos = 0;
    if (text.isNull() || !text.findChar(c, &pos)) {
        BtGlobalExceptionHandler.reportError("'%c' expected.", c);
        return false;
    }
    out = BtStr(text.cStr(), pos);
    text.remove(0, pos);
    return true;
}

bool BtScanExpect(BtStr& text, const char* expected, BtExceptionHandler& handler) {
    text.trimLeft();
    // strncmp stops at the terminator, so a text shorter than expected counts as a mismatch and is
    // not read past its end.
    if (std::strncmp(text.cStr(), expected, std::strlen(expected)) != 0) {
        handler.reportError("'%s' expected.", expected);
        return false;
    }
    text.remove(0, static_cast<int>(std::strlen(expected)));
    return true;
}

bool BtScanExpect(BtStr& text, const char* expected) {
    return BtScanExpect(text, expected, BtGlobalExceptionHandler);
}

bool BtScanQuoted(BtStr& text, char quote, BtStr& out, BtExceptionHandler& handler) {
    const char quoteText[2] = {quote, '\0'};
    text.trimLeft();
    // Scanning a copy leaves the opening quote in the text when the string is not closed.
    BtStr rest(text);
    if (!BtScanExpect(rest, quoteText, handler)) {
        return false;
    }
    const char* body = rest.cStr();
    int length = 0;
    while (body[length] != '\0' && body[length] != quote) {
        // An escaped pair counts as two characters, so its quote cannot close the string: for
        // a\"b" the length runs 1, 3, 4 and stops at the last quote. A backslash right before the
        // terminator counts as one, which keeps the index from jumping past the end.
        length += (body[length] == '\\' && body[length + 1] != '\0') ? 2 : 1;
    }
    // With a NUL quote the terminator itself would pass for the closing quote, hence the second
    // test.
    if (body[length] != quote || quote == '\0') {
        handler.reportError("No closing '%c' found.", quote);
        return false;
    }
    // body points into rest, so the value is built before rest is changed.
    BtStr value(body, length);
    const char escapedQuote[3] = {'\\', quote, '\0'};
    // Only these two sequences are rewritten; a backslash before another character stays, so \n in
    // the body remains two characters.
    value.replaceAll(escapedQuote, quoteText);
    value.replaceAll("\\\\", "\\");
    rest.remove(0, length);
    BtScanExpect(rest, quoteText, handler);
    // Both results are assigned only here, after the last failure exit.
    out = value;
    text = rest;
    return true;
}

bool BtScanQuoted(BtStr& text, char quote, BtStr& out) {
    return BtScanQuoted(text, quote, out, BtGlobalExceptionHandler);
}

bool BtScanDoubleQuoted(BtStr& text, BtStr& out, BtExceptionHandler& handler) {
    return BtScanQuoted(text, '"', out, handler);
}

bool BtScanDoubleQuoted(BtStr& text, BtStr& out) {
    return BtScanQuoted(text, '"', out, BtGlobalExceptionHandler);
}

bool BtScanSingleQuoted(BtStr& text, BtStr& out) {
    return BtScanQuoted(text, '\'', out, BtGlobalExceptionHandler);
}

bool BtIsOptionWord(const BtStr& text) {
    double value = 0.0;
    // The number test covers the whole text, so "-5" is no option word but "-5x" is.
    return !text.isNull() && text.cStr()[0] == '-' && !text.toDouble(&value);
}
