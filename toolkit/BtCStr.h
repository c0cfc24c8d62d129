// BtCStr: functions on raw NUL-terminated texts: bounded copies, trimming, case-blind comparison.
#pragma once

#include <cstdarg>
#include <cstddef>

/// Copies src into dst, which holds size bytes: at most size - 1 characters are copied and the
/// result is always terminated (size 0 writes nothing). Returns dst.
char* BtCStrCopy(char* dst, size_t size, const char* src);

/// Copies at most n characters of src into dst (size bytes), never more than size - 1, and always
/// terminates the result (size 0 writes nothing). Returns dst.
char* BtCStrCopyN(char* dst, size_t size, const char* src, size_t n);

/// Appends src to the text in dst (size bytes) as far as it fits in size - 1 characters, always
/// terminated. A dst without a terminator within size bytes is left as it is. Returns dst.
char* BtCStrCat(char* dst, size_t size, const char* src);

/// vsnprintf; returns its result.
int BtCStrVPrintf(char* buffer, size_t size, const char* format, va_list args) __attribute__((format(printf, 3, 0)));

/// snprintf; returns its result.
int BtCStrPrintf(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

/// Grows the malloc'ed text (null counts as "") with realloc and appends more; the caller keeps
/// the returned pointer in place of text. Running out of memory is fatal.
char* BtCStrAppend(char* text, const char* more);

/// The last occurrence of c in text, or null.
const char* BtCStrFindLast(const char* text, char c);

/// A malloc'ed copy of text (null for a null text). Running out of memory is fatal.
char* BtCStrDup(const char* text);

/// In place: cuts trailing white space; an all-blank text becomes "". Returns text.
char* BtCStrTrimRight(char* text);

/// In place: moves the text after its leading white space to the front; an all-blank text
/// becomes "". Returns text.
char* BtCStrTrimLeft(char* text);

/// BtCStrTrimRight of BtCStrTrimLeft.
char* BtCStrTrim(char* text);

/// Walks both texts while their characters are equal after toupper; the result is b's character
/// minus a's (unfolded, as unsigned char) where they first differ or one of them ends, 0 when both
/// end together. So "abc" against "ABD" gives 'D' - 'c'.
int BtCStrCompareNoCase(const char* a, const char* b);

/// BtCStrCompareNoCase over at most n characters: n = 0 gives 0, n < 0 gives b[0] - a[0], n equal
/// characters give 0.
int BtCStrCompareNoCaseN(const char* a, const char* b, int n);

/// The text unchanged, as an untyped pointer (for toolkits that carry texts as untyped data).
void* BtAsPointer(const char* text);
