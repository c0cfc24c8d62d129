// BtBlockBody: the body of a tagged block: read from a stream, or its end found in memory.
#include "toolkit/BtBlockBody.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <istream>

#include "toolkit/BtChunkQueue.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtReport.h"

namespace {

// Bytes of the stream reader's line buffer: a longer line arrives in several refills.
constexpr int kLineBufferBytes = 4096;
// The largest body a BtStr can hold.
constexpr size_t kMaxBodyBytes = INT_MAX - 1;
// What a source gives when the input has ended.
constexpr int kEnd = -1;

bool isLineEnd(int c) { return c == '\n' || c == '\r'; }
bool isBlank(int c) { return c == ' ' || c == '\t'; }

// Characters that end a plain run inside a line: the line ends and the two that have a meaning.
bool endsPlainRun(char c) { return c == '\n' || c == '\r' || c == '{' || c == '\\'; }
bool endsRawRun(char c) { return c == '\n' || c == '\r'; }

// Reads the stream a line (or, for an over-long line, a buffer's worth) at a time, so the stream
// is never read past the line the scanner is in. A line end taken from the stream is handed on
// as a line feed.
class StreamSource {
public:
    explicit StreamSource(std::istream& in) : in(in) {}

    int peek() {
        if (pos == length && !refill())
            return kEnd;
        return static_cast<unsigned char>(buffer[pos]);
    }
    void advance() { ++pos; }
    // Length of the run at the current position of characters for which stop is false, within
    // the current refill; call after a peek that did not give kEnd.
    template <class Stop>
    size_t run(Stop stop) const {
        size_t n = pos;
        while (n < length && !stop(buffer[n]))
            ++n;
        return n - pos;
    }
    const char* data() const { return buffer + pos; }
    void skip(size_t n) { pos += n; }
    void markClosingBrace() {}

private:
    bool refill();

    std::istream& in;
    char buffer[kLineBufferBytes];
    size_t pos = 0;
    size_t length = 0;
    bool ended = false;
};

bool StreamSource::refill() {
    if (ended)
        return false;
    pos = 0;
    length = 0;
    in.getline(buffer, kLineBufferBytes);
    const size_t got = static_cast<size_t>(in.gcount());
    if (in.bad() || in.eof()) {
        // A last line without a line feed still counts; nothing more follows it.
        ended = true;
        length = in.bad() ? 0 : got;
        return length > 0;
    }
    if (in.fail()) {
        // An over-long line: this is its first part, the rest follows with the next refills.
        in.clear();
        length = got;
        return length > 0;
    }
    // getline counted the line feed it took but did not store it.
    length = got;
    buffer[got - 1] = '\n';
    return true;
}

// Reads a NUL-terminated text in place.
class TextSource {
public:
    explicit TextSource(const char* text) : cursor(text) {}

    int peek() const { return *cursor == '\0' ? kEnd : static_cast<unsigned char>(*cursor); }
    void advance() { ++cursor; }
    template <class Stop>
    size_t run(Stop stop) const {
        const char* p = cursor;
        while (*p != '\0' && !stop(*p))
            ++p;
        return static_cast<size_t>(p - cursor);
    }
    const char* data() const { return cursor; }
    void skip(size_t n) { cursor += n; }
    void markClosingBrace() { closingBrace = cursor; }
    const char* position() const { return cursor; }

    const char* closingBrace = nullptr;

private:
    const char* cursor;
};

// Collects the body in a chunk queue, refusing what a BtStr could not hold.
class QueueSink {
public:
    bool put(char c) {
        if (total == kMaxBodyBytes)
            return false;
        ++total;
        return queue.append(c);
    }
    bool put(const char* bytes, size_t n) {
        if (n > kMaxBodyBytes - total)
            return false;
        total += n;
        return queue.append(bytes, n);
    }
    BtStr text() const;

private:
    BtChunkQueue queue;
    size_t total = 0;
};

BtStr QueueSink::text() const {
    const size_t n = queue.size();
    BtStr body("");
    body.resize(static_cast<int>(n));
    char* storage = body.writableText();
    queue.copyTo(storage);
    if (const void* nul = std::memchr(storage, '\0', n))
        body.truncate(static_cast<int>(static_cast<const char*>(nul) - storage));
    return body;
}

// Keeps nothing: only the structure of the body matters.
struct NullSink {
    bool put(char) { return true; }
    bool put(const char*, size_t) { return true; }
};

template <class Source, class Sink>
class BodyScanner {
public:
    BodyScanner(Source& source, Sink& sink, const BtStr& tag, BtExceptionHandler& handler)
        : source(source), sink(sink), tag(tag), handler(handler) {}

    // Scans up to the closing line of the block: true when found, false after a failure.
    bool scan();

private:
    enum class LineOutcome { kNextLine, kClosed, kFailed };

    // Scans one line of the body from its start.
    LineOutcome scanLine();
    static LineOutcome nextLineIf(bool ok) {
        return ok ? LineOutcome::kNextLine : LineOutcome::kFailed;
    }
    // Each step below returns false after it has reported a failure.
    bool scanContent();
    bool afterOpeningBrace();
    bool endLine(int c);
    bool copyToLineEnd();
    int skipBlanks();
    int skipToLineEnd();
    bool put(char c) { return sink.put(c) || noMemory(); }
    bool put(const char* bytes, size_t n) { return sink.put(bytes, n) || noMemory(); }
    bool noMemory();
    bool hitEnd();

