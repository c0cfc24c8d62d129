// BtTextValidator: range checks of typed numbers, their messages, and float field formatting.
#include "toolkit/BtTextValidator.h"

#include <limits>

namespace {

// lowest() is the most negative float; min() would be the smallest positive one. A bound equal to
// one of these limits counts as open when a range message is chosen.
constexpr float kLowestFloat = std::numeric_limits<float>::lowest();
constexpr float kLargestFloat = std::numeric_limits<float>::max();
constexpr int kLowestInt = std::numeric_limits<int>::min();
constexpr int kLargestInt = std::numeric_limits<int>::max();
constexpr const char* kDefaultFloatFormat = "%g";
constexpr const char* kSilentFieldName = "Dummy Name";

}  // namespace

// The one place where a null field name silences the validator. Callers build the message first
// even then, which works because name() turns null into "" for the "%s" conversions.
void BtTextValidator::show(const BtStr& message) {
    if (fieldName != nullptr)
        showMessage(message);
}

BtStr BtTextValidator::noValueMessage() const {
    return BtStr("No value entered for ") + name() + ".";
}

BtStr BtTextValidator::invalidInputMessage() const {
    return BtStr("Invalid input for ") + name() + ".";
}

BtStr BtTextValidator::floatRangeMessage(float min, float max) const {
    BtStr message("");
    message.format("The valid range for %s is %.3f - %.3f.", name(), double(min), double(max));
    return message;
}

BtStr BtTextValidator::floatMinMessage(float min) const {
    BtStr message("");
    message.format("The value of %s must be greater than or equal to %.3f.", name(), double(min));
    return message;
}

BtStr BtTextValidator::floatMaxMessage(float max) const {
    BtStr message("");
    message.format("The value of %s must be less than or equal to %.3f.", name(), double(max));
    return message;
}

bool BtTextValidator::checkFloat(const BtStr& text, float* out, float min, float max) {
    if (text.isNull() || text == "") {
        show(noValueMessage());
        return false;
    }
    // Parsed and compared as a double, so that a text such as "1e39" is refused by the range test
    // before the narrowing to float, which cannot hold it.
    double value = 0;
    if (!text.toDouble(&value)) {
        show(invalidInputMessage());
        return false;
    }
    if (double(min) <= value && value <= double(max)) {
        if (out != nullptr)
            *out = static_cast<float>(value);
        return true;
    }
    // The message mentions only closed bounds: with min 0 and an open maximum, "-1" is answered
    // with "must be greater than or equal to 0.000".
    if (min != kLowestFloat && max != kLargestFloat)
        show(floatRangeMessage(min, max));
    else if (min != kLowestFloat)
        show(floatMinMessage(min));
    else
        show(floatMaxMessage(max));
    return false;
}

namespace {

// The range messages of a whole number, each with the field name and the bound or bounds.
struct WholeNumberTexts {
    // Each text is a format string whose conversions must match the arguments in checkWholeNumber:
    // the name first, then min and max, or the single bound.
    const char* range;
    const char* atLeast;
    const char* atMost;
};

constexpr WholeNumberTexts kDecimalTexts = {
    "The valid range for %s is %d - %d.",
    "The value of %s must be greater than or equal to %d.",
    "The value of %s must be less than or equal to %d.",
};
constexpr WholeNumberTexts kHexTexts = {
    "The valid range for %s is %x - %x.",
    "The value of %s must be greater than or equal to %x.",
    "The value of %s must be less than or equal to %x.",
};

}  // namespace

bool BtTextValidator::checkInt(const BtStr& text, int* out, int min, int max) {
    return checkWholeNumber(text, out, min, max, false);
}

bool BtTextValidator::checkHex(const BtStr& text, int* out, int min, int max) {
    return checkWholeNumber(text, out, min, max, true);
}

// Shared body of checkInt and checkHex; hex selects both the parser and the message texts, so a
// bound is shown in the base the operator types in.
bool BtTextValidator::checkWholeNumber(const BtStr& text, int* out, int min, int max, bool hex) {
    if (text.isNull() || text == "") {
        show(noValueMessage());
        return false;
    }
    int value = 0;
    if (!(hex ? text.toHexInt(&value) : text.toInt(&value))) {
        show(invalidInputMessage());
        return false;
    }
    if (min <= value && value <= max) {
        if (out != nullptr)
            *out = value;
        return true;
    }
    // For example, hex input "1ff" (511) with bounds 0 and 255 is refused with a valid range of "0
    // - ff".
    const WholeNumberTexts& texts = hex ? kHexTexts : kDecimalTexts;
    BtStr message("");
    if (min != kLowestInt && max != kLargestInt)
        message.format(texts.range, name(), min, max);
    else if (min != kLowestInt)
        message.format(texts.atLeast, name(), min);
    else
        message.format(texts.atMost, name(), max);
    show(message);
    return false;
}

// The value is formatted, read back and formatted again. With "%.3f", -0.0004 first gives
// "-0.000", which reads back as negative zero, is replaced by +0 and comes out as "0.000". The
// format must take exactly one double.
BtStr BtFormatFloat(const char* format, float value) {
    if (format == nullptr)
        format = kDefaultFloatFormat;
    BtStr text("");
    text.format(format, double(value));
    float shown = 0;
    // Only a text that reads back as a number is normalised; anything else would show as 0.
    if (!text.toFloat(&shown))
        return text;
    // Negative and positive zero compare equal, so this assignment changes nothing but the sign.
    if (shown == 0)
        shown = 0.0f;
    text.format(format, double(shown));
    return text;
}

bool BtFloatTextDiffers(const char* format, float value, float other) {
    // checkFloat leaves its output alone on failure, so this initial 0 is what an unreadable text
    // counts as.
    float shown = 0;
    TextValidator reader(kSilentFieldName);
    reader.checkFloat(BtFormatFloat(format, other), &shown, kLowestFloat, kLargestFloat);
    // Written as a negated equality so that a NaN value counts as different. With "%.1f" and other
    // 0.26 the text is "0.3": value 0.3f does not differ, while 0.26f does.
    return !(value == shown);
}

// Compares at the precision of the display, so a field left untouched is not taken as edited
// merely because its text was rounded. An empty text counts as 0 and so does not differ from a
// value displayed as 0.
bool BtFloatFieldDiffers(const BtStr& text, const char* format, float value) {
    float typed = 0;
    TextValidator reader(kSilentFieldName);
    reader.checkFloat(text, &typed, kLowestFloat, kLargestFloat);
    return BtFloatTextDiffers(format, typed, value);
}
