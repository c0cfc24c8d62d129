// BtHomogenCoord and BtHomogenMatrix: homogeneous coordinates and the 4x4 matrix of four of them.
#include "toolkit/BtHomogen.h"

#include <ostream>

// A matrix is held as four coordinate rows, and its copying, array conversion and printing are
// passed on to those rows. Coordinates multiply from the left as rows, so a translation belongs in
// the last row. These two constants are built by constructors at run time, so initializers of
// static objects in other source files must not depend on them: the order between files is not
// fixed.
const BtHomogenMatrix BtHomogenIdentity(false);
const BtHomogenMatrix BtHomogenZero(true);

BtHomogenCoord::BtHomogenCoord() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}

BtHomogenCoord::BtHomogenCoord(const BtHomogenCoord& other)
    : x(other.x), y(other.y), z(other.z), w(other.w) {}

BtHomogenCoord::BtHomogenCoord(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

BtHomogenCoord::~BtHomogenCoord() = default;

BtHomogenCoord& BtHomogenCoord::operator=(const BtHomogenCoord& other) {
    set(other.x, other.y, other.z, other.w);
    return *this;
}

// The parameters are values, so the four results are complete before the first member changes. The
// transform method depends on this, as each of its sums reads the old x, y, z and w.
void BtHomogenCoord::set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
}

void BtHomogenCoord::toArray(float out[4]) const {
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}

void BtHomogenCoord::fromArray(const float in[4]) { set(in[0], in[1], in[2], in[3]); }

// With identity rows above a last row {5, 6, 7, 1}, the point {1, 2, 3, 1} becomes {6, 8, 10, 1};
// with w = 0 the last row has no effect. The result is not divided by w. This coordinate may
// itself be a row of m, because set runs after all the sums.
void BtHomogenCoord::transform(const BtHomogenMatrix& m) {
    const BtHomogenCoord* r = m.rows;
    set(x * r[0].x + y * r[1].x + z * r[2].x + w * r[3].x,
        x * r[0].y + y * r[1].y + z * r[2].y + w * r[3].y,
        x * r[0].z + y * r[1].z + z * r[2].z + w * r[3].z,
        x * r[0].w + y * r[1].w + z * r[2].w + w * r[3].w);
}

BtHomogenMatrix::BtHomogenMatrix() = default;

// The rows are already zero from their default constructor, so the identity needs just its
// diagonal.
BtHomogenMatrix::BtHomogenMatrix(bool zero) {
    if (!zero) {
        rows[0].x = 1.0f;
        rows[1].y = 1.0f;
        rows[2].z = 1.0f;
        rows[3].w = 1.0f;
    }
}

BtHomogenMatrix::BtHomogenMatrix(const BtHomogenMatrix& other) { *this = other; }

BtHomogenMatrix::BtHomogenMatrix(const BtHomogenCoord& row0, const BtHomogenCoord& row1,
                                 const BtHomogenCoord& row2, const BtHomogenCoord& row3) {
    rows[0] = row0;
    rows[1] = row1;
    rows[2] = row2;
    rows[3] = row3;
}

BtHomogenMatrix::BtHomogenMatrix(Transposed, const BtHomogenMatrix& other) {
    float elements[16];
    other.toArray(elements);
    float transposed[16];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Element (0, 3) moves from index 3 to index 12.
            transposed[4 * c + r] = elements[4 * r + c];
        }
    }
    fromArray(transposed);
}

BtHomogenMatrix& BtHomogenMatrix::operator=(const BtHomogenMatrix& other) {
    for (int r = 0; r < 4; ++r) {
        rows[r] = other.rows[r];
    }
    return *this;
}

// Goes row by row because each coordinate has a virtual destructor and so holds more than its four
// floats; the rows cannot be copied as one block of 16 floats.
void BtHomogenMatrix::toArray(float out[16]) const {
    for (int r = 0; r < 4; ++r) {
        rows[r].toArray(out + 4 * r);
    }
}

void BtHomogenMatrix::fromArray(const float in[16]) {
    for (int r = 0; r < 4; ++r) {
        rows[r].fromArray(in + 4 * r);
    }
}

// The numbers follow the precision and flags set on the stream.
std::ostream& operator<<(std::ostream& out, const BtHomogenCoord& p) {
    return out << "[ " << p.x << "  " << p.y << "  " << p.z << "  " << p.w << " ]";
}

std::ostream& operator<<(std::ostream& out, const BtHomogenMatrix& m) {
    out << "[" << std::endl;
    for (const BtHomogenCoord& row : m.rows) {
        out << "  " << row << std::endl;
    }
    return out << "]" << std::endl;
}
