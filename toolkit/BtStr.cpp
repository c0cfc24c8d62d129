// BtStr: representation management, copy-on-write and the string operations.
#include "toolkit/BtStr.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string_view>
#include <utility>

namespace {

// printf-style operations format into a buffer of this size, so longer output is cut.
constexpr int kFormatBufferSize = 1024;

// What writableText hands out for the null string; nothing may be written to it.
char gNullText[1] = {'\0'};

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Folds to upper case by the ASCII distance of 32. The signed result makes bytes of 0x80 and above
// sort before ASCII on compareNoCase, unlike strcmp, which compares unsigned bytes.
signed char foldCase(char c)
{
    if (std::islower(static_cast<unsigned char>(c)))
        c = static_cast<char>(c - 32);
    return static_cast<signed char>(c);
}

// strncpy: at most n bytes, stopping at a NUL in the source and filling the rest with NULs.
void copyPadded(char* destination, const char* source, int64_t n)
{
    // strnlen keeps the read inside the source when n is larger than its text; joined and
    // replaceMatches use that to get a larger buffer whose tail they fill themselves.
    const size_t used = strnlen(source, static_cast<size_t>(n));
    std::memcpy(destination, source, used);
    std::memset(destination + used, '\0', static_cast<size_t>(n) - used);
}

// The buffer lives in a malloc block so that growing it can extend it in place: appending one
// character at a time then costs amortised constant time although the capacity stays exact.
char* resizeBlock(char* block, int64_t capacity)
{
    char* fresh = static_cast<char*>(std::realloc(block, static_cast<size_t>(capacity)));
    if (fresh == nullptr) {
        std::fprintf(stderr, "Unable to allocate memory for a string of %lld bytes!\n",
                     static_cast<long long>(capacity));
        std::abort();
    }
    return fresh;
}

// Needs low <= high; callers pass 0 and a length that is not negative.
int clampTo(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

} // namespace

// size counts the terminator, so a text of 3 characters has size 4. The reference count starts at
// 0: whoever creates a Rep must call addRef before release or detach can handle it properly.
BtStr::Rep::Rep(const char* text, int64_t n) : buffer(nullptr), size(n + 1), refCount(0)
{
    buffer = resizeBlock(nullptr, capacityFor(size));
    copyPadded(buffer, text, n);
    buffer[n] = '\0';
}

BtStr::Rep::~Rep() { freeBuffer(); }

// Changes the size without looking at the reference count, so callers first make sure that the
// buffer is theirs alone. The block may move, which makes earlier pointers into it stale.
void BtStr::Rep::setSize(int64_t newSize)
{
    const int64_t oldSize = size;
    size = newSize;
    // On this path no byte is cleared or terminated. Callers therefore write the terminator
    // themselves or move the old one along with the text.
    if (capacityFor(newSize) == capacityFor(oldSize))
        return;
    buffer = resizeBlock(buffer, capacityFor(newSize));
    if (newSize > oldSize)
        std::memset(buffer + oldSize, '\0', static_cast<size_t>(newSize - oldSize));
    // Terminates at the shorter of the two texts: at the new end after shrinking, at the old end
    // after growing.
    buffer[newSize - 1 < oldSize - 1 ? newSize - 1 : oldSize - 1] = '\0';
}

void BtStr::Rep::growBy(int64_t n) { setSize(size + n); }

void BtStr::Rep::growByAndTerminate(int64_t n)
{
    growBy(n);
    buffer[size - 1] = '\0';
}

// p counts from the start of the buffer, not from a string's offset, so callers add their offset.
void BtStr::Rep::cutAt(int64_t p)
{
    setSize(p + 1);
    buffer[p] = '\0';
}

void BtStr::Rep::replaceText(const char* text)
{
    // The new text may lie in the old buffer, so it is copied before the old buffer goes.
    const int64_t n = static_cast<int64_t>(std::strlen(text));
    char* fresh = resizeBlock(nullptr, capacityFor(n + 1));
    std::memcpy(fresh, text, static_cast<size_t>(n));
    fresh[n] = '\0';
    freeBuffer();
    buffer = fresh;
    size = n + 1;
}

void BtStr::Rep::freeBuffer()
{
    std::free(buffer);
    buffer = nullptr;
    size = 0;
}

// An index equal to length(), the place after the last character, is not valid.
bool BtStr::iterator::isValid() const { return string != nullptr && index >= 0 && index < string->length(); }

BtStr::BtStr() : rep(nullptr), offset(0) {}

// A null pointer gives the null string, which has no Rep and differs from "": it equals only
// another null, and the appending and inserting methods leave it null.
BtStr::BtStr(const char* text) : rep(nullptr), offset(0)
{
    if (text == nullptr)
        return;
    rep = new Rep(text, static_cast<int64_t>(std::strlen(text)));
    rep->addRef();
}

// Holds exactly n characters: a text that ends earlier is filled up with NULs, so ("ab", 4) has
// length 4. A negative n counts as 0.
BtStr::BtStr(const char* text, int n) : rep(nullptr), offset(0)
{
    if (text == nullptr)
        return;
    rep = new Rep(text, n > 0 ? n : 0);
    rep->addRef();
}

BtStr::BtStr(const BtStr& other) : rep(other.rep), offset(other.offset)
{
    if (rep != nullptr)
        rep->addRef();
}

// Shares an existing Rep, seen from startOffset on; right uses it to avoid a copy, joined to wrap
// a new Rep. taken must not be null.
BtStr::BtStr(Rep* taken, int64_t startOffset) : rep(taken), offset(startOffset) { rep->addRef(); }

BtStr::~BtStr() { release(); }

BtStr& BtStr::operator=(const BtStr& other)
{
    // Without this test release would null the very object that rep is then read from, and the
    // string would lose its text.
    if (this == &other)
        return *this;
    if (other.rep != nullptr)
        other.rep->addRef();
    release();
    rep = other.rep;
    offset = other.offset;
    return *this;
}

BtStr& BtStr::operator=(const char* text)
{
    if (text == nullptr) {
        release();
        return *this;
    }
    if (pointsIntoBuffer(text)) {
        const int64_t start = text - rep->buffer;
        // When text is a tail of this buffer, reaching up to its terminator, moving the offset is
        // enough, even if the buffer is shared, since no byte is written. In "abcdef" a pointer to
        // "def" has start 3, and 7 - 3 equals 3 + 1.
        if (rep->size - start == static_cast<int64_t>(std::strlen(text)) + 1) {
            offset = start;
            return *this;
        }
    }
    if (rep != nullptr && rep->count() == 1) {
        rep->replaceText(text);
    } else {
        // The copy is made before release, because text may lie in the buffer that release frees.
        Rep* fresh = new Rep(text, static_cast<int64_t>(std::strlen(text)));
        fresh->addRef();
        release();
        rep = fresh;
    }
    offset = 0;
    return *this;
}

// Gives up this string's share and leaves it null; the last holder deletes the Rep. The offset
// goes back to 0 so that a later Rep is seen from its start.
void BtStr::release()
{
    if (rep != nullptr && rep->dropRef())
        delete rep;
    rep = nullptr;
    offset = 0;
}

void BtStr::makeNull() { release(); }

int BtStr::length() const { return rep != nullptr ? static_cast<int>(rep->length() - offset) : 0; }

// Needs a Rep; callers that may hold the null string use cStr or test rep first.
char* BtStr::text() const { return rep->buffer + offset; }

const char* BtStr::cStr() const { return rep != nullptr ? text() : ""; }

char* BtStr::writableText()
{
    if (rep == nullptr)
        return gNullText;
    // The caller may write through the pointer, so strings sharing the buffer are split off first.
    // The pointer holds only until an operation moves or frees the buffer.
    detach();
    return text();
}

// The caller owns the array and frees it with delete[]; the null string gives an empty text.
char* BtStr::newCStr() const
{
    const int n = length();
    char* copy = new char[n + 1];
    std::memcpy(copy, cStr(), static_cast<size_t>(n));
    copy[n] = '\0';
    return copy;
}

// Every method that writes into the buffer calls this first, so that strings sharing it keep their
// text. Only the part from offset on is copied and offset becomes 0, so positions relative to
// text() stay right while pointers taken earlier don't.
void BtStr::detach()
{
    if (rep == nullptr || rep->count() <= 1)
        return;
    Rep* fresh = new Rep(text(), length());
    fresh->addRef();
    // The count was above 1, so this drop can't be the last one and its result needs no test.
    rep->dropRef();
    rep = fresh;
    offset = 0;
}

void BtStr::checkTerminator() const
{
    // Fails when a NUL lies inside the text, where strlen stops short of length().
    if (rep != nullptr && std::strlen(text()) != static_cast<size_t>(length()))
        std::abort();
}

// Also true for bytes before offset that this string no longer shows, since they live in the same
// block. std::less orders unrelated pointers, for which a plain < has no specified result.
bool BtStr::pointsIntoBuffer(const char* p) const
{
    // A pointer at buffer + size is past the terminator, so outside.
    std::less<const char*> before;
    return rep != nullptr && !before(p, rep->buffer) && before(p, rep->buffer + rep->size);
}

// The null string is searched as "", and an empty pattern is found at 0. pos is written only on a
// hit.
bool BtStr::find(const char* pattern, int* pos) const
{
    const char* t = cStr();
    const char* hit = std::strstr(t, pattern);
    if (hit == nullptr)
        return false;
    if (pos != nullptr)
        *pos = static_cast<int>(hit - t);
    return true;
}

bool BtStr::findChar(char c, int* pos) const
{
    const char* t = cStr();
    // strchr also matches the terminator, so a search for '\0' succeeds at the first NUL.
    const char* hit = std::strchr(t, c);
    if (hit == nullptr)
        return false;
    if (pos != nullptr)
        *pos = static_cast<int>(hit - t);
    return true;
}

// n counts from 1: in "a,b,c" the second ',' is at 3.
bool BtStr::findNth(char c, int n, int* pos) const
{
    if (n < 1)
        return false;
    const char* t = cStr();
    for (const char* hit = std::strchr(t, c); hit != nullptr; hit = std::strchr(hit + 1, c)) {
        if (--n == 0) {
            if (pos != nullptr)
                *pos = static_cast<int>(hit - t);
            return true;
        }
        // A search for '\0' has just hit the end of the C string; going on from hit + 1 could read
        // past the buffer.
        if (*hit == '\0')
            break;
    }
    return false;
}

// Runs over length() characters, so unlike findChar it looks past a NUL inside the text and
// doesn't find the terminator.
bool BtStr::findLast(char c, int* pos) const
{
    const char* t = cStr();
    for (int i = length() - 1; i >= 0; --i) {
        if (t[i] == c) {
            if (pos != nullptr)
                *pos = i;
            return true;
        }
    }
    return false;
}

int BtStr::lastIndexOf(char c) const
{
    // INT_MAX stays in pos when c does not occur, so "not found" can't be mistaken for an index.
    int pos = INT_MAX;
    findLast(c, &pos);
    return pos;
}

int BtStr::count(char c) const
{
    const char* t = cStr();
    const int n = length();
    int found = 0;
    for (int i = 0; i < n; ++i)
        found += t[i] == c;
    return found;
}

bool BtStr::endsWith(const BtStr& other) const
{
    if (other.length() > length())
        return false;
    // right shares the buffer, so nothing is copied. Null and "" stay different here too: a
    // non-null string does not end with the null string, although its length is 0.
    return right(other.length()) == other;
}

bool BtStr::operator==(const char* text) const
{
    // Null equals only null, not "". compare and the ordering operators go through cStr and treat
    // the two as the same.
    if (rep == nullptr)
        return text == nullptr;
    return text != nullptr && std::strcmp(this->text(), text) == 0;
}

bool BtStr::operator==(const BtStr& other) const
{
    if (rep == nullptr || other.rep == nullptr)
        return rep == other.rep;
    return std::strcmp(text(), other.text()) == 0;
}

int BtStr::compare(const char* text) const { return std::strcmp(cStr(), text); }

int BtStr::compareN(const char* text, int n) const { return std::strncmp(cStr(), text, static_cast<size_t>(n)); }

int BtStr::comparePrefix(const char* prefix) const { return std::strncmp(cStr(), prefix, std::strlen(prefix)); }

int BtStr::compareNoCase(const char* text, int n) const
{
    if (n <= 0)
        return 0;
    const char* t = cStr();
    for (int i = 0; i < n; ++i) {
        // Both ends are tested before the characters, so the shorter text sorts first and neither
        // is read past its NUL.
        if (t[i] == '\0')
            return text[i] != '\0' ? -1 : 0;
        if (text[i] == '\0')
            return 1;
        const signed char mine = foldCase(t[i]);
        const signed char theirs = foldCase(text[i]);
        if (theirs < mine)
            return 1;
        if (theirs > mine)
            return -1;
    }
    return 0;
}

int BtStr::compareNoCase(const char* text) const
{
    const int theirs = static_cast<int>(std::strlen(text));
    // Taking the longer length lets the shorter text's end decide: for "ab" against "abc" n is 3,
    // and at index 2 the result is -1.
    return compareNoCase(text, theirs > length() ? theirs : length());
}

int BtStr::comparePrefixNoCase(const char* prefix) const
{
    return compareNoCase(prefix, static_cast<int>(std::strlen(prefix)));
}

// The result has exactly n characters, filled with spaces when the text is shorter: "abc" with 5
// gives "abc  ". A negative n counts as 0.
BtStr BtStr::left(int n) const
{
    if (rep == nullptr)
        return BtStr();
    const int len = length();
    n = n > 0 ? n : 0;
    BtStr result(text(), n < len ? n : len);
    // Does nothing when n - len is 0 or less.
    result.appendRepeated(n - len, ' ');
    return result;
}

BtStr BtStr::right(int n) const
{
    if (rep == nullptr)
        return BtStr();
    if (n <= 0)
        return BtStr("");
    const int len = length();
    // Only the offset differs, the buffer is shared: for "abcdef" and n = 2 the new offset is 4.
    // An n beyond the length gives the whole text, without padding.
    return BtStr(rep, offset + len - (n < len ? n : len));
}

// A pos past the end gives "", a negative one the whole text, both through the limits in right.
BtStr BtStr::fromIndex(int pos) const { return right(length() - pos); }

BtStr BtStr::dropRight(int n) const { return left(length() - n); }

// Pads with spaces like left: "abcdef" with pos 4 and n 5 has 2 characters available and gives
// "ef" and three spaces.
BtStr BtStr::mid(int pos, int n) const
{
    if (rep == nullptr)
        return BtStr();
    if (n <= 0)
        return *this;
    pos = clampTo(pos, 0, length());
    const int available = length() - pos;
    BtStr result(text() + pos, n < available ? n : available);
    result.appendRepeated(n - available, ' ');
    return result;
}

BtStr BtStr::substr(int pos, int n) const
{
    if (rep == nullptr)
        return BtStr();
    pos = clampTo(pos, 0, length());
    if (n > length() - pos)
        n = length() - pos;
    // mid takes a count of 0 as the whole string, so the empty result has to be made here.
    if (n == 0)
        return BtStr("");
    return mid(pos, n);
}

BtStr BtStr::without(int pos, int n) const
{
    BtStr result(*this);
    result.remove(pos, n);
    return result;
}

// Returns the index after the first token and puts its beginning in start; -1, with start
// untouched, when only delimiters are left. For "  ab cd" and " " start is 2 and the result 4.
int BtStr::scanToken(const char* delimiters, int* start) const
{
    const char* t = text();
    int i = 0;
    // The NUL test comes first because strchr would find the terminator of delimiters and count
    // the end of the text as a delimiter.
    while (t[i] != '\0' && std::strchr(delimiters, t[i]) != nullptr)
        ++i;
    if (t[i] == '\0')
        return -1;
    *start = i;
    while (t[i] != '\0' && std::strchr(delimiters, t[i]) == nullptr)
        ++i;
    return i;
}

BtStr BtStr::token(const char* delimiters) const
{
    if (rep == nullptr)
        return BtStr();
    int start = 0;
    const int end = scanToken(delimiters, &start);
    if (end < 0)
        return BtStr();
    return BtStr(text() + start, end - start);
}

BtStr BtStr::takeToken(const char* delimiters)
{
    if (rep == nullptr)
        return BtStr();
    int start = 0;
    const int end = scanToken(delimiters, &start);
    if (end < 0) {
        makeNull();
        return BtStr();
    }
    BtStr result(text() + start, end - start);
    // After the last token the string becomes null, which ends a caller's loop. Otherwise one
    // delimiter goes with the token: "a,b" leaves "b", and "a," leaves "", from which the next
    // call gets null.
    if (text()[end] == '\0')
        makeNull();
    else
        remove(0, end + 1);
    return result;
}

BtStr BtStr::takeLine()
{
    if (rep == nullptr)
        return BtStr();
    const char* t = text();
    // Searches length() bytes, so a NUL inside the text does not hide a later line feed.
    const char* lineFeed = static_cast<const char*>(std::memchr(t, '\n', static_cast<size_t>(length())));
    if (lineFeed == nullptr) {
        // The whole text moves to the result and the source becomes null.
        BtStr whole;
        std::swap(whole.rep, rep);
        std::swap(whole.offset, offset);
        return whole;
    }
    const int end = static_cast<int>(lineFeed - t);
    // The line is copied before remove, which may move the rest over it. The line feed is dropped
    // but a '\r' before it stays. "a\n" gives "a" and leaves "", which the next call returns
    // before the string turns null.
    BtStr line(t, end);
    remove(0, end + 1);
    return line;
}

void BtStr::setChar(int i, char c)
{
    if (rep == nullptr || i < 0 || i >= length())
        return;
    detach();
    text()[i] = c;
}

void BtStr::toUpper()
{
    // Leaves early for the null string, which has no text to walk, and spares an empty one the
    // copy.
    if (length() == 0)
        return;
    detach();
    for (char* p = text(); *p != '\0'; ++p) {
        if (std::islower(static_cast<unsigned char>(*p)))
            *p = static_cast<char>(*p - 32);
    }
}

void BtStr::toLower()
{
    if (length() == 0)
        return;
    detach();
    for (char* p = text(); *p != '\0'; ++p) {
        if (std::isupper(static_cast<unsigned char>(*p)))
            *p = static_cast<char>(*p + 32);
    }
}

// Appending to the null string leaves it null, because insert needs a Rep.
void BtStr::append(const char* text) { insert(length(), text); }

void BtStr::appendRepeated(int n, char c)
{
    if (rep == nullptr || n <= 0)
        return;
    detach();
    // The place of the old terminator, counted from the buffer's start; the new characters begin
    // by overwriting it.
    const int64_t end = rep->size - 1;
    rep->growByAndTerminate(n);
    std::memset(rep->buffer + end, c, static_cast<size_t>(n));
}

void BtStr::prependRepeated(int n, char c)
{
    if (rep == nullptr || n <= 0)
        return;
    detach();
    // Counts the terminator, which moves along with the text, so growBy needs no separate
    // termination.
    const int64_t tail = length() + 1;
    rep->growBy(n);
    // Read again after growBy, which may have moved the block.
    char* t = text();
    std::memmove(t + n, t, static_cast<size_t>(tail));
    std::memset(t, c, static_cast<size_t>(n));
}

void BtStr::appendPadded(const char* text, int n)
{
    if (rep == nullptr || n <= 0)
        return;
    if (pointsIntoBuffer(text)) {
        // Growing may move the block that text points into, so the copy is appended instead; it
        // has its own buffer, so the call nests only once.
        const BtStr copy(text);
        appendPadded(copy.cStr(), n);
        return;
    }
    // Adds exactly n characters: "ab" with 4 adds "ab" and two spaces, and a longer text is cut to
    // n. text needs no terminator if it has n characters.
    const int64_t used = static_cast<int64_t>(strnlen(text, static_cast<size_t>(n)));
    detach();
    const int64_t end = rep->size - 1;
    rep->growByAndTerminate(n);
    std::memcpy(rep->buffer + end, text, static_cast<size_t>(used));
    std::memset(rep->buffer + end + used, ' ', static_cast<size_t>(n - used));
}

void BtStr::appendFormat(const char* format, ...)
{
    if (rep == nullptr)
        return;
    std::unique_ptr<char[]> output(new char[kFormatBufferSize]);
    output[0] = '\0';
    va_list arguments;
    va_start(arguments, format);
    // The output goes to a separate buffer, so arguments may point into this string. At most 1023
    // characters are kept.
    std::vsnprintf(output.get(), kFormatBufferSize, format, arguments);
    va_end(arguments);
    append(output.get());
}

void BtStr::format(const char* format, ...)
{
    std::unique_ptr<char[]> output(new char[kFormatBufferSize]);
    output[0] = '\0';
    va_list arguments;
    va_start(arguments, format);
    // Formatted before the assignment, so the string's own text may be among the arguments. Unlike
    // appendFormat this also gives the null string a text.
    std::vsnprintf(output.get(), kFormatBufferSize, format, arguments);
    va_end(arguments);
    *this = output.get();
}

void BtStr::insert(int pos, const char* text)
{
    if (text != nullptr)
        insert(pos, text, static_cast<int>(std::strlen(text)));
}

// Takes n bytes from text, which must have that many; pos is limited to 0..length().
void BtStr::insert(int pos, const char* text, int n)
{
    if (rep == nullptr || text == nullptr || n <= 0)
        return;
    pos = clampTo(pos, 0, length());
    // Bytes in this buffer may move or be freed by the insertion itself, so they are copied first.
    if (pointsIntoBuffer(text)) {
        const BtStr copy(text, n);
        insertBytes(pos, copy.cStr(), n);
    } else {
        insertBytes(pos, text, n);
    }
}

// Needs a Rep, a pos within the text and a src outside this buffer, as insert arranges. The bytes
// from pos on move right, terminator included, to open a gap of n.
void BtStr::insertBytes(int pos, const char* src, int n)
{
    detach();
    const int64_t tail = length() - pos + 1;
    rep->growBy(n);
    char* at = text() + pos;
    std::memmove(at + n, at, static_cast<size_t>(tail));
    std::memcpy(at, src, static_cast<size_t>(n));
}

BtStr::iterator BtStr::insert(iterator at, char c)
{
    insert(at.index, &c, 1);
    // The index now names the inserted character, unless the string was null and stayed so.
    return iterator{this, at.index};
}

void BtStr::remove(int pos, int n)
{
    if (rep == nullptr)
        return;
    pos = clampTo(pos, 0, length());
    n = clampTo(n, 0, length() - pos);
    if (n == 0)
        return;
    if (pos == 0) {
        // Removing from the front usually only moves the offset, which writes nothing and so suits
        // a shared buffer. With "0123456789" (size 11, limit 5) removing 4 sets the offset to 4;
        // removing 2 more reaches 6, so "6789" and its terminator, 5 bytes, move to the start.
        if (rep->count() > 1 || offset + n < (rep->size - 1) / 2) {
            offset += n;
            return;
        }
        // Past half of the buffer the rest goes to the buffer's start; keeping the old offset
        // would make every later removal move the whole rest again.
        const int64_t rest = length() - n + 1;
        std::memmove(rep->buffer, text() + n, static_cast<size_t>(rest));
        offset = 0;
        // Shrinks only after the move, since a smaller block could already have lost the rest.
        rep->setSize(rest);
        return;
    }
    detach();
    char* at = text() + pos;
    // The + 1 takes the terminator along; the move reads the old length, so it has to come before
    // setSize.
    std::memmove(at, at + n, static_cast<size_t>(length() - pos - n + 1));
    rep->setSize(rep->size - n);
    rep->buffer[rep->size - 1] = '\0';
}

BtStr::iterator BtStr::erase(iterator at)
{
    remove(at.index, 1);
    // The same index now names the character that followed the erased one.
    return iterator{this, at.index};
}

BtStr::iterator BtStr::erase(iterator first, iterator last)
{
    remove(first.index, last.index - first.index);
    return iterator{this, first.index};
}

void BtStr::removeFirst(const char* pattern)
{
    int pos = 0;
    // The length of pattern is taken before remove starts, so pattern may lie in this buffer.
    if (rep != nullptr && find(pattern, &pos))
        remove(pos, static_cast<int>(std::strlen(pattern)));
}

void BtStr::replace(int pos, int n, const char* text)
{
    if (rep == nullptr)
        return;
    if (pointsIntoBuffer(text)) {
        const BtStr copy(text);
        replace(pos, n, copy.cStr());
        return;
    }
    pos = clampTo(pos, 0, length());
    n = clampTo(n, 0, length() - pos);
    const int m = static_cast<int>(std::strlen(text));
    detach();
    const int64_t tail = length() - pos - n + 1;
    // A longer text needs the room before the tail moves right: "abcdef" with pos 1, n 2 and "XYZ"
    // grows by 1, moves "def" from 3 to 4 and ends as "aXYZdef". A shorter one moves the tail left
    // before the buffer shrinks, or the tail could be cut off.
    if (n < m) {
        rep->growBy(m - n);
        char* at = this->text() + pos;
        std::memmove(at + m, at + n, static_cast<size_t>(tail));
    } else {
        char* at = this->text() + pos;
        std::memmove(at + m, at + n, static_cast<size_t>(tail));
        rep->setSize(rep->size - (n - m));
    }
    std::memcpy(this->text() + pos, text, static_cast<size_t>(m));
}

void BtStr::replaceFirst(const char* pattern, const char* text)
{
    if (rep == nullptr)
        return;
    replaceMatches(pattern, text, false);
}

void BtStr::replaceAll(const char* pattern, const char* text)
{
    // An empty pattern changes nothing here, whereas replaceFirst finds it at 0 and puts text in
    // front.
    if (rep == nullptr || *pattern == '\0')
        return;
    replaceMatches(pattern, text, true);
}

void BtStr::replaceMatches(const char* pattern, const char* text, bool all)
{
    if (pointsIntoBuffer(pattern) || pointsIntoBuffer(text)) {
        const BtStr patternCopy(pattern);
        const BtStr textCopy(text);
        replaceMatches(patternCopy.cStr(), textCopy.cStr(), all);
        return;
    }
    // Matches lie before the first NUL, as a search of the C string finds them. Searching on after
    // each text put in finds the matches of the unchanged text, taken left to right without
    // overlap, so the result is built from the text as it is.
    const char* source = this->text();
    const std::string_view searched(source, std::strlen(source));
    const std::string_view wanted(pattern);
    const std::string_view replacement(text);
    // An empty pattern is found again at every place, so only its first match is taken.
    const bool once = !all || wanted.empty();
    const auto next = [&](size_t from) { return once ? std::string_view::npos : searched.find(wanted, from); };
    const size_t first = searched.find(wanted);
    if (first == std::string_view::npos)
        return;
    if (wanted.size() == replacement.size()) {
        // With equal lengths the bytes are replaced in place. If detach makes a copy, searched
        // still reads the old buffer, which the other holders keep alive; if not, each search
        // starts behind the bytes just written.
        detach();
        for (size_t hit = first; hit != std::string_view::npos; hit = next(hit + wanted.size()))
            std::memcpy(this->text() + hit, text, replacement.size());
        return;
    }
    // Counting first lets the result be allocated once: "a-b-c" with "-" replaced by "::" has 2
    // matches, so 5 + 2 * (2 - 1) = 7 characters.
    int64_t matches = 0;
    for (size_t hit = first; hit != std::string_view::npos; hit = next(hit + wanted.size()))
        ++matches;
    const int64_t sourceLength = length();
    const int64_t resultLength =
        sourceLength + matches * (static_cast<int64_t>(replacement.size()) - static_cast<int64_t>(wanted.size()));
    // The text before the first match comes with the new representation; the rest is written once.
    Rep* result = new Rep(source, resultLength);
    char* out = result->buffer + first;
    size_t in = first;
    for (size_t hit = first; hit != std::string_view::npos; hit = next(in)) {
        // Copies the unchanged text between the last match and this one; on the first round in
        // equals hit and nothing is copied.
        std::memcpy(out, source + in, hit - in);
        out += hit - in;
        std::memcpy(out, text, replacement.size());
        out += replacement.size();
        in = hit + wanted.size();
    }
    std::memcpy(out, source + in, static_cast<size_t>(sourceLength) - in);
    result->addRef();
    // The old buffer is let go only now, because source pointed into it until the last copy.
    // release also sets the offset to 0, which fits the new Rep.
    release();
    rep = result;
}

void BtStr::trimLeft(bool keepNewlines)
{
    if (rep == nullptr)
        return;
    const char* t = text();
    int n = 0;
    // A NUL is no white space, so the loop ends at the terminator. With keepNewlines " \n x"
    // becomes "\n x".
    while (isSpace(t[n]) && !(keepNewlines && isLineEnd(t[n])))
        ++n;
    remove(0, n);
}

void BtStr::trimRight()
{
    if (rep == nullptr)
        return;
    const char* t = text();
    int n = length();
    while (n > 0 && isSpace(t[n - 1]))
        --n;
    // A text of white space alone ends as "", not as null.
    truncate(n);
}

void BtStr::removeWhiteSpace()
{
    if (rep == nullptr)
        return;
    const char* t = text();
    const int len = length();
    int kept = 0;
    while (kept < len && !isSpace(t[kept]))
        ++kept;
    // Without white space the string is left as it is, so a shared buffer isn't copied for
    // nothing.
    if (kept == len)
        return;
    detach();
    char* w = text();
    // kept is at most i, so characters move only left, over places already read: "a b c" starts
    // with kept 1, ends with 3 and is cut to "abc".
    for (int i = kept; i < len; ++i) {
        if (!isSpace(w[i]))
            w[kept++] = w[i];
    }
    rep->cutAt(offset + kept);
}

void BtStr::resize(int n)
{
    // Growth pads with spaces; the null string stays null on both paths.
    if (n > length())
        appendRepeated(n - length(), ' ');
    else
        truncate(n);
}

void BtStr::truncate(int n)
{
    if (rep == nullptr)
        return;
    // A negative n empties the text, and one beyond the length changes nothing.
    n = clampTo(n, 0, length());
    if (n == length())
        return;
    detach();
    rep->cutAt(offset + n);
}

void BtStr::printOn(std::ostream& out) const
{
    // The null string prints nothing and puts the stream in a failed state, so later output is
    // dropped until the caller clears it.
    if (rep == nullptr)
        out.setstate(std::ios::badbit);
    else
        out << text();
}

BtStr BtStr::joined(const char* first, int64_t firstLength, const char* second)
{
    const int64_t secondLength = static_cast<int64_t>(std::strlen(second));
    // The new Rep holds first and NULs up to the full length, with its terminator in place, so
    // only second is left to copy: for "ab" and "cd" it goes to index 2.
    Rep* joinedRep = new Rep(first, firstLength + secondLength);
    std::memcpy(joinedRep->buffer + firstLength, second, static_cast<size_t>(secondLength));
    return BtStr(joinedRep, 0);
}

// Null strings join as "", so the result always has a Rep; a const char* operand must not be null.
BtStr operator+(const BtStr& left, const char* right) { return BtStr::joined(left.cStr(), left.length(), right); }

BtStr operator+(const BtStr& left, const BtStr& right)
{
    return BtStr::joined(left.cStr(), left.length(), right.cStr());
}

BtStr operator+(const char* left, const BtStr& right)
{
    return BtStr::joined(left, static_cast<int64_t>(std::strlen(left)), right.cStr());
}

bool operator==(const char* text, const BtStr& s) { return s == text; }
bool operator!=(const char* text, const BtStr& s) { return !(s == text); }

// The ordering operators compare through cStr, so null and "" rank equal: <= and >= hold both ways
// between them although == does not.
bool operator<(const BtStr& a, const BtStr& b) { return std::strcmp(a.cStr(), b.cStr()) < 0; }
bool operator<(const BtStr& a, const char* b) { return std::strcmp(a.cStr(), b) < 0; }
bool operator<(const char* a, const BtStr& b) { return std::strcmp(a, b.cStr()) < 0; }
bool operator<=(const BtStr& a, const BtStr& b) { return std::strcmp(a.cStr(), b.cStr()) <= 0; }
bool operator<=(const BtStr& a, const char* b) { return std::strcmp(a.cStr(), b) <= 0; }
bool operator<=(const char* a, const BtStr& b) { return std::strcmp(a, b.cStr()) <= 0; }
bool operator>(const BtStr& a, const BtStr& b) { return std::strcmp(a.cStr(), b.cStr()) > 0; }
bool operator>(const BtStr& a, const char* b) { return std::strcmp(a.cStr(), b) > 0; }
bool operator>(const char* a, const BtStr& b) { return std::strcmp(a, b.cStr()) > 0; }
bool operator>=(const BtStr& a, const BtStr& b) { return std::strcmp(a.cStr(), b.cStr()) >= 0; }
bool operator>=(const BtStr& a, const char* b) { return std::strcmp(a.cStr(), b) >= 0; }
bool operator>=(const char* a, const BtStr& b) { return std::strcmp(a, b.cStr()) >= 0; }

std::ostream& operator<<(std::ostream& out, const BtStr& s)
{
    s.printOn(out);
    return out;
}
