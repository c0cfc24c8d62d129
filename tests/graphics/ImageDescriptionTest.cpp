// Tests of image descriptions: attribute types and sizes, data ownership, channel names and
// attribute lookup.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "graphics/ImageAttribute.h"
#include "graphics/ImageAttributeType.h"
#include "graphics/ImageDescription.h"

TEST(ImageAttributeTypeTest, SizesCountBaseAggregateAndArrayLength) {
    struct Case {
        const char* label;
        ImageAttributeType type;
        size_t size;
        bool floating;
    };
    // The size is the base size times the aggregate times the array length: a key code is 4 * 7 =
    // 28 bytes and a 4 x 4 matrix 4 * 16 = 64. A string counts as its pointer, 8 bytes on a 64-bit
    // platform, however long the text is. An undefined or unknown base type has size 0.
    const Case cases[] = {
        {"undefined", ImageAttributeType(), 0, false},
        {"unsigned 8-bit", ImageAttributeType(ImageAttributeType::kUInt8), 1, false},
        {"signed 64-bit", ImageAttributeType(ImageAttributeType::kInt64), 8, false},
        {"half", kImageTypeHalf, 2, true},
        {"colour: 3 floats", kImageTypeColor, 12, true},
        {"4 x 4 matrix", kImageTypeMatrix, 64, true},
        {"3 x 3 matrix", kImageTypeMatrix33, 36, true},
        {"string: one pointer", kImageTypeString, 8, false},
        {"time code: 2 unsigned 32-bit", kImageTypeTimeCode, 8, false},
        {"key code: 7 signed 32-bit", kImageTypeKeyCode, 28, false},
        {"double 4-vector", ImageAttributeType(ImageAttributeType::kDouble, 4), 32, true},
        {"unknown base type", ImageAttributeType(200), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.size, c.type.size());
        EXPECT_EQ(c.floating, c.type.isFloatingPoint());
    }
    EXPECT_EQ(kImageTypeMatrix44, kImageTypeMatrix);
}

TEST(ImageAttributeTypeTest, TypesOrderByBaseThenAggregateThenArrayLengthThenSemantics) {
    // Each type is below the next one.
    const ImageAttributeType ordered[] = {
        ImageAttributeType(ImageAttributeType::kInt32, 1, 6, 7),
        ImageAttributeType(ImageAttributeType::kFloat, 1, 0, 0),
        ImageAttributeType(ImageAttributeType::kFloat, 1, 0, 2),
        ImageAttributeType(ImageAttributeType::kFloat, 3, 0, 0),
        ImageAttributeType(ImageAttributeType::kFloat, 3, 1, 0),
        ImageAttributeType(ImageAttributeType::kFloat, 3, 2, 0),
        ImageAttributeType(ImageAttributeType::kDouble, 1, 0, 0),
    };
    // Each neighbouring pair is tested in both directions, so a comparison that finds both orders
    // true, or treats the two as equal, fails.
    for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ordered[i] < ordered[i + 1]);
        EXPECT_FALSE(ordered[i + 1] < ordered[i]);
        EXPECT_NE(ordered[i], ordered[i + 1]);
    }
}

