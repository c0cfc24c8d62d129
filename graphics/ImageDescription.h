// ImageDescription: what an image input reports of an image: geometry, channels, formats, attributes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/ImageAttribute.h"
#include "graphics/ImageAttributeType.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtVec.h"

/// The data window (x, y, z, width, height, depth), the full window, the tile size, the channels
/// with their formats and names, and the named attributes of an image.
struct ImageDescription {
    int x = 0, y = 0, z = 0;
    int width = 0, height = 0, depth = 1;
    int fullX = 0, fullY = 0, fullZ = 0;
    int fullWidth = 0, fullHeight = 0, fullDepth = 1;
    int tileWidth = 0, tileHeight = 0, tileDepth = 1;
    int channels = 0;
    /// The format of every channel, unless channelFormats says otherwise.
    ImageAttributeType format;
    /// One format per channel; normally empty.
    BtVec<ImageAttributeType> channelFormats;
    BtVec<BtStr> channelNames;
    /// The index of the alpha channel; -1 when there is none.
    int alphaChannel = -1;
    /// The index of the depth channel; -1 when there is none.
    int depthChannel = -1;
    bool deep = false;
    BtVec<ImageAttribute> attributes;

    /// Names the channels after their count: 1 "A"; 2 "I", "A"; 3 "R", "G", "B"; 4 or more "R",
    /// "G", "B", "A" and then "channel4", "channel5", ... The alpha index becomes 1 for two
    /// channels, 3 for four or more, else -1.
    void setDefaultChannelNames();

    /// Bytes of one pixel: with native set and per-channel formats given, the sum of their sizes;
    /// otherwise channels × the size of format. At most 0xFFFFFFFF; 0 for no or negative channels.
    size_t pixelBytes(bool native = false) const;
    /// width × height × depth; 0 when one is negative; the largest value when the product overflows.
    uint64_t imagePixels() const;
    /// pixelBytes() × imagePixels(); the largest value when the product overflows.
    uint64_t imageBytes() const;

    /// Replaces the attribute of that name (compared case-sensitively), or appends a new one, with
    /// one value of type copied from value.
    void setAttribute(const BtStr& name, const ImageAttributeType& type, const void* value);
    /// The attribute of that name (exactly, or ignoring case when caseSensitive is false) whose
    /// type equals type; a type with base type undefined matches every type. Null when absent.
    const ImageAttribute* findImageAttribute(const char* name, const ImageAttributeType& type,
                                             bool caseSensitive = true) const;
};
