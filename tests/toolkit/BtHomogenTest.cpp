// Tests of homogeneous coordinates, their matrices and the matrix print-outs.
#include "toolkit/BtHomogen.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "toolkit/BtMatrixPrint.h"

// Fixes the conventions of the homogeneous types: a coordinate is a row multiplied from the left,
// arrays hold matrices row by row, and a translation therefore sits in the fourth row, at elements
// 12 to 14. Constructors, array conversions and transposition are checked against these
// conventions. The print tests compare exact text, since spacing and line breaks are part of the
// format.
TEST(BtHomogenTest, ACoordinateIsTransformedAsARow) {
    const float elements[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    BtHomogenMatrix m;
    m.fromArray(elements);
    BtHomogenCoord p(1, 2, 3, 1);
    p.transform(m);
    EXPECT_FLOAT_EQ(11.0f, p.x);
    EXPECT_FLOAT_EQ(22.0f, p.y);
    EXPECT_FLOAT_EQ(33.0f, p.z);
    EXPECT_FLOAT_EQ(1.0f, p.w);

    // The transposed matrix moves the translation into w.
    const BtHomogenMatrix t(BtHomogenMatrix::Transposed(), m);
    BtHomogenCoord q(1, 2, 3, 1);
    q.transform(t);
    EXPECT_FLOAT_EQ(1.0f, q.x);
    // The translation now forms the fourth column, so w becomes 1*10 + 2*20 + 3*30 + 1*1 = 141,
    // while x, y and z get no offset.
    EXPECT_FLOAT_EQ(140.0f + 1.0f, q.w);
}

TEST(BtHomogenTest, ConstructorsAndArrays) {
    const BtHomogenCoord zero;
    EXPECT_FLOAT_EQ(0.0f, zero.x + zero.y + zero.z + zero.w);
    BtHomogenCoord p;
    p.set(1, 2, 3, 4);
    float out[4];
    p.toArray(out);
    EXPECT_FLOAT_EQ(4.0f, out[3]);
    const float in[4] = {5, 6, 7, 8};
    BtHomogenCoord q(p);
    q.fromArray(in);
    EXPECT_FLOAT_EQ(5.0f, q.x);
    // The copy was overwritten, and the coordinate it was made from must not change with it.
    EXPECT_FLOAT_EQ(1.0f, p.x);

    float identity[16];
    BtHomogenIdentity.toArray(identity);
    float zeros[16];
    BtHomogenZero.toArray(zeros);
    for (int i = 0; i < 16; ++i) {
        // In a 4 by 4 matrix stored by rows, the diagonal elements are those at 0, 5, 10 and 15,
        // the multiples of 5.
        EXPECT_FLOAT_EQ(i % 5 == 0 ? 1.0f : 0.0f, identity[i]) << i;
        EXPECT_FLOAT_EQ(0.0f, zeros[i]) << i;
    }
    // The argument false asks for the identity matrix, while the constructor without arguments
    // gives zeros. The third element of the third row lies on the diagonal and tells them apart.
    EXPECT_FLOAT_EQ(1.0f, BtHomogenMatrix(false).rows[2].z);
    EXPECT_FLOAT_EQ(0.0f, BtHomogenMatrix().rows[2].z);

    const BtHomogenMatrix rows(BtHomogenCoord(1, 2, 3, 4), BtHomogenCoord(5, 6, 7, 8),
                               BtHomogenCoord(9, 10, 11, 12), BtHomogenCoord(13, 14, 15, 16));
    BtHomogenMatrix copy;
    copy = rows;
    float elements[16];
    copy.toArray(elements);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(static_cast<float>(i + 1), elements[i]);
    }
    const BtHomogenMatrix transposed(BtHomogenMatrix::Transposed(), rows);
    // Row 0 of the result is the first column 1, 5, 9, 13, and row 3 is the last column 4, 8, 12,
    // 16.
    EXPECT_FLOAT_EQ(5.0f, transposed.rows[0].y);
    EXPECT_FLOAT_EQ(4.0f, transposed.rows[3].x);
}

TEST(BtHomogenTest, PrintedForms) {
    std::ostringstream coord;
    coord << BtHomogenCoord(1, 2.5f, 3, 4);
    EXPECT_EQ("[ 1  2.5  3  4 ]", coord.str());

    std::ostringstream matrix;
    matrix << BtHomogenIdentity;
    EXPECT_EQ("[\n  [ 1  0  0  0 ]\n  [ 0  1  0  0 ]\n  [ 0  0  1  0 ]\n  [ 0  0  0  1 ]\n]\n",
              matrix.str());
}

TEST(BtMatrixPrintTest, RowsAreRightAlignedInFourteenCharacters) {
    // Thirteen blanks and one digit fill the width of 14. The value -4 below takes two characters
    // and so gets only 12 blanks.
    const std::string pad(13, ' ');
    const float row[3] = {1, 2, 3};
    std::ostringstream out;
    BtPrintRow3(out, row);
    EXPECT_EQ("[" + pad + "1  " + pad + "2  " + pad + "3  ]", out.str());

    const float row4[4] = {1, 2, 3, -4};
    std::ostringstream out4;
    BtPrintRow4(out4, row4);
    EXPECT_EQ("[" + pad + "1  " + pad + "2  " + pad + "3  " + std::string(12, ' ') + "-4  ]",
              out4.str());
}

TEST(BtMatrixPrintTest, MatricesPutEachFurtherRowOnAnIndentedLine) {
    const std::string pad(13, ' ');
    const std::string one = pad + "1  ";
    const std::string zero = pad + "0  ";
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::ostringstream out;
    BtPrintMatrix3(out, identity);
    // The second and third rows start with one blank and the first does not. No line break follows
    // the closing bracket, unlike the stream output of BtHomogenMatrix.
    EXPECT_EQ("[\n[" + one + zero + zero + "]\n [" + zero + one + zero + "]\n [" + zero + zero +
                  one + "]\n]",
              out.str());

    const float m4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::ostringstream out4;
    BtPrintMatrix4(out4, m4);
    const std::string text = out4.str();
    // Looks only at the first row, the indented start of the second and the closing brackets, as
    // the 3 by 3 case compares a whole print-out.
    EXPECT_EQ(0u, text.find("[\n[" + one + zero + zero + zero + "]\n ["));
    EXPECT_EQ("]\n]", text.substr(text.size() - 3));
}
