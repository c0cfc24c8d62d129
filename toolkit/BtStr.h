// BtStr: the shared, copy-on-write string every subsystem passes around.
#pragma once

#include <cstdint>
#include <iosfwd>

class BtAbstractEnv;
template <class T>
class BtDArray;

/// A string value {representation, offset}. Copies share one reference-counted `Rep` (copying is
/// constant time); every modifying operation first makes the representation private; removing
/// characters from the front usually only advances the offset.
///
/// The null string (no representation) is distinct from "". It supports construction,
/// assignment, copying, `isNull`, `makeNull`, equality, printing and the operations documented to
/// accept it (`token`, `takeToken`, `takeLine`). On anything else it stays safe: reading
/// operations see the text "" (`cStr` gives ""), extractions give the null string, and modifying
/// operations leave it null. Text built step by step therefore starts from "".
///
/// Positions and counts are character indexes relative to the start of the text. A position
/// outside the text or a count beyond the remaining text is a caller's error with no defined
/// result. Raw-string arguments (other than the documented null pointers) must not be null.
/// Arguments may point into the string itself: they are read before the string is changed.
class BtStr {
public:
    class Rep;

    /// A position in a string: `index` is relative to the text of `*string`. Passed by value.
    struct iterator {
        BtStr* string;
        int32_t index;

        /// True when 0 <= index < length of the string.
        bool isValid() const;
    };

    /// The null string.
    BtStr();
    /// A private copy of the raw string; a null pointer gives the null string.
    BtStr(const char* text);
    /// A private copy of the first n bytes of text (which must hold at least n characters; a NUL
    /// among them fills the rest with NULs); a null pointer gives the null string.
    BtStr(const char* text, int n);
    /// Shares the other's representation and offset; a null source gives the null string.
    BtStr(const BtStr& other);
    ~BtStr();

    /// Self-assignment does nothing; otherwise shares the other's representation and offset.
    BtStr& operator=(const BtStr& other);
    /// A null pointer makes the string null. A pointer into this string's own buffer whose text
    /// runs to the buffer's terminator only moves the offset (constant time, also when shared);
    /// anything else replaces the representation by a private copy of the text.
    BtStr& operator=(const char* text);

    /// Releases the representation; the string becomes null.
    void makeNull();
    /// True for the null string.
    bool isNull() const { return rep == nullptr; }
    /// Number of characters of the text; 0 for the null string.
    int length() const;
    /// length() + 1.
    int lengthWithTerminator() const { return length() + 1; }
    /// The text; valid until the string is changed, reassigned or destroyed. "" for null.
    const char* cStr() const;
    /// Makes the representation private and returns the text for writing in place; never write
    /// past length(). A static "" for the null string, which must not be written.
    char* writableText();
    /// A new heap array (release with delete[]) of length() + 1 bytes holding the text; "" for null.
    char* newCStr() const;
    /// Copy-on-write step: a shared representation is replaced by a new private one holding only
    /// the text (offset 0); a private one, or the null string, is left as it is.
    void detach();
    /// Aborts the process when the text holds a NUL before its end; the null string passes.
    void checkTerminator() const;

    /// True with *pos = index of the first occurrence of pattern ("" is found at 0); false when
    /// absent, *pos untouched. pos may be null.
    bool find(const char* pattern, int* pos = nullptr) const;
    /// As find for one character; the NUL character is found at length().
    bool findChar(char c, int* pos = nullptr) const;
    /// As findChar for the n-th occurrence, n counted from 1 (n below 1 finds nothing).
    bool findNth(char c, int n, int* pos = nullptr) const;
    /// As findChar for the last occurrence.
    bool findLast(char c, int* pos = nullptr) const;
    /// Index of the last occurrence of c; 2147483647 when absent.
    int lastIndexOf(char c) const;
    /// Number of occurrences of c.
    int count(char c) const;
    /// False when other is longer; otherwise whether the last characters equal other's text.
    bool endsWith(const BtStr& other) const;