TEST(ImageAttributeTest, SmallDataLivesInsideLargeDataIsCopiedOnlyWhenAsked) {
    const float colour[3] = {0.25f, 0.5f, 1.0f};
    ImageAttribute copied;
    // The last argument asks for a copy. The 12 bytes of a colour are too many to be kept inside
    // the attribute, so without a copy it points at the caller's array, which then has to outlive
    // it. The 4-byte int below is stored inside even though no copy is asked for.
    copied.init("colour", kImageTypeColor, 1, 0, colour, true);
    ImageAttribute borrowed;
    borrowed.init("colour", kImageTypeColor, 1, 0, colour, false);
    ImageAttribute small;
    const int32_t value = 42;
    small.init("int", kImageTypeInt, 1, 5, &value, false);

    EXPECT_EQ(12u, copied.dataSize());
    EXPECT_NE(static_cast<const void*>(colour), copied.data());
    EXPECT_EQ(0, std::memcmp(colour, copied.data(), sizeof colour));
    EXPECT_EQ(static_cast<const void*>(colour), borrowed.data());
    EXPECT_NE(static_cast<const void*>(&value), small.data());
    EXPECT_EQ(5, small.interpretation());

    // The new attribute must have data of its own, or clearing the source on the next line would
    // leave it pointing at freed memory.
    ImageAttribute copyOfCopy(copied);
    copied.clear();
    EXPECT_FALSE(copied.hasData());
    EXPECT_EQ(nullptr, copied.data());
    ASSERT_TRUE(copyOfCopy.hasData());
    EXPECT_EQ(0, std::memcmp(colour, copyOfCopy.data(), sizeof colour));

    ImageAttribute none;
    // With null data the type and count are still kept, so dataSize is 3 * 4 = 12 although there
    // is nothing to read. Check hasData before using the size.
    none.init("empty", kImageTypeFloat, 3, 0, nullptr, true);
    EXPECT_FALSE(none.hasData());
    EXPECT_EQ(12u, none.dataSize());
}

TEST(ImageAttributeTest, CopyingStringAttributesOwnTheirTexts) {
    std::string first = "first";
    std::string second = "second";
    // The data of a string attribute is an array of pointers, so copying the array alone would
    // still share the texts. The test changes both strings and clears the first attribute to show
    // that the assigned one depends on neither.
    const char* texts[2] = {first.c_str(), second.c_str()};
    ImageAttribute attribute;
    attribute.init("names", kImageTypeString, 2, 0, texts, true);
    ImageAttribute assigned;
    assigned = attribute;
    first.assign("FIRST");
    second.assign("changed and longer than before");
    attribute.clear();
    EXPECT_STREQ("first", assigned.stringValue(0));
    EXPECT_STREQ("second", assigned.stringValue(1));
    // Two texts have indexes 0 and 1, and an index past the end gives null.
    EXPECT_EQ(nullptr, assigned.stringValue(2));
    // Assigning an attribute to itself must not free the texts before they are copied.
    assigned = assigned;
    EXPECT_STREQ("first", assigned.stringValue(0));
}

