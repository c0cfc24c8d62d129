// ShortCutSpec: the reader of the short-cut texts that menu entries take their accelerators from.
#pragma once

#include "toolkit/BtStr.h"

/// What a short-cut text stands for.
struct ShortCutSpec {
    /// The text the entry shows: the modifiers in the order Shift, Ctrl, Alt and the key name,
    /// joined by "+".
    BtStr acceleratorText;
    /// The translation that binds the key.
    BtStr translation;
};

/// Reads a short-cut text such as "Space" or "Ctrl+Shift+A": parts joined by "+", each before
/// the last one of the words "Shift", "Ctrl" and "Alt" at most once, the last a key display name.
/// On failure returns false, leaves spec alone and writes "Unable to parse <text>" and
/// "  error_message: <reason>" to the error stream, the reason "Duplicate modifier", "Invalid
/// modifier" or "Invalid key: <last part>".
bool parseShortCutSpec(const char* text, ShortCutSpec* spec);