    /// Null string: true only for a null pointer; otherwise false for a null pointer, else
    /// byte-wise equality.
    bool operator==(const char* text) const;
    /// Both null: true; one null: false; else byte-wise equality of the texts.
    bool operator==(const BtStr& other) const;
    bool operator!=(const char* text) const { return !(*this == text); }
    bool operator!=(const BtStr& other) const { return !(*this == other); }

    /// strcmp of the text and text (negative, 0, positive).
    int compare(const char* text) const;
    /// strncmp over n characters.
    int compareN(const char* text, int n) const;
    /// strncmp over strlen(prefix): 0 when the text begins with prefix.
    int comparePrefix(const char* prefix) const;
    /// Case-insensitive comparison of at most n characters: +1, 0 or -1 with the sign of the text
    /// compared with text (lower-case letters fold to upper case; n <= 0 gives 0).
    int compareNoCase(const char* text, int n) const;
    /// compareNoCase over the larger of both lengths: 0 exactly when equal ignoring case.
    int compareNoCase(const char* text) const;
    /// compareNoCase over strlen(prefix): 0 when the text begins with prefix ignoring case.
    int comparePrefixNoCase(const char* prefix) const;

    /// The first n characters (n >= 0), blank-padded to n when the text is shorter.
    BtStr left(int n) const;
    /// The last n characters, sharing this representation; n <= 0 gives a new "";
    /// n must not exceed length().
    BtStr right(int n) const;
    /// right(length() - pos): the text from pos on, shared.
    BtStr fromIndex(int pos) const;
    /// left(length() - n).
    BtStr dropRight(int n) const;
    /// n > 0: the text from pos, cut or blank-padded to exactly n characters; n <= 0: a copy of
    /// the whole string (not "").
    BtStr mid(int pos, int n) const;
    /// n clipped to length() - pos; a clipped n of 0 gives a new "", else mid(pos, n);
    /// pos must not exceed length().
    BtStr substr(int pos, int n) const;
    /// A copy with remove(pos, n) applied.
    BtStr without(int pos, int n) const;
    /// The first token: leading delimiter characters are skipped, the token runs to the next
    /// delimiter or the end. Null when the string is null or holds only delimiters.
    BtStr token(const char* delimiters) const;
    /// As token, and removes everything up to and including the delimiter after the token from
    /// the front. When the token reaches the end of the text, or there is no token, the string
    /// becomes null.
    BtStr takeToken(const char* delimiters);
    /// The text before the first line feed ("" for a line feed at 0), removing it and the line
    /// feed. Without a line feed the whole text is returned and the string becomes null. A null
    /// string gives null.
    BtStr takeLine();

