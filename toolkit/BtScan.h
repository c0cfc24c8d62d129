// BtScan*: scanners that take white space, identifiers, tokens and quoted strings off the front
// of a text.
#pragma once

#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

// Every scanner works on the rest of a value held in a BtStr: it removes leading white space
// (isspace, line feeds included) unless noted, takes one item off the front and leaves the rest.
// A scanner that cannot take its item returns false, reports why and leaves the item in the text
// (only leading white space may have gone). The forms without a handler report to the
// process-wide one.

/// Removes leading white space (line feeds and carriage returns stay with keepNewlines); with
/// skipComments then, while the text begins with "#", removes that line through its line feed
/// and the white space after it.
void BtSkipBlanks(BtStr& text, bool skipComments, bool keepNewlines);
/// BtSkipBlanks with line feeds removed as well.
void BtSkipBlanksAndNewlines(BtStr& text, bool skipComments);
/// Removes everything up to and including the first line feed; without one the text becomes "".
void BtSkipLine(BtStr& text);
/// The length of the identifier (a letter or "_", then letters, digits and "_") at the very
/// front, no white space skipped; 0 when there is none.
int BtIdentifierLength(const BtStr& text);

/// Takes an identifier into out. Failing, out becomes the null string and the report is
/// "Expecting identifier." for an empty text or "Invalid identifier.".
bool BtScanIdentifier(BtStr& out, BtStr& text, BtExceptionHandler& handler);
bool BtScanIdentifier(BtStr& out, BtStr& text);

/// Takes the first token delimited by any of delimiters (leading delimiters skipped), with the
/// delimiter after it; the text becomes null when the token reached its end. No white space is
/// skipped first. Without a token: out = "", the text is left as it is, "Expecting token.".
bool BtScanToken(BtStr& text, const char* delimiters, BtStr& out, BtExceptionHandler& handler);
bool BtScanToken(BtStr& text, const char* delimiters, BtStr& out);
/// Takes the text before the first c into out ("" when c comes first); c stays. No white space
/// is skipped. Without a c: "'%c' expected." on the process-wide handler.
bool BtScanUpTo(BtStr& text, char c, BtStr& out);
/// Takes the text expected itself; otherwise "'%s' expected." with it.
bool BtScanExpect(BtStr& text, const char* expected, BtExceptionHandler& handler);
bool BtScanExpect(BtStr& text, const char* expected);

/// Takes a string enclosed in quote: a backslash skips the character after it, the first quote
/// not so skipped closes it. out = the body with every backslash-quote turned into the quote and
/// then every pair of backslashes into one. Failing: "'%s' expected." with the quote when the
/// text does not begin with it, "No closing '%c' found." with the quote when it is not closed;
/// the text is left as it was after its leading white space.
bool BtScanQuoted(BtStr& text, char quote, BtStr& out, BtExceptionHandler& handler);
bool BtScanQuoted(BtStr& text, char quote, BtStr& out);
/// BtScanQuoted with the double quote.
bool BtScanDoubleQuoted(BtStr& text, BtStr& out, BtExceptionHandler& handler);
bool BtScanDoubleQuoted(BtStr& text, BtStr& out);
/// BtScanQuoted with the apostrophe, reporting to the process-wide handler.
bool BtScanSingleQuoted(BtStr& text, BtStr& out);

/// True when the text is neither null nor empty, begins with "-" and is not as a whole a finite
/// number ("-v" and "-" are option words, "-1.5" is not).
bool BtIsOptionWord(const BtStr& text);
