// BtDataFileHeader: the two-line header (id line, "v" and version) every data file begins with.
#include "toolkit/BtDataFileHeader.h"

#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>

#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtReport.h"

namespace {

// The id line is read into a buffer of this many bytes: at most kIdLineBytes - 1 characters count.
constexpr int kIdLineBytes = 80;
// At most this many characters are skipped to reach the end of either header line.
constexpr int kLineRestBytes = 80;
// Decimals of the version on the second line.
constexpr int kVersionDecimals = 2;

void reportNotA(BtExceptionHandler& handler, const BtStr& id, const char* reason) {
    BtReportError(handler, "%s", reason);
    BtAddError(handler, "File is not a " + id);
}

}  // namespace

void BtWriteDataFileHeader(std::ostream& out, const char* id, float version) {
    if (id == nullptr) {
        out.setstate(std::ios::badbit);
        return;
    }
    const std::ios::fmtflags flags = out.flags();
    const std::streamsize precision = out.precision();
    out << id << '\n';
    out << 'v' << std::fixed;
    out.precision(kVersionDecimals);
    out << version << '\n';
    out.flags(flags);
    out.precision(precision);
}

void BtReadDataFileHeader(std::istream& in, const BtStr& id, BtExceptionHandler& handler,
                          float version) {
    char line[kIdLineBytes] = {};
    in.get(line, sizeof line, '\n');
    if (in.gcount() == 0 || !in) {
        reportNotA(handler, id, "Unable to read data file header.");
        return;
    }
    in.ignore(kLineRestBytes, '\n');
    if (std::strncmp(line, id.cStr(), static_cast<size_t>(id.length())) != 0) {
        reportNotA(handler, id, "Invalid datafile header id.");
        return;
    }
    char mark = 0;
    float fileVersion = 0.0f;
    if (!(in >> mark >> fileVersion)) {
        BtReportError(handler, "Unable to read data file version.");
        return;
    }
    in.ignore(kLineRestBytes, '\n');
    if (std::floor(fileVersion) != std::floor(version)) {
        BtReportError(handler, "Unsupported datafile version %.2f. Application uses version %.2f.",
                      static_cast<double>(fileVersion), static_cast<double>(version));
    }
}