    /// Replaces the character at i.
    void setChar(int i, char c);
    /// In place: every character islower marks loses 32.
    void toUpper();
    /// In place: every character isupper marks gains 32.
    void toLower();
    /// Appends a raw string.
    void append(const char* text);
    /// Appends n copies of c; n <= 0 does nothing.
    void appendRepeated(int n, char c);
    /// Puts n copies of c in front; n <= 0 does nothing.
    void prependRepeated(int n, char c);
    /// Appends text cut or blank-padded to exactly n characters (n >= 0).
    void appendPadded(const char* text, int n);
    /// Appends printf output; output beyond 1023 characters is cut.
    void appendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// Replaces the text by printf output, assigned as by operator=(const char*); output beyond
    /// 1023 characters is cut. A null string becomes non-null.
    void format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// Inserts text before position pos (pos = length() appends).
    void insert(int pos, const char* text);
    /// Inserts the first n bytes of text (not null) before pos.
    void insert(int pos, const char* text, int n);
    /// Inserts c at the iterator's index; returns an iterator at the same index.
    iterator insert(iterator at, char c);
    /// Removes n characters at pos. At pos 0 a shared string, or a private one whose new offset
    /// stays below half of its buffer's text, only advances the offset; otherwise the rest of
    /// the text is moved down.
    void remove(int pos, int n);
    /// remove(at.index, 1); returns an iterator at the same index.
    iterator erase(iterator at);
    /// remove(first.index, last.index - first.index); returns an iterator at first's index.
    iterator erase(iterator first, iterator last);
    /// Removes the first occurrence of pattern; nothing when absent.
    void removeFirst(const char* pattern);
    /// Replaces the n characters at pos by text (of any length).
    void replace(int pos, int n, const char* text);
    /// Replaces the first occurrence of pattern by text; nothing when absent.
    void replaceFirst(const char* pattern, const char* text);
    /// Replaces every occurrence of pattern (not "") from left to right; the search goes on after
    /// the text just put in, so a replacement containing the pattern is not replaced again.
    void replaceAll(const char* pattern, const char* text);
    /// Removes leading white space (isspace); with keepNewlines it stops at the first line feed
    /// or carriage return.
    void trimLeft(bool keepNewlines = false);
    /// Removes trailing white space, line feeds included.
    void trimRight();
    /// Removes every white-space character.
    void removeWhiteSpace();
    /// n above length(): appends blanks up to n; below: cuts the text to n characters (n >= 0).
    void resize(int n);
    /// Cuts the text to n characters (n not above length()).
    void truncate(int n);

    /// Whole text as a double by strtod (leading white space accepted, trailing characters not);
    /// *out is written even on failure. False also for a text beyond the double range and, unless
    /// allowNonFinite, for an infinite or NaN value.
    bool toDouble(double* out, bool allowNonFinite = false) const;
    /// toDouble narrowed to float; a finite text beyond the float range fails with *out infinite.
    bool toFloat(float* out, bool allowNonFinite = false) const;
    /// Whole text as a base-10 long by strtol; a text beyond the long range fails (*out saturated).
    bool toLong(long* out) const;
    /// toLong narrowed to int; a text beyond the int range fails with *out the nearest int.
    bool toInt(int* out) const;
    /// As toInt in base 16 (an optional "0x" prefix is accepted).
    bool toHexInt(int* out) const;
    /// "1", "TRUE", "ON", "YES" give true and "0", "FALSE", "OFF", "NO" give false, in any case;
    /// any other text returns false and leaves *out untouched.
    bool toBool(bool* out) const;

    /// Replaces the string by the next line of any length, read in pieces of 255 characters. A
    /// line feed or the end of the input ends the line, and a carriage return just before that end
    /// is dropped. A carriage return elsewhere stays in the text, except one that directly follows
    /// a full 255-character piece: it ends the line (taking a line feed right after it along). At
    /// the end of the input, or on a hard read error, the string becomes null; an empty line
    /// gives "".
    void readLine(std::istream& in);
    /// Assigns at most n - 1 characters read with the stream's get-with-delimiter semantics; the
    /// delimiter stays in the stream.
    void getFrom(std::istream& in, int n, char delimiter);
    /// Skips white space and reads one word up to the next white space (which stays in the
    /// stream). A stream that fails while skipping leaves the string untouched; at the end of the
    /// input the string becomes "" and the stream's end and failure flags stay set; after a word
    /// the stream's state is cleared.
    std::istream& readWord(std::istream& in);

    /// A copy word-wrapped at width columns with tab stops every tabWidth columns (below 1 counts
    /// as 1): lines break at the last blank, tab or line feed within the width; a word longer than
    /// the width stays whole; blanks after a break are dropped, existing line feeds and empty
    /// lines stay. The null string gives the null string.
    BtStr wrap(int width, int tabWidth) const;

