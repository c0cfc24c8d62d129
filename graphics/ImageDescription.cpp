// ImageDescription: channel names, sizes and attribute lookup.
#include "graphics/ImageDescription.h"

#include <limits>

namespace {

// Names the channels, works out image sizes and keeps the attribute list of an image description.
// The sizes build on each other: imageBytes multiplies pixelBytes by imagePixels, and products
// that overflow stick at the largest value instead of wrapping to a small one. Attributes are
// found by a linear search, so their order in the list matters when several match.
constexpr uint64_t kMaxPixelBytes = 0xFFFFFFFFu;

// a × b, or the largest value when that overflows.
uint64_t saturatingProduct(uint64_t a, uint64_t b) {
    uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<uint64_t>::max() : product;
}

}  // namespace

void ImageDescription::setDefaultChannelNames() {
    static const char* const kColourNames[] = {"R", "G", "B", "A"};
    channelNames.clear();
    // Drops the index of an earlier call; one, three or no channels leave it at -1.
    alphaChannel = -1;
    if (channels == 1) {
        // The single channel is called "A", yet alphaChannel stays -1.
        channelNames.push_back("A");
    } else if (channels == 2) {
        channelNames.push_back("I");
        channelNames.push_back("A");
        alphaChannel = 1;
    } else if (channels == 3) {
        for (int i = 0; i < 3; ++i)
            channelNames.push_back(kColourNames[i]);
    } else if (channels >= 4) {
        for (int i = 0; i < 4; ++i)
            channelNames.push_back(kColourNames[i]);
        alphaChannel = 3;
        for (int i = 4; i < channels; ++i) {
            BtStr name;
            name.format("channel%d", i);
            channelNames.push_back(name);
        }
    }
}

size_t ImageDescription::pixelBytes(bool native) const {
    if (channels <= 0)
        return 0;
    uint64_t bytes = 0;
    if (native && !channelFormats.empty()) {
        // The sum follows the list alone; channels is not compared with its length.
        for (const ImageAttributeType& channelFormat : channelFormats)
            bytes += channelFormat.size();
    } else {
        bytes = saturatingProduct(static_cast<uint64_t>(channels), format.size());
    }
    return static_cast<size_t>(bytes < kMaxPixelBytes ? bytes : kMaxPixelBytes);
}

uint64_t ImageDescription::imagePixels() const {
    // Tested before the casts, because -1 as an unsigned 64-bit number would be a huge size.
    if (width < 0 || height < 0 || depth < 0)
        return 0;
    return saturatingProduct(saturatingProduct(static_cast<uint64_t>(width), static_cast<uint64_t>(height)),
                             static_cast<uint64_t>(depth));
}

// Uses the common format even when channelFormats is filled: 1920 × 1080 × 1 pixels of three
// floats give 2073600 × 12 = 24883200 bytes.
uint64_t ImageDescription::imageBytes() const { return saturatingProduct(pixelBytes(), imagePixels()); }

void ImageDescription::setAttribute(const BtStr& name, const ImageAttributeType& type, const void* value) {
    for (ImageAttribute& attribute : attributes) {
        if (attribute.name() == name) {
            // Reuses the entry, so it keeps its place in the list. A null value leaves it with a
            // type but no data.
            attribute.init(name, type, 1, 0, value, true);
            return;
        }
    }
    attributes.emplace_back();
    attributes.back().init(name, type, 1, 0, value, true);
}

const ImageAttribute* ImageDescription::findImageAttribute(const char* name, const ImageAttributeType& type,
                                                           bool caseSensitive) const {
    for (const ImageAttribute& attribute : attributes) {
        const bool sameName = caseSensitive ? attribute.name() == name : attribute.name().compareNoCase(name) == 0;
        const bool sameType = type.baseType == ImageAttributeType::kUndefined || attribute.type() == type;
        // The first match wins, which matters when case is ignored, since setAttribute keeps names
        // differing only in case apart. The pointer refers into attributes and is not the caller's
        // to free.
        if (sameName && sameType)
            return &attribute;
    }
    return nullptr;
}
