// BtDirFileFormat: what the directory history and directory configuration files share: their
// header, which they check with messages of their own, the lines of their block bodies and the
// last check of their writing.
#include "toolkit/BtDirFileFormat.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>

#include "toolkit/BtExceptionHandler.h"

namespace {

// The longest id line read; a longer one is an error.
constexpr int kMaxIdLine = 80;

}  // namespace

bool BtReadDirFileHeader(std::istream& in, const BtStr& id, float version, BtExceptionHandler& handler) {
    // The extra byte holds the terminator, so getline accepts 80 characters; with 81 or more
    // before the line feed it sets the fail state and the test below reports the error.
    char line[kMaxIdLine + 1];
    if (!in.getline(line, sizeof line)) {
        handler.reportError("Error reading file.");
        return false;
    }
    // Only the first id.length() characters are compared, so a line with further text after the id
    // still passes.
    if (std::strncmp(line, id.cStr(), static_cast<size_t>(id.length())) != 0) {
        handler.reportError("Invalid datafile header id.");
        return false;
    }
    // The character is dropped without being checked: "v1.00" leaves "1.00" for the number.
    in.get();
    double fileVersion = 0;
    if (!(in >> fileVersion)) {
        handler.reportError("Unable to read datafile version number.");
        return false;
    }
    // Only a change of the integer part makes a file unreadable: for version 1.00, a file of 1.75
    // passes and one of 2.00 is refused.
    if (std::floor(fileVersion) != std::floor(static_cast<double>(version))) {
        handler.reportError("Unsupported datafile version %.2f.  Application uses version %.2f.", fileVersion,
                            static_cast<double>(version));
        return false;
    }
    return true;
}

bool BtWriteDirFileHeader(std::ostream& out, const BtStr& id, float version, BtExceptionHandler& handler) {
    out << id << std::endl;
    if (!out) {
        handler.reportError("Unable to write data file id.");
        return false;
    }
    char versionLine[32];
    std::snprintf(versionLine, sizeof versionLine, "v%.2f", static_cast<double>(version));
    out << versionLine << std::endl;
    if (!out) {
        handler.reportError("Unable to write data file version.");
        return false;
    }
    return true;
}

bool BtFlushDirFileBody(std::ostream& out, BtExceptionHandler& handler) {
    // Buffered text may reach the file only here, so the stream is tested after the flush; this
    // also catches a failure left by any earlier write of the body.
    out.flush();
    if (!out) {
        handler.reportError("Unable to write data file.");
        return false;
    }
    return true;
}

bool BtBodyLineReadsBack(const BtStr& text) {
    const int n = text.length();
    if (n == 0) {
        return false;
    }
    const char* line = text.cStr();
    // The casts matter because isspace is undefined for negative char values, which bytes above
    // 127 can be. line[n - 1] is valid because empty text has already returned.
    if (std::strpbrk(line, "\r\n") != nullptr || std::isspace(static_cast<unsigned char>(line[0])) ||
        std::isspace(static_cast<unsigned char>(line[n - 1])) || line[0] == '}' || line[0] == '#' ||
        line[n - 1] == '\\') {
        return false;
    }
    // Each "{" is tested, not just the first: in "a{b{ " the first is followed by "b" and passes,
    // while the second has only a blank before the end and makes the line unusable. "/a{b}" is
    // accepted.
    for (const char* brace = std::strchr(line, '{'); brace != nullptr; brace = std::strchr(brace + 1, '{')) {
        const char* after = brace + 1 + std::strspn(brace + 1, " \t");
        if (*after == '\0' || *after == '#') {
            return false;
        }
    }
    return true;
}