    /// The longest text printable() keeps before it cuts.
    static constexpr int kPrintableLength = 60;
    /// The text as a message may quote it when it came from outside (a file, a host): printable
    /// ASCII, the backslash included, and well-formed UTF-8 characters other than the C1 controls
    /// stay; every other byte (controls, DEL, the bytes of malformed, overlong, surrogate or C1
    /// sequences) becomes "\x" and two lower-case hex digits, so "a\nb" gives "a\x0ab". At most
    /// maxLength characters are kept, an escape counting as its four and a UTF-8 character as
    /// one, neither ever split; a longer text ends in "..." after them. The null string gives the
    /// null string.
    BtStr printable(int maxLength = kPrintableLength) const;

    /// In place: every "$" followed by a variable name that env defines is replaced by the value
    /// (with trimSlashes, the value less all its trailing "/"). A name runs from after the "$" to
    /// the first "/", blank, tab, form feed or line feed, or to the end. An undefined name (the
    /// empty one included) leaves its "$" and name as they are. The text is scanned once from left
    /// to right: substituted values are never scanned again, so a value that holds "$" stays as it
    /// is and a variable that refers to itself cannot loop. A null string stays null.
    void expandEnv(bool trimSlashes, BtAbstractEnv& env);
    /// expandEnv without trimming slashes.
    void expandEnv(BtAbstractEnv& env);
    /// expandEnv without trimming slashes, through the process environment.
    void expandEnv();
    /// expandEnv trimming the values' trailing slashes.
    void expandEnvPath(BtAbstractEnv& env);
    /// expandEnvPath through the process environment.
    void expandEnvPath();
    /// In place: when the text begins with the variable's value (less its trailing "/") and that
    /// prefix ends at a "/" or at the end of the text, the prefix becomes "$" and the name, joined
    /// with one "/" to the rest when any rest remains: with HOME "/home/u/", "/home/u/data/x" gives
    /// "$HOME/data/x" and "/home/u" gives "$HOME", while "/home/ux/y" is left as it is. Returns
    /// whether the text was contracted; false also when the variable is not defined.
    bool contractEnv(const BtStr& variableName, BtAbstractEnv& env);
    /// contractEnv through the process environment.
    bool contractEnv(const BtStr& variableName);
    /// The number of "/" characters at the end of the text (0 for "" and for the null string).
    int trailingSlashCount() const;

    /// strcoll of the text and other (negative, 0 or positive), after BtUsePosixLocale: the first
    /// comparison of the process switches it to the "POSIX" locale when LANG is set. Directory
    /// listings sort names with it.
    int collate(const char* other) const;
    /// Numeric-aware comparison: runs of digits compare by value, the rest byte-wise, so "file9"
    /// sorts before "file10" and "file7" equals "file007". Texts without digits at the same place
    /// compare by strcmp. Negative, 0 or positive.
    int naturalCompare(const BtStr& other) const;
    /// True with *pos (may be null) = the index of the first '0' to '9'; false when there is none.
    bool firstDigitIndex(int* pos) const;
    /// strtol base 10 at the text's start: true with the value and the number of characters used
    /// (0 when no number starts there); false when the number does not fit an int.
    bool leadingInt(int* value, int* length) const;
    /// The string becomes source without its trailing digits, and *number their value (at most
    /// INT_MAX); a source without trailing digits is taken whole with *number 1.
    void splitTrailingNumber(int* number, const BtStr& source);

    /// The texts between the separators, in order (callers include toolkit/BtDArray.h): n
    /// separators give n + 1 elements; empty fields (also at the ends) are "", never null; "" (and
    /// the null string) give one element "".
    BtDArray<BtStr> split(char separator) const;
    /// split at the line feed: "a\n" gives "a" and "".
    BtDArray<BtStr> splitLines() const;
    /// In place: removes the leading white space that all non-empty lines share. Each round takes,
    /// over the non-empty lines, the smallest count of leading characters equal to the first
    /// white-space character met, and removes that many from every non-empty line, until a line
    /// has none; so a common run of tabs and then a common run of blanks both go. Leading empty
    /// lines vanish; a final line feed stays. A null string stays null.
    void dedent();

