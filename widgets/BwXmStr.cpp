// BwXmStr: the owning holder of one Motif compound string, and conversions to and from text.
#include "widgets/BwXmStr.h"

namespace {

// Converts between text and Motif compound strings, using the default tag both to create and to
// read. The holder's constructors and assignments obtain their string from BwCreateXmString or
// XmStringCopy, so each holder has its own to free in clear(). Both readers go through
// defaultTagText: one frees Motif's text after building a BtStr, the other keeps it in textBuffer
// until its next call.
char* textBuffer = nullptr;

// The text of the string's default-tag segments, allocated by Motif (XtFree it); null for none.
char* defaultTagText(XmString string) {
    char* text = nullptr;
    if (string == nullptr || !XmStringGetLtoR(string, const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &text))
        return nullptr;
    return text;
}

} // namespace

BwXmStr::BwXmStr() : string(nullptr) {}

BwXmStr::BwXmStr(const char* text) : string(BwCreateXmString(text)) {}

BwXmStr::BwXmStr(const BtStr& text) : string(BwCreateXmString(text.cStr())) {}

BwXmStr::BwXmStr(XmString other) : string(other != nullptr ? XmStringCopy(other) : nullptr) {}

BwXmStr::BwXmStr(const BwXmStr& other) : BwXmStr(other.string) {}

BwXmStr::~BwXmStr() { clear(); }

BwXmStr& BwXmStr::operator=(const char* text) {
    clear();
    string = BwCreateXmString(text);
    return *this;
}

BwXmStr& BwXmStr::operator=(const BtStr& text) { return *this = text.cStr(); }

BwXmStr& BwXmStr::operator=(XmString other) {
    // Without this test clear() would free the string that XmStringCopy then reads. Assigning a
    // holder to itself also arrives here, with equal pointers.
    if (other == string)
        return *this;
    clear();
    string = other != nullptr ? XmStringCopy(other) : nullptr;
    return *this;
}

BwXmStr& BwXmStr::operator=(const BwXmStr& other) { return *this = other.string; }

void BwXmStr::clear() {
    BwFreeXmString(string);
    string = nullptr;
}

XmString BwCreateXmString(const char* text) {
    if (text == nullptr)
        return nullptr;
    return XmStringCreate(const_cast<char*>(text), const_cast<char*>(XmFONTLIST_DEFAULT_TAG));
}

void BwFreeXmString(XmString string) {
    if (string != nullptr)
        XmStringFree(string);
}

BtStr BwXmStringToStr(XmString string) {
    char* text = defaultTagText(string);
    if (text == nullptr)
        return BtStr("");
    BtStr result(text);
    XtFree(text);
    return result;
}

const char* BwXmStringText(XmString string) {
    // XtFree accepts null, so the first call, or one after a string without text, needs no test.
    XtFree(textBuffer);
    textBuffer = defaultTagText(string);
    return textBuffer != nullptr ? textBuffer : "";
}
