// SimImage: a camera's synthetic 8-bit image, and the runs of pixels a threshold cuts out of it.
#pragma once

#include <vector>

#include "hostclient/BhDovraSegment.h"
#include "toolkit/BtDArray.h"
#include "tools/simhost/SimScene.h"

/// A rectangle of image pixels, bounds inclusive.
struct SimPixelRect {
    int x1 = 0;
    int y1 = 0;
    int x2 = -1;
    int y2 = -1;
};

/// A camera's faint sensor noise, w x h bytes from seed: values between 6 and 26.
std::vector<unsigned char> simBackground(int w, int h, unsigned seed);

/// The brightness a blob adds at distance pixels from its centre: a Gaussian whose width is half
/// the blob's radius.
float simBlobBrightness(const SimBlob& blob, float distance);

/// The number of pixels of the blob brighter than threshold (at least 1), 0 when its peak is not.
int simBlobArea(const SimBlob& blob, int threshold);

/// pixels = background with the blobs added, each pixel held to 255.
void simRender(const std::vector<unsigned char>& background, int w, int h, const std::vector<SimBlob>& blobs,
               std::vector<unsigned char>& pixels);

/// The runs of pixels brighter than threshold, row by row, leaving out the masked pixels; at most
/// limit runs.
BtDArray<BhDovraProtocol::Segment> simSegments(const std::vector<unsigned char>& pixels, int w, int h, int threshold,
                                               const std::vector<SimPixelRect>& masked, int limit);
