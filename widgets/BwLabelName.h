// BwLabelName: widget names derived from the labels users see, and "&" mnemonics in labels.
#pragma once

#include "toolkit/BtStr.h"

/// The widget name of a label, so resource files can address widgets by readable names ("Show
/// Hidden" gives "showHidden"). In this order: every punctuation character becomes a blank; every
/// character after a run of blanks is upper-cased; the first character is lower-cased; every
/// character that is not graphic (white space, control characters, bytes outside ASCII) is
/// removed. Characters are classified as in the C locale, whatever locale the process runs in.
/// The null string, the empty label and a label of only punctuation and blanks give "".
BtStr BwLabelToName(const BtStr& label);
/// The same for a zero-terminated label; a null pointer gives "".
BtStr BwLabelToName(const char* label);

/// A label split at its mnemonic marker.
struct BwLabelPair {
    /// The label without its first "&".
    BtStr text;
    /// The one character after the first "&"; the null string when the label has no "&" or its
    /// only marker is its last character.
    BtStr mnemonic;
};

/// Splits the first "&" out of label: "Import &Rectangular Masks..." gives "Import Rectangular
/// Masks..." and "R"; "&&" gives "&" and "&". Later "&" characters stay in the text. A label
/// without "&" comes back unchanged with the null mnemonic; a "&" at the very end is removed and
/// leaves the mnemonic null. The null string gives the null text.
BwLabelPair BwSplitMnemonic(const BtStr& label);
