// Tests of packed colours: blending, packing, components and colour text.
#include "toolkit/BtColor.h"

#include <gtest/gtest.h>

// Each channel is scaled by 255 and rounded to the nearest integer: 0.5 gives 127.5 and packs as
// 0x80, 0.25 gives 63.75 and packs as 0x40. Truncation would give 0x7F and 0x3F.
TEST(BtColorTest, PackingPutsRedInTheLowByte) {
    EXPECT_EQ(255, BtPackColor(1, 0, 0));
    EXPECT_EQ(255 << 8, BtPackColor(0, 1, 0));
    EXPECT_EQ(255 << 16, BtPackColor(0, 0, 1));
    EXPECT_EQ(0x408000, BtPackColor(0, 0.5f, 0.25f));

    float r = 0;
    float g = 0;
    float b = 0;
    BtUnpackColor(&r, &g, &b, 0x00FF8000);
    EXPECT_FLOAT_EQ(0.0f, r);
    EXPECT_FLOAT_EQ(128.0f / 255, g);
    EXPECT_FLOAT_EQ(1.0f, b);
}

TEST(BtColorTest, BlendingMixesEachChannel) {
    float rgb[3];
    BtBlendColor(rgb, 255, 255 << 16, 0.5f);
    EXPECT_FLOAT_EQ(0.5f, rgb[0]);
    EXPECT_FLOAT_EQ(0.0f, rgb[1]);
    EXPECT_FLOAT_EQ(0.5f, rgb[2]);

    // A factor of 2 overshoots in both directions: from 0 towards 1 it would reach 2, from 1
    // towards 0 it would reach -1. The results stay within 0 to 1.
    BtBlendColor(rgb, 0, 0xFFFFFF, 2.0f);
    EXPECT_FLOAT_EQ(1.0f, rgb[0]);
    BtBlendColor(rgb, 0xFFFFFF, 0, 2.0f);
    EXPECT_FLOAT_EQ(0.0f, rgb[1]);

    // Half of 255 is 127.5 and comes out as 0x7F here, so the packed blend rounds down where
    // BtPackColor would give 0x80.
    EXPECT_EQ(0x7F007F, BtBlendColorPacked(255, 255 << 16, 0.5f));
    EXPECT_EQ(0x00FF00, BtBlendColorPacked(0x00FF00, 0x00FF00, 0.3f));
}

TEST(BtColorTest, ComponentsAndTextTakeTheHighByteFirst) {
    unsigned char first = 0;
    unsigned char second = 0;
    unsigned char third = 0;
    // The first component is the high byte, the reverse of BtUnpackColor, which reads red from the
    // low byte. Mixing the two families swaps the outer channels.
    BtColorComponents(&first, &second, &third, 0x123456);
    EXPECT_EQ(0x12, first);
    EXPECT_EQ(0x34, second);
    EXPECT_EQ(0x56, third);

    int c = 0;
    // Just the low byte of a component is kept: 0x156 contributes 0x56 and does not carry into the
    // byte above.
    BtMakeColor(&c, 0x12, 0x34, 0x156);
    EXPECT_EQ(0x123456, c);
    EXPECT_STREQ("#123456", BtFormatColor(0x123456).cStr());
    // The top byte 0x7F is dropped, and the zero byte still prints as two digits.
    EXPECT_STREQ("#00ff0a", BtFormatColor(0x7F00FF0A).cStr());
}

TEST(BtColorTest, ColourStrings) {
    struct Case {
        const char* label;
        const char* text;
        bool ok;
        int value;
        // Half-open range of the colour inside the text: in "  #a0B1c2 \t" it starts at 2, after
        // the blanks, and ends at 9, one past the last digit.
        int start;
        int end;
    };
    const Case cases[] = {
        {"hash", "#123456", true, 0x123456, 0, 7},
        {"blanks around", "  #a0B1c2 \t", true, 0xA0B1C2, 2, 9},
        {"hexadecimal", "0x1f", true, 31, 0, 4},
        {"hexadecimal then more", " 0xFFFFFF next", true, 0xFFFFFF, 1, 9},
        {"largest int", "0x7fffffff", true, 0x7FFFFFFF, 0, 10},
        {"five digits", "#12345", false, 0, 0, 0},
        {"seven digits", "#1234567", false, 0, 0, 0},
        {"not hexadecimal", "#12345g", false, 0, 0, 0},
        {"followed by text", "#123456x", false, 0, 0, 0},
        {"upper-case X", "0X1f", false, 0, 0, 0},
        {"no digits", "0x", false, 0, 0, 0},
        {"beyond an int", "0x80000000", false, 0, 0, 0},
        {"far beyond", "0x123456789abcdef0123", false, 0, 0, 0},
        {"decimal", "123", false, 0, 0, 0},
        {"empty", "", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // No case expects -5, so finding it afterwards shows that a failed parse left the value
        // alone.
        int value = -5;
        int start = -5;
        int end = -5;
        EXPECT_EQ(c.ok, BtParseColorString(&value, &start, &end, c.text));
        if (c.ok) {
            EXPECT_EQ(c.value, value);
            EXPECT_EQ(c.start, start);
            EXPECT_EQ(c.end, end);
        } else {
            EXPECT_EQ(-5, value);
        }
    }
}

TEST(BtColorTest, ColourTextMustBeTheWholeText) {
    int value = 0;
    EXPECT_TRUE(BtParseColorText(&value, "#123456"));
    EXPECT_EQ(0x123456, value);
    EXPECT_FALSE(BtParseColorText(&value, " #123456"));
    EXPECT_FALSE(BtParseColorText(&value, "#123456 "));
    EXPECT_TRUE(BtParseColorText(&value, "0x1f"));
    EXPECT_EQ(31, value);
}
