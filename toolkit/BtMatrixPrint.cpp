// BtPrint*: text output of matrix rows and matrices for debugging.
#include "toolkit/BtMatrixPrint.h"

#include <iomanip>
#include <ostream>

namespace {

// Writes rows as bracketed fixed-width fields and matrices as such rows between outer brackets.
// The public functions choose the size, 3 or 4, call the shared helpers and then flush.
constexpr int kFieldWidth = 14;

void printRow(std::ostream& out, const float* row, int n) {
    out << "[";
    for (int i = 0; i < n; ++i) {
        // setw lasts for one insertion, so it is repeated for each value. Values longer than the
        // field are not cut.
        out << std::setw(kFieldWidth) << row[i] << "  ";
    }
    out << "]";
}

void printMatrix(std::ostream& out, const float* m, int n) {
    out << "[\n";
    printRow(out, m, n);
    for (int r = 1; r < n; ++r) {
        out << "\n ";
        printRow(out, m + n * r, n);
    }
    out << "\n]";
}

}  // namespace

void BtPrintRow3(std::ostream& out, const float row[3]) {
    printRow(out, row, 3);
    out.flush();
}

void BtPrintRow4(std::ostream& out, const float row[4]) {
    printRow(out, row, 4);
    out.flush();
}

void BtPrintMatrix3(std::ostream& out, const float m[9]) {
    printMatrix(out, m, 3);
    out.flush();
}

void BtPrintMatrix4(std::ostream& out, const float m[16]) {
    printMatrix(out, m, 4);
    out.flush();
}
