// BtScan* for values: scanners that take numbers, truth values, colours, XYZ triples and frame
// rates off the front of a text.
#pragma once

#include "toolkit/BtDoubleLinkedList.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtXYZ.h"

// The scanning rules of BtScan.h apply: leading white space is removed first, the item is taken
// off the front and the rest stays; a scanner that fails leaves its item in the text. A number
// that does not fit the scanner's type fails like text that is no number.

/// Takes a decimal integer as strtol reads it in base 10 (optional sign). out is written even on
/// failure, with 0; "Invalid integer value." when no digit could be read or the value does not
/// fit a long.
bool BtScanLong(BtStr& text, long& out, BtExceptionHandler& handler);
bool BtScanLong(BtStr& text, long& out);
/// BtScanLong for a value that fits an int; out is written only on success.
bool BtScanInt(BtStr& text, int& out, BtExceptionHandler& handler);
bool BtScanInt(BtStr& text, int& out);
/// Takes an unsigned integer as strtoul reads it with base 0 ("0x" hexadecimal, a leading "0"
/// octal, else decimal). *out is written even on failure, with 0. A value beyond an unsigned long
/// or a negative one (other than 0) fails. Reports "Invalid integer value." to the process-wide
/// handler.
bool BtScanUnsignedLong(BtStr& text, unsigned long* out);
/// BtScanUnsignedLong with out written only on success.
bool BtScanUnsignedLong(BtStr& text, unsigned long& out);
/// BtScanUnsignedLong for a value that fits an unsigned int; out is written only on success.
bool BtScanUnsigned(BtStr& text, unsigned& out);
/// Takes a colour as BtParseColorString reads it ("#" and six hexadecimal digits, or "0x" and
/// hexadecimal digits); "Invalid color value." to the process-wide handler.
bool BtScanColor(BtStr& text, int& out);
/// Takes the word at the front (the longest run of letters and digits) as a truth value: "1",
/// "TRUE", "ON", "YES" give 1 and "0", "FALSE", "OFF", "NO" give 0, in any case; otherwise
/// "Invalid boolean value." and the word stays.
bool BtScanBool(BtStr& text, int& out, BtExceptionHandler& handler);
bool BtScanBool(BtStr& text, int& out);
/// Takes a decimal floating-point number as strtod reads it; infinities and NaN are refused. out
/// receives what strtod read even when it is refused, but not for an empty text. Reports, only
/// when report is true, "No value given." for an empty text and "Invalid floating point value."
/// otherwise.
bool BtScanDouble(BtStr& text, double& out, bool report, BtExceptionHandler& handler);
bool BtScanDouble(BtStr& text, double& out, bool report);
/// BtScanDouble with reporting on, for a value within the float range; out is written only on
/// success.
bool BtScanFloat(BtStr& text, float& out, BtExceptionHandler& handler);
bool BtScanFloat(BtStr& text, float& out);
/// Takes three floats x, y, z (each as BtScanFloat, reporting to handler); out is written only
/// when all three were read. After a failing number also "Invalid X component", "Invalid Y
/// component" or "Invalid Z component" on the process-wide handler; the text is then left as it
/// was after its leading white space.
bool BtScanXYZ(BtStr& text, BtXYZ& out, BtExceptionHandler& handler);
bool BtScanXYZ(BtStr& text, BtXYZ& out);
/// BtScanXYZ (process-wide handler) repeated until the text is empty, white space removed after
/// each triple; each triple is appended to list as a new heap BtXYZ that the list's user owns
/// (delete). Stops at the first failure and returns false; the triples appended so far stay.
bool BtScanXYZList(BtStr& text, BtDoubleLinkedList& list);
/// Takes the word up to the next blank, tab, line feed or carriage return as a frame-rate name
/// ("23.976", "24", "25", "29.97", "29.97df", "30", "47.952", "48", "59.94", "60"); out = its code
/// 0..9. Otherwise "Unsupported timecode rate.", the word stays and out becomes 11 when there was
/// a word.
bool BtScanTimecodeRate(BtStr& text, int& out, BtExceptionHandler& handler);
bool BtScanTimecodeRate(BtStr& text, int& out);