    Source& source;
    Sink& sink;
    const BtStr& tag;
    BtExceptionHandler& handler;
    long depth = 1;
};

template <class Source, class Sink>
bool BodyScanner<Source, Sink>::scan() {
    for (;;) {
        const LineOutcome outcome = scanLine();
        if (outcome != LineOutcome::kNextLine)
            return outcome == LineOutcome::kClosed;
    }
}

template <class Source, class Sink>
typename BodyScanner<Source, Sink>::LineOutcome BodyScanner<Source, Sink>::scanLine() {
    int c = skipBlanks();
    if (c == kEnd)
        return nextLineIf(hitEnd());
    if (c == '}') {
        source.markClosingBrace();
        source.advance();
        --depth;
        c = skipBlanks();
        if (c == '#')
            c = skipToLineEnd();
        if (c != kEnd && !isLineEnd(c)) {
            const char found = static_cast<char>(c);
            BtReportError(handler, "Invalid character ('%s') trailing '%c' for '%s'.", BtStr(&found, 1).printable().cStr(),
                          '}', tag.printable().cStr());
            return LineOutcome::kFailed;
        }
        if (depth > 0)
            return nextLineIf(put('}') && endLine(c));
        if (c != kEnd)
            source.advance();
        if (c == '\r' && source.peek() == '\n')
            source.advance();
        return LineOutcome::kClosed;
    }
    if (c == '#')
        return nextLineIf(endLine(skipToLineEnd()));
    return nextLineIf(scanContent());
}

template <class Source, class Sink>
bool BodyScanner<Source, Sink>::scanContent() {
    for (;;) {
        const int c = source.peek();
        if (c == kEnd)
            return hitEnd();
        if (isLineEnd(c))
            return endLine(c);
        if (c == '{') {
            if (!afterOpeningBrace())
                return false;
        } else if (c == '\\') {
            source.advance();
            if (!put('\\'))
                return false;
            const int following = source.peek();
            if (isLineEnd(following))
                return endLine(following) && copyToLineEnd() && endLine(source.peek());
            // Any other character is handled by the same rules, an escaped "{" included.
        } else {
            const size_t n = source.run(endsPlainRun);
            if (!put(source.data(), n))
                return false;
            source.skip(n);
        }
    }
}

template <class Source, class Sink>
bool BodyScanner<Source, Sink>::afterOpeningBrace() {
    source.advance();
    if (!put('{'))
        return false;
    int c = source.peek();
    while (isBlank(c)) {
        source.advance();
        if (!put(static_cast<char>(c)))
            return false;
        c = source.peek();
    }
    if (c == '#') {
        if (!copyToLineEnd())
            return false;
        c = source.peek();
    }
    if (isLineEnd(c))
        ++depth;
    return true;
}

// Copies up to the line end (not taken), following every "\" directly before a line end onto the
// next line, whose text is copied unchanged too.
template <class Source, class Sink>
bool BodyScanner<Source, Sink>::copyToLineEnd() {
    bool afterBackslash = false;
    for (;;) {
        const int c = source.peek();
        if (c == kEnd)
            return true;
        if (isLineEnd(c)) {
            if (!afterBackslash)
                return true;
            if (!endLine(c))
                return false;
            afterBackslash = false;
            continue;
        }
        const size_t n = source.run(endsRawRun);
        afterBackslash = source.data()[n - 1] == '\\';
        if (!put(source.data(), n))
            return false;
        source.skip(n);
    }
}

// Takes the line end c: a line feed is kept, a carriage return dropped.
template <class Source, class Sink>
bool BodyScanner<Source, Sink>::endLine(int c) {
    if (c == kEnd)
        return hitEnd();
    source.advance();
    return c == '\r' || put('\n');
}

template <class Source, class Sink>
int BodyScanner<Source, Sink>::skipBlanks() {
    int c = source.peek();
    while (isBlank(c)) {
        source.advance();
        c = source.peek();
    }
    return c;
}

template <class Source, class Sink>
int BodyScanner<Source, Sink>::skipToLineEnd() {
    for (;;) {
        const int c = source.peek();
        if (c == kEnd || isLineEnd(c))
            return c;
        source.skip(source.run(endsRawRun));
    }
}

template <class Source, class Sink>
bool BodyScanner<Source, Sink>::noMemory() {
    BtReportError(handler, "Insufficient memory.");
    return false;
}

template <class Source, class Sink>
bool BodyScanner<Source, Sink>::hitEnd() {
    BtAddError(handler, "Hit end of file without reading '}' for tag " + tag.printable());
    return false;
}

}  // namespace

bool BtReadBlockBody(std::istream& in, const BtStr& tag, BtStr& body, BtExceptionHandler& handler) {
    StreamSource source(in);
    QueueSink sink;
    BodyScanner<StreamSource, QueueSink> scanner(source, sink, tag, handler);
    if (!scanner.scan())
        return false;
    body = sink.text();
    return true;
}

bool BtFindBlockEnd(const char* text, const BtStr& tag, BtExceptionHandler& handler,
                    BtBlockEnd& end) {
    TextSource source(text != nullptr ? text : "");
    NullSink sink;
    BodyScanner<TextSource, NullSink> scanner(source, sink, tag, handler);
    const bool found = scanner.scan();
    end.closingBrace = found ? source.closingBrace : source.position();
    end.next = source.position();
    return found;
}
