// BtDataWriter: writes the tagged entries and blocks of a data file to a stream.
#include "toolkit/BtDataWriter.h"

#include <cstring>
#include <ostream>
#include <string>

#include "toolkit/BtBlockBody.h"
#include "toolkit/BtDirVariables.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtTimecodeText.h"

namespace {

// Blanks added to the indent per open block.
constexpr int kIndentStep = 2;
// Significant digits of the numbers of an XYZ entry.
constexpr int kXYZPrecision = 6;

// True when the line ends in "\" (a carriage return after it counts as the line end).
bool endsInBackslash(const char* line, size_t n) {
    if (n > 0 && line[n - 1] == '\r')
        --n;
    return n > 0 && line[n - 1] == '\\';
}

bool isCommentLine(const char* line, size_t n) {
    size_t i = 0;
    while (i < n && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    return i < n && line[i] == '#';
}

// True when a reader of the block would get body back: the body followed by the writer's closing
// line must end exactly at that line.
bool bodyReadsBack(const BtStr& body) {
    // For the body "x: 1" the trial text is "x: 1", line feed, "}", line feed, and the block must
    // end at offset 5, the appended brace. An earlier or later end means the body's own braces or
    // continuations would change the block.
    std::string text(body.cStr(), static_cast<size_t>(body.length()));
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    const size_t closing = text.size();
    text += "}\n";
    // Messages of the trial scan go to this local handler and are dropped; the caller learns only
    // the result.
    BtExceptionHandler ignored;
    BtBlockEnd end{};
    return BtFindBlockEnd(text.c_str(), "", ignored, end) &&
           end.closingBrace == text.c_str() + closing;
}

}  // namespace

BtDataWriter::BtDataWriter(std::ostream& out) : stream(&out), indent("") {}

void BtDataWriter::writeValue(const BtStr& name, const char* value) {
    std::ostream& out = *stream;
    out << indent << name << ": ";
    const char* p = value != nullptr ? value : "";
    bool first = true;
    bool lastEndsInBackslash = false;
    for (;;) {
        // Skipping whole runs of line feeds drops empty lines, also leading and trailing ones, and
        // leaves at least one character before end, which end[-1] below relies on.
        while (*p == '\n')
            ++p;
        if (*p == '\0')
            break;
        const char* end = std::strchr(p, '\n');
        if (end == nullptr)
            end = p + std::strlen(p);
        // The continuation is written before each later line rather than after each line, so none
        // dangles when only empty lines follow: "a", two line feeds, "b" becomes "a\", line feed,
        // "b".
        if (!first)
            out << "\\\n";
        out.write(p, end - p);
        lastEndsInBackslash = end[-1] == '\\';
        first = false;
        p = end;
    }
    if (lastEndsInBackslash)
        out << "\\\n";
    out << '\n';
}

bool BtDataWriter::writeBlock(const BtStr& name, const BtStr& body) {
    // Tested before any output, so a refused block leaves no partial text in the stream.
    if (!bodyReadsBack(body)) {
        stream->setstate(std::ios::failbit);
        return false;
    }
    *stream << indent << name << " {\n";
    indent.appendRepeated(kIndentStep, ' ');
    writeLines(body);
    indent.truncate(indent.length() - kIndentStep);
    *stream << indent << "}\n";
    return true;
}

void BtDataWriter::writeLines(const BtStr& text) {
    std::ostream& out = *stream;
    const char* p = text.cStr();
    bool continued = false;
    while (*p != '\0') {
        const char* end = std::strchr(p, '\n');
        if (end == nullptr)
            end = p + std::strlen(p);
        const size_t n = static_cast<size_t>(end - p);
        // An empty line that ends a continued value must still be written, or the preceding "\"
        // would pull the next entry into that value.
        if (n > 0 || continued) {
            if (!continued)
                out << indent;
            out.write(p, static_cast<std::streamsize>(n));
            out << '\n';
        }
        // A comment line ending in "\" starts no continuation, but a line beginning with "#"
        // inside a continued value is value text and can carry it on.
        continued = endsInBackslash(p, n) && (continued || !isCommentLine(p, n));
        p = *end == '\n' ? end + 1 : end;
    }
}

void BtDataWriter::writePath(const BtStr& name, const BtStr& path) {
    BtStr text = path.isNull() ? BtStr("") : path;
    text.contractEnv(BtDataDirVariable());
    writeValue(name, text.cStr());
}

void BtDataWriter::writeTimecode(const BtStr& name, const BtTimecode& timecode, bool withRate) {
    writeValue(name, BtFormatTimecodeRate(timecode, withRate).cStr());
}

void BtDataWriter::writeXYZ(const BtStr& name, const BtXYZ& xyz) {
    std::ostream& out = *stream;
    out << indent << name << ": ";
    // Replacing all flags keeps the caller's fixed, showpos or similar settings out of the
    // numbers: 0.1234567 is written as 0.123457 and 1234567 as 1.23457e+06.
    const std::ios::fmtflags flags = out.flags(std::ios::dec | std::ios::skipws);
    const std::streamsize precision = out.precision(kXYZPrecision);
    out << xyz.x << ' ' << xyz.y << ' ' << xyz.z << '\n';
    out.flags(flags);
    out.precision(precision);
}

void BtDataWriter::writeInteger(const BtStr& name, unsigned long n, bool hex) {
    std::ostream& out = *stream;
    out << indent << name << ": ";
    // Clears showbase and uppercase too, so the "0x" written by hand is not doubled and 255 gives
    // 0xff.
    const std::ios::fmtflags flags = out.flags(std::ios::dec | std::ios::skipws);
    if (hex)
        out << "0x" << std::hex;
    out << n << '\n';
    out.flags(flags);
    // The restored flags may bring back another base; this overrides it, so unlike in writeXYZ the
    // caller's base is not kept.
    out << std::dec;
}

void BtDataWriter::writeQuoted(const BtStr& name, const char* text) {
    *stream << indent << name << ": ";
    writeQuotedString(text);
    *stream << '\n';
}

void BtDataWriter::writeQuotedString(const char* text) {
    std::ostream& out = *stream;
    out << '"';
    const char* p = text != nullptr ? text : "";
    for (;;) {
        // Copies the run of plain characters up to the next "\", double quote, line feed or the
        // terminator in one write; the run is empty when two special characters adjoin.
        const size_t n = std::strcspn(p, "\\\"\n");
        out.write(p, static_cast<std::streamsize>(n));
        p += n;
        if (*p == '\0')
            break;
        // A line feed becomes a continuation: the reader turns the "\" back into it.
        out << (*p == '\n' ? "\\\n" : *p == '\\' ? "\\\\" : "\\\"");
        ++p;
    }
    out << '"';
}
