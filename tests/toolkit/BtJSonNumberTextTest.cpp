// Tests of BtJSonNumberText: the number text must be printf's "%g" text for every double.
#include "toolkit/BtJSonNumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string printfText(double value) {
    char text[64];
    snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string formatText(double value) {
    char text[BtJSonNumberText::kMaxLength];
    size_t length = BtJSonNumberText::format(value, text);
    EXPECT_EQ(length, strlen(text));
    return text;
}

TEST(BtJSonNumberTextTest, WritesSixSignificantDigitsInTheShorterNotation) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.5, "0.5"},       {100, "100"},         {1234567, "1.23457e+06"}, {1e-5, "1e-05"},
        {-0.0, "-0"},       {0, "0"},             {2.0, "2"},               {1.5e7, "1.5e+07"},
        {0.1, "0.1"},       {1e6, "1e+06"},       {123456, "123456"},       {1000001, "1e+06"},
        {0.25, "0.25"},     {1.234567, "1.23457"}, {-3.5, "-3.5"},          {59.94, "59.94"},
        {0.0001, "0.0001"}, {999999.5, "1e+06"},  {-HUGE_VAL, "-inf"},      {HUGE_VAL, "inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatText(c.value), c.text);
    }
}

TEST(BtJSonNumberTextTest, AgreesWithPrintfEverywhere) {
    const double edges[] = {
        1.234565,  2.5,     0.15,     0.125,        1234.625,     1234.875,     100000.5,
        99.0078125, 0.00123456789,        99999.95,     9.999995e-5,  0.00009999995,
        1e-4,      123456.5, 999999.4, 999999.6,    0.000123456,  0.0001234565, 12345.65,
        1e5,       99999.5, 0.3,      1.0000005,    1.0000015,    4.35,          8.345e-3,
        std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(), std::nextafter(1e-4, 0.0),
        std::nextafter(1e6, 0.0), std::nextafter(0.001, 0.0), std::nextafter(0.001, 1.0),
        std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
    for (double value : edges) {
        SCOPED_TRACE(value);
        EXPECT_EQ(formatText(value), printfText(value));
        EXPECT_EQ(formatText(-value), printfText(-value));
    }

    std::mt19937_64 random(2024);
    for (int i = 0; i < 100000; ++i) {
        // Any bit pattern, then values in the fixed range, then short decimals and their
        // neighbours, where rounding ties lie.
        uint64_t bits = random();
        double any;
        memcpy(&any, &bits, sizeof any);
        double fixed = std::ldexp(double(random() >> 11), -53) * std::pow(10.0, int(random() % 11) - 5);
        double decimal = double(int64_t(random() % 20000001) - 10000000) /
                         std::pow(10.0, int(random() % 12));
        double neighbour = std::nextafter(decimal, random() % 2 == 0 ? 0.0 : 1e300);
        // Binary fractions with seven or more significant digits lie exactly on a tie.
        double binary = std::ldexp(double(random() % 1000000000), -int(random() % 16));
        for (double value : {any, fixed, decimal, neighbour, binary}) {
            ASSERT_EQ(formatText(value), printfText(value)) << std::hexfloat << value;
        }
    }
}

TEST(BtJSonNumberTextTest, AgreesWithPrintfAtEveryDigitCountAndTie) {
    // Every integer up to past the small ones, the binary fractions of masks and coordinates
    // (many lie exactly on a rounding tie), and each power of ten with its neighbours.
    for (int i = 0; i <= 1100; ++i) {
        for (double value : {double(i), i / 8.0, i / 1024.0 + 1000.0, i * 937.0}) {
            ASSERT_EQ(formatText(value), printfText(value)) << value;
            ASSERT_EQ(formatText(-value), printfText(-value)) << -value;
        }
    }
    for (int exponent = -6; exponent <= 8; ++exponent) {
        double power = std::pow(10.0, exponent);
        for (double value : {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300),
                             power * 0.9999995, power * 0.99999949999, power * 1.0000005}) {
            ASSERT_EQ(formatText(value), printfText(value)) << std::hexfloat << value;
        }
    }
}

}  // namespace