TEST(ImageDescriptionTest, DefaultChannelNamesFollowTheChannelCount) {
    struct Case {
        int channels;
        std::vector<std::string> names;
        int alpha;
    };
    // A single channel is named A but is not reported as the alpha channel. From the fifth channel
    // on, names carry the index counted from zero, so six channels end with channel4 and channel5.
    const Case cases[] = {
        {0, {}, -1},
        {1, {"A"}, -1},
        {2, {"I", "A"}, 1},
        {3, {"R", "G", "B"}, -1},
        {4, {"R", "G", "B", "A"}, 3},
        {6, {"R", "G", "B", "A", "channel4", "channel5"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        ImageDescription d;
        d.channels = c.channels;
        d.setDefaultChannelNames();
        ASSERT_EQ(c.names.size(), d.channelNames.size());
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(c.names[i], d.channelNames[i].cStr());
        EXPECT_EQ(c.alpha, d.alphaChannel);
    }
}

TEST(ImageDescriptionTest, SizesSaturateOnOverflowAndNegativeDimensionsGiveNoPixels) {
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    struct Case {
        const char* label;
        int width, height, depth, channels;
        ImageAttributeType format;
        uint64_t pixels, bytes;
    };
    const int big = std::numeric_limits<int>::max();
    // The plain case is 4 * 3 = 12 pixels of 3 * 2 bytes, 72 in all. With big = 2^31 - 1, big *
    // big stays below 2^62 and fits, and a third factor does not. In the last case four times big
    // * big is still just under 2^64, so the pixel count is exact and only the bytes saturate.
    const Case cases[] = {
        {"plain", 4, 3, 1, 3, ImageAttributeType(ImageAttributeType::kUInt16), 12, 72},
        {"negative height", 4, -3, 1, 3, ImageAttributeType(ImageAttributeType::kUInt8), 0, 0},
        {"pixel count fits 64 bits", big, big, 1, 1, ImageAttributeType(ImageAttributeType::kUInt8),
         uint64_t(big) * uint64_t(big), uint64_t(big) * uint64_t(big)},
        {"pixel count overflows", big, big, big, 1, ImageAttributeType(ImageAttributeType::kUInt8), kMax, kMax},
        {"bytes overflow", big, big, 4, 8, kImageTypeMatrix, uint64_t(big) * uint64_t(big) * 4, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ImageDescription d;
        d.width = c.width;
        d.height = c.height;
        d.depth = c.depth;
        d.channels = c.channels;
        d.format = c.format;
        EXPECT_EQ(c.pixels, d.imagePixels());
        EXPECT_EQ(c.bytes, d.imageBytes());
    }
}

TEST(ImageDescriptionTest, PixelBytesUseChannelFormatsOnlyWhenNative) {
    ImageDescription d;
    d.channels = 3;
    d.format = ImageAttributeType(ImageAttributeType::kUInt8);
    d.channelFormats = {ImageAttributeType(ImageAttributeType::kUInt8), kImageTypeHalf, kImageTypeFloat};
    // Without native formats the size is 3 channels of 1 byte. With them it is the sum 1 + 2 + 4 =
    // 7. Once the list is empty, a native request falls back to the common format.
    EXPECT_EQ(3u, d.pixelBytes(false));
    EXPECT_EQ(7u, d.pixelBytes(true));
    d.channelFormats.clear();
    EXPECT_EQ(3u, d.pixelBytes(true));
    // 2^30 channels of 64 bytes make 2^36, more than 32 bits hold, so the result stops at the
    // largest value instead of wrapping to 0. A negative channel count gives 0.
    d.channels = 1 << 30;
    d.format = kImageTypeMatrix;
    EXPECT_EQ(0xFFFFFFFFu, d.pixelBytes());
    d.channels = -2;
    EXPECT_EQ(0u, d.pixelBytes());
}

TEST(ImageDescriptionTest, AttributesAreReplacedByNameAndFoundByNameAndType) {
    ImageDescription d;
    const int32_t one = 1;
    const int32_t two = 2;
    const float half = 0.5f;
    d.setAttribute("Count", kImageTypeInt, &one);
    d.setAttribute("Scale", kImageTypeFloat, &half);
    // Setting a name again replaces the value in place of adding an entry, so two attributes
    // remain after three calls.
    d.setAttribute("Count", kImageTypeInt, &two);
    ASSERT_EQ(2u, d.attributes.size());

    const ImageAttribute* count = d.findImageAttribute("Count", kImageTypeInt);
    ASSERT_NE(nullptr, count);
    int32_t value = 0;
    std::memcpy(&value, count->data(), sizeof value);
    EXPECT_EQ(2, value);

    struct Case {
        const char* label;
        const char* name;
        ImageAttributeType type;
        bool caseSensitive;
        bool found;
    };
    // The default, undefined type matches an attribute of any type, while a defined one has to
    // agree. The name must match in every case, with letter case ignored only on request.
    const Case cases[] = {
        {"exact", "Scale", kImageTypeFloat, true, true},
        {"other case, case-sensitive", "scale", kImageTypeFloat, true, false},
        {"other case, ignoring case", "SCALE", kImageTypeFloat, false, true},
        {"other type", "Scale", kImageTypeInt, true, false},
        {"any type", "Scale", ImageAttributeType(), true, true},
        {"unknown name", "Missing", ImageAttributeType(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.found, d.findImageAttribute(c.name, c.type, c.caseSensitive) != nullptr);
    }
}
