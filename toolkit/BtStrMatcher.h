// BtStrMatcher: matches names against a wildcard pattern or an extended regular expression.
#pragma once

#include <regex.h>

#include "toolkit/BtStr.h"

/// Holds one pattern and its compiled POSIX extended regular expression. A matcher starts
/// without a pattern; its owner then calls setPattern. Not copyable.
class BtStrMatcher {
public:
    BtStrMatcher();
    virtual ~BtStrMatcher();
    BtStrMatcher(const BtStrMatcher&) = delete;
    BtStrMatcher& operator=(const BtStrMatcher&) = delete;

    /// True when the name matches. Without a compiled expression (before any pattern, or after a
    /// pattern that does not compile) no name matches.
    virtual bool matches(const char* name) const;

    /// The pattern becomes text, with wildcard translated by wildcardToRegex (anchored at both
    /// ends), else used unchanged as an extended regular expression that matches any name
    /// containing a match. Compiled with REG_EXTENDED and REG_NOSUB, plus REG_ICASE with
    /// ignoreCase; a pattern that does not compile leaves the matcher without an expression.
    void setPattern(const char* text, bool wildcard, bool ignoreCase);

    /// True when an expression is compiled (the last setPattern succeeded).
    bool isCompiled() const { return compiled != nullptr; }

    /// The anchored extended regular expression of a wildcard pattern: "*" any run, "?" one
    /// character, "|" between alternatives; ".", "+", "$", "^", "(" and ")" stand for themselves,
    /// while brackets, braces and backslashes keep their regular-expression meaning.
    static BtStr wildcardToRegex(const BtStr& wildcard);

private:
    void freeCompiled();

    BtStr pattern;
    regex_t* compiled;
};

/// In place: puts a backslash before every "\", ".", "+", "$", "^", "*", "?", "(", ")", "{",
/// "[" and "|", so that the text matches itself literally in an extended regular expression.
/// Returns text.
BtStr& BtEscapeRegex(BtStr& text);
