// BtHomogenCoord and BtHomogenMatrix: homogeneous coordinates and the 4x4 matrix of four of them.
#pragma once

#include <iosfwd>

class BtHomogenMatrix;

/// A homogeneous coordinate {x, y, z, w}, transformed as a row.
class BtHomogenCoord {
public:
    /// All four components 0.
    BtHomogenCoord();
    BtHomogenCoord(const BtHomogenCoord& other);
    BtHomogenCoord(float x, float y, float z, float w);
    virtual ~BtHomogenCoord();

    BtHomogenCoord& operator=(const BtHomogenCoord& other);
    void set(float x, float y, float z, float w);
    /// Writes x, y, z, w to out.
    void toArray(float out[4]) const;
    /// Reads x, y, z, w from in.
    void fromArray(const float in[4]);
    /// This = this x m, with this as a row: x' = x m(0, 0) + y m(1, 0) + z m(2, 0) + w m(3, 0),
    /// and likewise for the other components.
    void transform(const BtHomogenMatrix& m);

    float x;
    float y;
    float z;
    float w;
};

/// A 4x4 matrix of four rows; element (r, c) is component c of row r.
class BtHomogenMatrix {
public:
    /// Selects the transposing copy constructor.
    struct Transposed {};

    /// All rows zero.
    BtHomogenMatrix();
    /// The zero matrix when zero is true, the identity when it is false.
    explicit BtHomogenMatrix(bool zero);
    BtHomogenMatrix(const BtHomogenMatrix& other);
    BtHomogenMatrix(const BtHomogenCoord& row0, const BtHomogenCoord& row1,
                    const BtHomogenCoord& row2, const BtHomogenCoord& row3);
    /// The transpose of other.
    BtHomogenMatrix(Transposed, const BtHomogenMatrix& other);

    BtHomogenMatrix& operator=(const BtHomogenMatrix& other);
    /// Writes the 16 elements to out, row-major.
    void toArray(float out[16]) const;
    /// Reads the 16 elements from in, row-major.
    void fromArray(const float in[16]);

    BtHomogenCoord rows[4];
};

/// The identity and the zero matrix, made when the program starts.
extern const BtHomogenMatrix BtHomogenIdentity;
extern const BtHomogenMatrix BtHomogenZero;

/// "[ ", x, then two blanks before each of y, z and w, then " ]" (default number format).
std::ostream& operator<<(std::ostream& out, const BtHomogenCoord& p);
/// "[" and a line end, each row as two blanks, the row and a line end, then "]" and a line end;
/// every line end flushes.
std::ostream& operator<<(std::ostream& out, const BtHomogenMatrix& m);
