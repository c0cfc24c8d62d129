// Fuzz target: a small op-code interpreter runs BtStr operations on shared slots and checks every
// result against std::string doing the same work.
#include "toolkit/BtStr.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

// Reads the representation behind a string; a friend of BtStr.
class BtStrTestAccess {
public:
    // Null for a null string. Strings that share a buffer return the same pointer, which is how
    // checkSlots counts holders.
    static const BtStr::Rep* rep(const BtStr& s) { return s.rep; }
    static int64_t offset(const BtStr& s) { return s.offset; }
};

namespace {

// With so few slots, operations often meet a shared buffer or take the target itself as their
// argument.
constexpr int kSlotCount = 4;
// Texts are cut back to this length after every step so inputs cannot grow memory without bound.
constexpr size_t kMaxLength = 4096;
// The longest text one format or appendFormat call produces; the model cuts its expected text at
// the same place.
constexpr size_t kFormatLimit = 1023;

using Model = std::optional<std::string>;

// Failures abort rather than return, so the fuzzer keeps the input that led to them.
void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "BtStr mismatch: %s\n", what);
        std::abort();
    }
}

// Decodes the fuzzer's bytes into choices. Past the end it yields 0 instead of failing, so a step
// that has begun can always finish.
class Input {
public:
    // Keeps the pointer only; the bytes must outlive this object.
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool done() const { return pos_ >= size_; }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // A number in [0, limit]; larger inputs reach further.
    int upTo(int limit)
    {
        // Two bytes are used up even when the limit is 0 or less, which gives 0. The limit itself
        // can come out: with limit 5, a raw 11 gives 11 % 6 = 5 and a raw 13 gives 1.
        const int raw = byte() | (byte() << 8);
        return limit <= 0 ? 0 : raw % (limit + 1);
    }
    // A short text without NUL bytes, often from a small alphabet so that searches hit.
    std::string text()
    {
        // Lengths run from 0 to 11, so the empty text occurs too.
        const int length = byte() % 12;
        const bool small = (byte() & 1) != 0;
        std::string result;
        for (int i = 0; i < length; ++i) {
            uint8_t c = byte();
            // Eight characters, picked by the remainder: the delimiters and white space the
            // operations look for, and "a" next to "A" for the comparisons that ignore case.
            if (small)
                c = static_cast<uint8_t>(" ,\nab\tA\r"[c % 8]);
            // A zero byte would end the text early for BtStr but not for std::string, so it is
            // replaced.
            result.push_back(c == 0 ? 'z' : static_cast<char>(c));
        }
        return result;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// strings[i] and models[i] must agree after each step. A model without a value stands for a null
// string, which differs from an empty one.
struct Slots {
    BtStr strings[kSlotCount];
    Model models[kSlotCount];
};

// A raw-string argument: either a fresh text or a pointer into one of the slots' texts.
struct RawArgument {
    // Holds a fresh text; it stays empty when the argument points into a slot.
    std::string storage;
    const char* pointer;
    // A copy taken before the operation, so the model still has the right text when the operation
    // changes the buffer pointed into.
    std::string value;
};

// The low two bits of the choice pick the slot and bit 0x10 asks for a pointer into it: 0x12 means
// slot 2. If that slot is null, a fresh text is used instead.
RawArgument rawArgument(Input& in, Slots& slots)
{
    RawArgument arg;
    const uint8_t choice = in.byte();
    const int slot = choice % kSlotCount;
    if ((choice & 0x10) != 0 && slots.models[slot]) {
        const std::string& model = *slots.models[slot];
        // Skipping the full length is allowed; the pointer then stands on the terminator and the
        // argument is empty.
        const int skip = in.upTo(static_cast<int>(model.size()));
        // Points into the live text, so it is good only until that string changes. This is how an
        // operation gets an argument that overlaps its own target.
        arg.pointer = slots.strings[slot].cStr() + skip;
        arg.value = model.substr(static_cast<size_t>(skip));
    } else {
        arg.storage = in.text();
        arg.value = arg.storage;
        // The address of storage is not saved, because a short text lives inside the std::string
        // object and would move with it when the argument is returned.
        arg.pointer = nullptr;
    }
    return arg;
}

// Looks up the address at the moment of use, after the argument has reached its final place.
const char* pointerOf(const RawArgument& arg) { return arg.pointer != nullptr ? arg.pointer : arg.storage.c_str(); }

const char* delimiters(Input& in)
{
    static const char* const sets[] = {" ", " ,", ",", "\n", "ab", " \t\n"};
    return sets[in.byte() % (sizeof sets / sizeof sets[0])];
}

// The cast is needed because std::isspace is undefined for negative values, which a plain char can
// hold.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// strcmp and strncmp promise only the sign of their result, so the comparisons with them are
// reduced to it.
int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Compares up to n characters and treats the shorter text as smaller. For "ab" against "ABC", n =
// 2 gives 0 and n = 3 gives -1, because the text ends first.
int referenceCompareNoCase(const std::string& text, const std::string& argument, int n)
{
    auto fold = [](char c) {
        // Folds lower case to upper, then compares as signed char, so bytes from 0x80 up sort
        // below ASCII even where plain char is unsigned.
        return static_cast<signed char>(std::islower(static_cast<unsigned char>(c)) ? c - 32 : c);
    };
    for (int i = 0; i < n; ++i) {
        const bool textEnds = static_cast<size_t>(i) >= text.size();
        const bool argumentEnds = static_cast<size_t>(i) >= argument.size();
        if (textEnds)
            return argumentEnds ? 0 : -1;
        if (argumentEnds)
            return 1;
        const signed char mine = fold(text[static_cast<size_t>(i)]);
        const signed char theirs = fold(argument[static_cast<size_t>(i)]);
        if (theirs != mine)
            return theirs < mine ? 1 : -1;
    }
    return 0;
}

// Compares null state first, then length, bytes and terminator. The length must match before
// memcmp, which would otherwise read past the shorter text.
void requireText(const BtStr& s, const Model& model, const char* what)
{
    require(s.isNull() == !model.has_value(), what);
    if (!model)
        return;
    require(static_cast<size_t>(s.length()) == model->size(), what);
    require(std::memcmp(s.cStr(), model->data(), model->size()) == 0, what);
    // Checked apart from the length, because raw-pointer users of the text rely on the NUL.
    require(s.cStr()[model->size()] == '\0', what);
}

// Looks at all slots and not only the one just changed: a write into a shared buffer that was not
// separated first would show up in another slot.
void checkSlots(const Slots& slots)
{
    for (int i = 0; i < kSlotCount; ++i) {
        const BtStr& s = slots.strings[i];
        requireText(s, slots.models[i], "slot text");
        const BtStr::Rep* rep = BtStrTestAccess::rep(s);
        if (rep == nullptr)
            continue;
        const int64_t offset = BtStrTestAccess::offset(s);
        // The size counts the terminator, so even an empty buffer has size 1.
        require(rep->size >= 1 && rep->buffer[rep->size - 1] == '\0', "terminator");
        // The highest offset is the terminator's own index: with size 4, offsets 0 to 3 are
        // allowed.
        require(offset >= 0 && offset <= rep->size - 1, "offset range");
        int holders = 0;
        for (int j = 0; j < kSlotCount; ++j)
            holders += BtStrTestAccess::rep(slots.strings[j]) == rep;
        // The count must equal the number of slots on this buffer. That holds only between steps,
        // when temporaries such as a taken token are gone; a higher count is a leaked reference, a
        // lower one would free the buffer too early.
        require(rep->count() == holders, "reference count");
    }
}

// Runs one operation, chosen and fed by the input, on one slot and on its model.
void step(Input& in, Slots& slots)
{
    const uint8_t op = in.byte();
    const int target = in.byte() % kSlotCount;
    BtStr& s = slots.strings[target];
    Model& m = slots.models[target];
    // A null string counts as length 0, so positions drawn for it are 0. Most changing operations
    // are still run on it, and the model then demands that it stays null.
    const int length = m ? static_cast<int>(m->size()) : 0;

    // The remainder picks the operation, while bit 0x80 picks a variant in some cases: 14 and 134
    // both reach case 14, the first appending and the second prepending.
    switch (op % 30) {
    case 0: {
        const std::string text = in.text();
        s = text.c_str();
        m = text;
        break;
    }
    case 1: {
        const int other = in.byte() % kSlotCount;
        // The other slot may be the target itself, so self-assignment is covered here too.
        s = slots.strings[other];
        m = slots.models[other];
        break;
    }
    case 2:
        // Both ways of making a string null must end in the same state.
        if ((in.byte() & 1) != 0)
            s.makeNull();
        else
            s = static_cast<const char*>(nullptr);
        m.reset();
        break;
    case 3: {
        // A pointer into any slot's text, possibly the own one or one sharing this buffer.
        const int other = in.byte() % kSlotCount;
        if (!slots.models[other])
            break;
        const int skip = in.upTo(static_cast<int>(slots.models[other]->size()));
        // Copied first, since the target may be the very slot that the pointer leads into.
        const std::string value = slots.models[other]->substr(static_cast<size_t>(skip));
        s = slots.strings[other].cStr() + skip;
        m = value;
        break;
    }
    case 4: {
        const RawArgument arg = rawArgument(in, slots);
        // The argument may lie in the target's own buffer, so growing it must not lose the text
        // being appended.
        s.append(pointerOf(arg));
        if (m)
            *m += arg.value;
        break;
    }
    case 5: {
        const RawArgument arg = rawArgument(in, slots);
        // The position may equal the length, which inserts at the end.
        const int pos = in.upTo(length);
        s.insert(pos, pointerOf(arg));
        if (m)
            m->insert(static_cast<size_t>(pos), arg.value);
        break;
    }
    case 6: {
        const RawArgument arg = rawArgument(in, slots);
        const int pos = in.upTo(length);
        // Stays within the argument, so the call is not asked to read past its terminator.
        const int n = in.upTo(static_cast<int>(arg.value.size()));
        s.insert(pos, pointerOf(arg), n);
        if (m)
            m->insert(static_cast<size_t>(pos), arg.value.substr(0, static_cast<size_t>(n)));
        break;
    }
    case 7: {
        const int pos = in.upTo(length);
        const int n = in.upTo(length - pos);
        s.remove(pos, n);
        if (m)
            m->erase(static_cast<size_t>(pos), static_cast<size_t>(n));
        break;
    }
    case 8: {
        const char* set = delimiters(in);
        // Skips leading delimiters, takes the text up to the next one and removes that one as
        // well: ",,ab,c" with "," gives "ab" and leaves "c".
        const BtStr token = s.takeToken(set);
        if (!m) {
            require(token.isNull() && s.isNull(), "takeToken on null");
            break;
        }
        const size_t start = m->find_first_not_of(set);
        if (start == std::string::npos) {
            require(token.isNull(), "takeToken without token");
            m.reset();
            break;
        }
        const size_t end = m->find_first_of(set, start);
        requireText(token, m->substr(start, end == std::string::npos ? end : end - start), "takeToken token");
        // Without a closing delimiter the string becomes null, whereas "ab," leaves an empty
        // string. A caller can tell the two apart.
        if (end == std::string::npos)
            m.reset();
        else
            m->erase(0, end + 1);
        break;
    }
    case 9: {
        // Only "\n" ends a line and a "\r" stays in it. "a\n" gives "a" and leaves an empty
        // string; the next call gives an empty line and leaves null.
        const BtStr line = s.takeLine();
        if (!m) {
            require(line.isNull(), "takeLine on null");
            break;
        }
        const size_t feed = m->find('\n');
        if (feed == std::string::npos) {
            // Compared before the reset, because the model still holds the expected line.
            requireText(line, m, "takeLine last");
            m.reset();
        } else {
            requireText(line, m->substr(0, feed), "takeLine line");
            m->erase(0, feed + 1);
        }
        break;
    }
    case 10: {
        const RawArgument arg = rawArgument(in, slots);
        const int pos = in.upTo(length);
        const int n = in.upTo(length - pos);
        s.replace(pos, n, pointerOf(arg));
        if (m)
            m->replace(static_cast<size_t>(pos), static_cast<size_t>(n), arg.value);
        break;
    }
    case 11:
    case 12: {
        const RawArgument pattern = rawArgument(in, slots);
        const RawArgument text = rawArgument(in, slots);
        if (op % 30 == 11) {
            // An empty pattern is found at position 0, so the text goes in at the front;
            // replaceAll leaves the string alone in that case.
            s.replaceFirst(pointerOf(pattern), pointerOf(text));
            if (m) {
                const size_t hit = m->find(pattern.value);
                if (hit != std::string::npos)
                    m->replace(hit, pattern.value.size(), text.value);
            }
        } else {
            s.replaceAll(pointerOf(pattern), pointerOf(text));
            if (m && !pattern.value.empty()) {
                // Built in one pass, so that a text of many matches costs the model no more than
                // the string.
                std::string replaced;
                size_t from = 0;
                // The search goes on behind each match and does not look into inserted text: "a"
                // to "ab" turns "aa" into "abab", and "aa" to "x" turns "aaa" into "xa".
                for (size_t hit = m->find(pattern.value); hit != std::string::npos;
                     hit = m->find(pattern.value, from)) {
                    replaced.append(*m, from, hit - from).append(text.value);
                    from = hit + pattern.value.size();
                }
                *m = replaced.append(*m, from, std::string::npos);
            }
        }
        break;
    }
    case 13: {
        const RawArgument arg = rawArgument(in, slots);
        const int n = in.upTo(40);
        // Adds exactly n characters, cutting or filling with spaces: "abcd" with 2 adds "ab", and
        // "a" with 3 adds "a" and two spaces.
        s.appendPadded(pointerOf(arg), n);
        if (m) {
            std::string piece = arg.value.substr(0, static_cast<size_t>(n));
            piece.resize(static_cast<size_t>(n), ' ');
            *m += piece;
        }
        break;
    }
    case 14: {
        // Ranges from -5 to 35; zero and negative counts must change nothing.
        const int n = in.upTo(40) - 5;
        // Setting the lowest bit keeps the character from being NUL, which the model could not
        // mirror.
        const char c = static_cast<char>(in.byte() | 1);
        if ((op & 0x80) != 0) {
            s.prependRepeated(n, c);
            if (m && n > 0)
                m->insert(0, static_cast<size_t>(n), c);
        } else {
            s.appendRepeated(n, c);
            if (m && n > 0)
                m->append(static_cast<size_t>(n), c);
        }
        break;
    }
    case 15: {
        // For an empty or null string the limit is -1 and the index 0; setChar must then leave the
        // string as it is.
        const int i = in.upTo(length - 1);
        const char c = static_cast<char>(in.byte() | 1);
        s.setChar(i, c);
        if (m && length > 0)
            (*m)[static_cast<size_t>(i)] = c;
        break;
    }
    case 16: {
        const bool upper = (in.byte() & 1) != 0;
        if (upper)
            s.toUpper();
        else
            s.toLower();
        if (m) {
            for (char& c : *m) {
                if (upper && std::islower(static_cast<unsigned char>(c)))
                    c = static_cast<char>(c - 32);
                else if (!upper && std::isupper(static_cast<unsigned char>(c)))
                    c = static_cast<char>(c + 32);
            }
        }
        break;
    }
    case 17: {
        const uint8_t kind = in.byte() % 4;
        if (kind <= 1) {
            // Kind 1 stops at a line break: a space followed by "\na" becomes "\na", while kind 0
            // leaves just "a".
            s.trimLeft(kind == 1);
            if (m) {
                size_t n = 0;
                while (n < m->size() && isSpace((*m)[n]) && !(kind == 1 && ((*m)[n] == '\n' || (*m)[n] == '\r')))
                    ++n;
                m->erase(0, n);
            }
        } else if (kind == 2) {
            s.trimRight();
            if (m) {
                while (!m->empty() && isSpace(m->back()))
                    m->pop_back();
            }
        } else {
            s.removeWhiteSpace();
            if (m) {
                std::string kept;
                for (char c : *m) {
                    if (!isSpace(c))
                        kept.push_back(c);
                }
                *m = kept;
            }
        }
        break;
    }
    case 18: {
        const int n = in.upTo(length + 20);
        // truncate is only given lengths that fit. Longer ones need resize, which fills with
        // spaces, and bit 0x80 sends shorter ones through resize as well.
        if ((op & 0x80) != 0 || n > length) {
            s.resize(n);
            if (m)
                m->resize(static_cast<size_t>(n), ' ');
        } else {
            s.truncate(n);
            if (m)
                m->resize(static_cast<size_t>(n));
        }
        break;
    }
    case 19: {
        const RawArgument arg = rawArgument(in, slots);
        const int repeat = 1 + in.byte() % 4;
        std::string expected;
        for (int i = 0; i < repeat; ++i)
            expected += arg.value;
        // The limit applies to the formatted piece alone, not to the text it is appended to.
        expected = expected.substr(0, kFormatLimit);
        // format gives a null string a text, while appendFormat leaves it null.
        if ((op & 0x80) != 0) {
            s.format("%s%s%s%s", pointerOf(arg), repeat > 1 ? pointerOf(arg) : "", repeat > 2 ? pointerOf(arg) : "",
                     repeat > 3 ? pointerOf(arg) : "");
            m = expected;
        } else {
            s.appendFormat("%s%s%s%s", pointerOf(arg), repeat > 1 ? pointerOf(arg) : "",
                           repeat > 2 ? pointerOf(arg) : "", repeat > 3 ? pointerOf(arg) : "");
            if (m)
                *m += expected;
        }
        break;
    }
    case 20: {
        if (!m)
            break;
        const int a = in.upTo(length);
        // Runs from -4 to length + 4, so negative, zero and overlong counts all occur.
        const int b = in.upTo(length + 8) - 4;
        const std::string& t = *m;
        // left fills up with spaces: "ab" with 4 gives "ab" and two spaces, and a negative count
        // gives an empty text.
        std::string padded = t.substr(0, static_cast<size_t>(b > 0 ? b : 0));
        padded.resize(static_cast<size_t>(b > 0 ? b : 0), ' ');
        requireText(s.left(b), padded, "left");
        requireText(s.right(a), t.substr(t.size() - static_cast<size_t>(a)), "right");
        requireText(s.fromIndex(a), t.substr(static_cast<size_t>(a)), "fromIndex");
        requireText(s.dropRight(a), t.substr(0, t.size() - static_cast<size_t>(a)), "dropRight");
        // A count of 0 or less returns the whole text whatever the start; otherwise the piece is
        // filled with spaces. For "abcd", (1, 2) gives "bc", (3, 3) gives "d" and two spaces, and
        // (2, 0) gives "abcd".
        std::string middle = b <= 0 ? t : t.substr(static_cast<size_t>(a), static_cast<size_t>(b));
        if (b > 0)
            middle.resize(static_cast<size_t>(b), ' ');
        requireText(s.mid(a, b), middle, "mid");
        // substr cuts where mid fills. For "abcd", (3, 3) gives "d", (1, 0) gives an empty text,
        // and a negative count such as (1, -2) gives "abcd".
        const int clipped = b > length - a ? length - a : b;
        const size_t kept = clipped < 0 ? middle.size() : static_cast<size_t>(clipped);
        requireText(s.substr(a, b), clipped == 0 ? std::string() : middle.substr(0, kept), "substr");
        const int n = in.upTo(length - a);
        requireText(s.without(a, n), std::string(t).erase(static_cast<size_t>(a), static_cast<size_t>(n)), "without");
        const char* set = delimiters(in);
        const size_t start = t.find_first_not_of(set);
        if (start == std::string::npos) {
            require(s.token(set).isNull(), "token none");
        } else {
            const size_t end = t.find_first_of(set, start);
            requireText(s.token(set), t.substr(start, end == std::string::npos ? end : end - start), "token");
        }
        // The copy belongs to the caller and is released with delete[].
        char* copy = s.newCStr();
        require(std::strcmp(copy, t.c_str()) == 0, "newCStr");
        delete[] copy;
        break;
    }
    case 21: {
        if (!m)
            break;
        const RawArgument arg = rawArgument(in, slots);
        const std::string& t = *m;
        // An empty argument turns into NUL, so the character searches are also tried on the
        // terminator.
        const char c = arg.value.empty() ? '\0' : arg.value[0];
        int pos = -1;
        const size_t hit = t.find(arg.value);
        require(s.find(pointerOf(arg), &pos) == (hit != std::string::npos), "find");
        require(hit == std::string::npos || pos == static_cast<int>(hit), "find position");
        // Reset before each search, so that a position left from an earlier one cannot pass as the
        // new result.
        pos = -1;
        const bool foundChar = s.findChar(c, &pos);
        // findChar counts the terminator as a match at index length, while findLast and
        // lastIndexOf do not; lastIndexOf reports INT_MAX when nothing is found.
        if (c == '\0')
            require(foundChar && pos == length, "findChar NUL");
        else
            require(foundChar == (t.find(c) != std::string::npos) && (!foundChar || pos == static_cast<int>(t.find(c))),
                    "findChar");
        const size_t last = c == '\0' ? std::string::npos : t.rfind(c);
        pos = -1;
        require(s.findLast(c, &pos) == (last != std::string::npos), "findLast");
        require(s.lastIndexOf(c) == (last == std::string::npos ? INT_MAX : static_cast<int>(last)), "lastIndexOf");
        int occurrences = 0;
        for (char x : t)
            occurrences += x == c;
        require(s.count(c) == occurrences, "count");
        const int nth = 1 + in.byte() % 4;
        size_t nthHit = std::string::npos;
        // Hits are counted from 1: the second "b" in "abab" is at 3. For NUL only the first hit
        // exists, at the terminator.
        if (c != '\0') {
            int seen = 0;
            for (size_t i = 0; i < t.size() && nthHit == std::string::npos; ++i) {
                if (t[i] == c && ++seen == nth)
                    nthHit = i;
            }
        } else if (nth == 1) {
            nthHit = t.size();
        }
        pos = -1;
        require(s.findNth(c, nth, &pos) == (nthHit != std::string::npos), "findNth");
        require(nthHit == std::string::npos || pos == static_cast<int>(nthHit), "findNth position");
        const bool ends = arg.value.size() <= t.size() &&
                          t.compare(t.size() - arg.value.size(), arg.value.size(), arg.value) == 0;
        require(s.endsWith(BtStr(pointerOf(arg))) == ends, "endsWith");
        break;
    }
    case 22: {
        const RawArgument arg = rawArgument(in, slots);
        // A null string equals no raw text, not even an empty one.
        require((s == pointerOf(arg)) == (m && *m == arg.value), "== raw");
        require((pointerOf(arg) != s) == !(m && *m == arg.value), "!= raw");
        const int other = in.byte() % kSlotCount;
        const Model& o = slots.models[other];
        // Two null strings are equal, but null and empty are not, as with std::optional.
        require((s == slots.strings[other]) == (m == o), "== string");
        if (!m)
            break;
        const std::string& t = *m;
        require(sign(s.compare(pointerOf(arg))) == sign(std::strcmp(t.c_str(), arg.value.c_str())), "compare");
        require((s < pointerOf(arg)) == (std::strcmp(t.c_str(), arg.value.c_str()) < 0), "<");
        require((pointerOf(arg) >= s) == (std::strcmp(arg.value.c_str(), t.c_str()) >= 0), ">=");
        const int n = in.upTo(12);
        const int expectedN = std::strncmp(t.c_str(), arg.value.c_str(), static_cast<size_t>(n));
        require(sign(s.compareN(pointerOf(arg), n)) == sign(expectedN), "compareN");
        require(sign(s.comparePrefix(pointerOf(arg))) ==
                    sign(std::strncmp(t.c_str(), arg.value.c_str(), arg.value.size())),
                "comparePrefix");
        // The longer length lets the comparison reach the end of both texts, so a mere prefix is
        // not taken as equal.
        const int longer = static_cast<int>(t.size() > arg.value.size() ? t.size() : arg.value.size());
        // Compared exactly and not by sign, so the result must be -1, 0 or 1.
        require(s.compareNoCase(pointerOf(arg)) == referenceCompareNoCase(t, arg.value, longer), "compareNoCase");
        require(s.compareNoCase(pointerOf(arg), n) == referenceCompareNoCase(t, arg.value, n), "compareNoCase n");
        require(s.comparePrefixNoCase(pointerOf(arg)) ==
                    referenceCompareNoCase(t, arg.value, static_cast<int>(arg.value.size())),
                "comparePrefixNoCase");
        break;
    }
    case 23: {
        const int pos = in.upTo(length);
        const char c = static_cast<char>(in.byte() | 1);
        // The returned iterator must stand on the inserted character, even if the insertion moved
        // the text to another buffer.
        const BtStr::iterator at = s.insert(BtStr::iterator{&s, pos}, c);
        require(at.index == pos, "iterator insert");
        if (m)
            m->insert(static_cast<size_t>(pos), 1, c);
        break;
    }
    case 24: {
        const int first = in.upTo(length);
        // Half-open range; first equal to last erases nothing.
        const int last = first + in.upTo(length - first);
        const BtStr::iterator at = s.erase(BtStr::iterator{&s, first}, BtStr::iterator{&s, last});
        require(at.index == first, "iterator erase");
        if (m)
            m->erase(static_cast<size_t>(first), static_cast<size_t>(last - first));
        break;
    }
    case 25: {
        const RawArgument arg = rawArgument(in, slots);
        s.removeFirst(pointerOf(arg));
        if (m) {
            const size_t hit = m->find(arg.value);
            if (hit != std::string::npos)
                m->erase(hit, arg.value.size());
        }
        break;
    }
    case 26: {
        const RawArgument arg = rawArgument(in, slots);
        const int other = in.byte() % kSlotCount;
        if ((op & 0x80) != 0) {
            // A null slot counts as empty here, so the result has a text, unlike append on a null
            // string. The target may also be one of the operands.
            s = slots.strings[other] + pointerOf(arg);
            m = slots.models[other].value_or(std::string()) + arg.value;
        } else {
            s = pointerOf(arg) + slots.strings[other];
            m = arg.value + slots.models[other].value_or(std::string());
        }
        break;
    }
    case 27: {
        if (!m)
            break;
        const int i = in.upTo(length - 1);
        const char c = static_cast<char>(in.byte() | 1);
        if (length > 0) {
            // Writes through a raw pointer. Slots that shared the buffer must keep their text,
            // which checkSlots verifies after the step.
            s.writableText()[i] = c;
            (*m)[static_cast<size_t>(i)] = c;
        }
        break;
    }
    case 28:
        // The model stays untouched: only the buffer may change hands, and the holder counts must
        // still add up.
        s.detach();
        break;
    default: {
        const int other = in.byte() % kSlotCount;
        const BtStr joined = s + slots.strings[other];
        // Two null operands give an empty text rather than null, and neither operand may change.
        requireText(joined, m.value_or(std::string()) + slots.models[other].value_or(std::string()), "operator+");
        break;
    }
    }

    // Appending a string to itself doubles it and replaceAll can multiply it, so string and model
    // are cut together.
    if (m && m->size() > kMaxLength) {
        s.truncate(static_cast<int>(kMaxLength));
        m->resize(kMaxLength);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in(data, size);
    Slots slots;
    // Tested between steps only. At least the operation byte is used up in each step, so the loop
    // ends.
    while (!in.done()) {
        step(in, slots);
        checkSlots(slots);
    }
    return 0;
}
