// BtStrEnv: expanding "$NAME" references through an environment and contracting paths into them.
#pragma once

#include "toolkit/BtStr.h"

class BtAbstractEnv;

/// In place: every "$" followed by a variable name that env defines is replaced by the value (with
/// trimSlashes, the value less all its trailing "/"). A name runs from after the "$" to the first
/// "/", blank, tab, form feed or line feed, or to the end. An undefined name (the empty one
/// included) leaves its "$" and name as they are. The text is scanned once from left to right:
/// substituted values are never scanned again, so a value that holds "$" stays as it is and a
/// variable that refers to itself cannot loop. A null string stays null.
void BtStrExpandEnv(BtStr& text, bool trimSlashes, BtAbstractEnv& env);
/// BtStrExpandEnv without trimming slashes.
void BtStrExpandEnv(BtStr& text, BtAbstractEnv& env);
/// BtStrExpandEnv without trimming slashes, through the process environment.
void BtStrExpandEnv(BtStr& text);
/// BtStrExpandEnv trimming the values' trailing slashes.
void BtStrExpandEnvPath(BtStr& text, BtAbstractEnv& env);
/// BtStrExpandEnvPath through the process environment.
void BtStrExpandEnvPath(BtStr& text);

/// An expanded copy (trailing slashes of values kept).
BtStr BtExpandEnv(const BtStr& text, BtAbstractEnv& env);
BtStr BtExpandEnv(const BtStr& text);
/// An expanded copy with the values' trailing slashes trimmed.
BtStr BtExpandEnvPath(const BtStr& text, BtAbstractEnv& env);
BtStr BtExpandEnvPath(const BtStr& text);

/// In place: when the text begins with the variable's value (less its trailing "/") and that
/// prefix ends at a "/" or at the end of the text, the prefix becomes "$" and the name, joined
/// with one "/" to the rest when any rest remains: with HOME "/home/u/", "/home/u/data/x" gives
/// "$HOME/data/x" and "/home/u" gives "$HOME", while "/home/ux/y" is left as it is. Returns
/// whether the text was contracted; false also when the variable is not defined.
bool BtStrContractEnv(BtStr& text, const BtStr& variableName, BtAbstractEnv& env);
/// BtStrContractEnv through the process environment.
bool BtStrContractEnv(BtStr& text, const BtStr& variableName);

/// A contracted copy; contracted (may be null) receives whether a contraction took place.
BtStr BtContractEnv(const BtStr& text, const BtStr& variableName, BtAbstractEnv& env, bool* contracted = nullptr);
BtStr BtContractEnv(const BtStr& text, const BtStr& variableName, bool* contracted = nullptr);

/// The number of "/" characters at the end of the text (0 for "" and for the null string).
int BtStrTrailingSlashCount(const BtStr& text);
