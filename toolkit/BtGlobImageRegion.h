// BtGlobImageRegion: the rectangle of the glob coordinate space that a camera image covers.
#pragma once

/// The camera server reports glob positions in a space of 512 x 440 units per camera image; a
/// region says which part of that space an image spans. All four bounds 0 means unset.
class BtGlobImageRegion {
public:
    /// All four bounds 0 (unset).
    BtGlobImageRegion();
    BtGlobImageRegion(float xMin, float xMax, float yMin, float yMax);

    /// All four bounds 0.
    void clear();
    /// True when all four bounds are 0.
    bool isZero() const;

    /// Glob (x, y) to continuous pixel coordinates of a w x h image, in which 0.0 is the centre of
    /// the first pixel: ((x - xMin) / (xMax - xMin)) x w - 0.5, likewise y, in single precision.
    /// A degenerate region (xMax equal to xMin, or yMax equal to yMin, the unset region included)
    /// maps through BtDefaultGlobImageRegion (w, h) instead.
    void toImage(float x, float y, int w, int h, float& pixelX, float& pixelY) const;
    /// The inverse of toImage: xMin + (xMax - xMin) x ((pixelX + 0.5) / w), likewise y, with the
    /// quotient in double precision. A degenerate region maps through the default region, as in
    /// toImage.
    void fromImage(float pixelX, float pixelY, int w, int h, float& x, float& y) const;

    /// All four bounds equal (a NaN bound is never equal).
    bool operator==(const BtGlobImageRegion& other) const;
    /// Any bound differs.
    bool operator!=(const BtGlobImageRegion& other) const;
    /// The first of xMin, xMax, yMin, yMax that differs decides by less-than.
    bool operator<(const BtGlobImageRegion& other) const;

    float xMin;
    float xMax;
    float yMin;
    float yMax;

private:
    bool isDegenerate() const;
};

/// The region of a w x h image (w, h > 0) in which the centre of pixel column i lies at glob
/// x = 512 i / w and that of row j at glob y = 440 j / h: {-256 / w, (w - 0.5) x 512 / w,
/// -220 / h, (h - 0.5) x 440 / h}.
BtGlobImageRegion BtDefaultGlobImageRegion(int w, int h);
/// {0, 512, 0, 512}.
BtGlobImageRegion BtFullGlobImageRegion();
/// True when x and y both lie in [-256, 768]; a NaN coordinate is out of range.
bool BtGlobCoordInRange(float x, float y);
