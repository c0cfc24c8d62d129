// BwXmStr: the owning holder of one Motif compound string, and conversions to and from text.
#pragma once

#include "toolkit/BtStr.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// Holds one XmString (or none) and frees it with XmStringFree. Every string made here carries
/// Motif's default font-list tag.
class BwXmStr {
public:
    /// Holds nothing.
    BwXmStr();
    /// The text as a new compound string; a null text holds nothing.
    BwXmStr(const char* text);
    BwXmStr(const BtStr& text);
    /// A copy of the given string (nothing for null).
    BwXmStr(XmString string);
    BwXmStr(const BwXmStr& other);
    ~BwXmStr();

    /// Each frees the held string first, then holds what the matching constructor would.
    BwXmStr& operator=(const char* text);
    BwXmStr& operator=(const BtStr& text);
    BwXmStr& operator=(XmString string);
    BwXmStr& operator=(const BwXmStr& other);

    /// Frees the held string; holds nothing afterwards.
    void clear();
    bool isNull() const { return string == nullptr; }
    /// The held string, still owned by this holder; null when nothing is held.
    XmString xmString() const { return string; }

private:
    XmString string;
};

/// A new compound string of the text with the default tag; the caller frees it (BwFreeXmString).
XmString BwCreateXmString(const char* text);
/// XmStringFree; nothing for null.
void BwFreeXmString(XmString string);
/// The left-to-right text of the string's default-tag segments; "" (not null) when it has none or
/// the string is null.
BtStr BwXmStringToStr(XmString string);
/// The same text in one process-wide buffer, valid until the next call (which frees it first).
const char* BwXmStringText(XmString string);