    /// Writes the text and nothing else; the null string writes nothing and sets badbit.
    void printOn(std::ostream& out) const;

private:
    // Lets the tests and the fuzz target read the representation.
    friend class BtStrTestAccess;
    friend BtStr operator+(const BtStr& left, const char* right);
    friend BtStr operator+(const BtStr& left, const BtStr& right);
    friend BtStr operator+(const char* left, const BtStr& right);

    BtStr(Rep* taken, int64_t startOffset);
    static BtStr joined(const char* first, int64_t firstLength, const char* second);

    char* text() const;
    void release();
    bool pointsIntoBuffer(const char* p) const;
    void insertBytes(int pos, const char* src, int n);
    // Replaces the first occurrence of pattern by text, then with all every later one, searching
    // on after the text just put in; for a string that is not null.
    void replaceMatches(const char* pattern, const char* text, bool all);
    int scanToken(const char* delimiters, int* start) const;

    Rep* rep;
    int64_t offset;
};

/// The shared buffer of one or more strings. buffer[size - 1] is the terminator; the capacity is
/// always the smallest multiple of 4 not below size and is never stored.
class BtStr::Rep {
public:
    /// A copy of the first n bytes of text (strncpy semantics) plus a terminator; count 0.
    Rep(const char* text, int64_t n);
    ~Rep();
    Rep(const Rep&) = delete;
    Rep& operator=(const Rep&) = delete;

    /// (size + 3) with the low two bits cleared.
    static int64_t capacityFor(int64_t size) { return (size + 3) & ~int64_t(3); }

    /// Records newSize; when the capacity class changes the buffer is reallocated to exactly the
    /// new capacity, keeping the first newSize - 1 bytes.
    void setSize(int64_t newSize);
    /// setSize(size + n).
    void growBy(int64_t n);
    /// growBy(n) and a terminator at the new end.
    void growByAndTerminate(int64_t n);
    /// setSize(p + 1) with the terminator at p.
    void cutAt(int64_t p);
    /// Holds a copy of text instead of the old buffer (text may lie in the old buffer).
    void replaceText(const char* text);
    /// Frees the buffer: buffer null, size 0.
    void freeBuffer();
    void addRef() { ++refCount; }
    /// Drops one reference; true when none is left.
    bool dropRef() { return --refCount == 0; }

    int64_t length() const { return size - 1; }
    int32_t count() const { return refCount; }
    int64_t capacity() const { return capacityFor(size); }

    char* buffer;
    int64_t size;
    int32_t refCount;
};

bool operator==(const char* text, const BtStr& s);
bool operator!=(const char* text, const BtStr& s);

/// A new private string: the left text followed by the right text. A null string counts as "".
BtStr operator+(const BtStr& left, const char* right);
/// Left's text with right's text appended, in a new private string. A null string counts as "".
BtStr operator+(const BtStr& left, const BtStr& right);
/// A new private string of left followed by right's text. A null string counts as "".
BtStr operator+(const char* left, const BtStr& right);

/// Byte-wise order of strcmp over both texts.
bool operator<(const BtStr& a, const BtStr& b);
bool operator<(const BtStr& a, const char* b);
bool operator<(const char* a, const BtStr& b);
bool operator<=(const BtStr& a, const BtStr& b);
bool operator<=(const BtStr& a, const char* b);
bool operator<=(const char* a, const BtStr& b);
bool operator>(const BtStr& a, const BtStr& b);
bool operator>(const BtStr& a, const char* b);
bool operator>(const char* a, const BtStr& b);
bool operator>=(const BtStr& a, const BtStr& b);
bool operator>=(const BtStr& a, const char* b);
bool operator>=(const char* a, const BtStr& b);

/// s.printOn(out).
std::ostream& operator<<(std::ostream& out, const BtStr& s);

/// s.readWord(in).
std::istream& operator>>(std::istream& in, BtStr& s);
