// BtTextValidator: checks typed numbers against a range and explains a refusal, naming the field.
#pragma once

#include "toolkit/BtStr.h"

/// Checks that an operator's text is a number within a range. A refusal produces exactly one
/// message naming the field, handed to showMessage; nothing is pushed on a status handler.
class BtTextValidator {
public:
    /// fieldName is the field's name as shown in messages (kept, not copied); null means that no
    /// message is produced at all.
    explicit BtTextValidator(const char* fieldName) : fieldName(fieldName) {}

    /// Reads the whole text as a finite number (leading white space accepted, trailing
    /// characters not) and checks min <= value <= max in double precision. On success writes the
    /// value narrowed to float to *out and returns true; otherwise returns false, leaves *out
    /// alone and shows noValueMessage ("" or the null string), invalidInputMessage, or, out of
    /// range, floatRangeMessage when both bounds are closed, floatMinMessage when only the
    /// maximum is open (the largest float) and floatMaxMessage when the minimum is open (the
    /// lowest float).
    bool checkFloat(const BtStr& text, float* out, float min, float max);
    /// As checkFloat for a base-10 int (a text beyond the int range is invalid input), with the
    /// messages "The valid range for %s is %d - %d.", "The value of %s must be greater than or
    /// equal to %d." (maximum open: 2147483647) and "The value of %s must be less than or equal to
    /// %d." (minimum open: -2147483648).
    bool checkInt(const BtStr& text, int* out, int min, int max);
    /// As checkInt for a hexadecimal int (BtStr::toHexInt: an optional "0x" prefix), the bounds
    /// of the range messages written in hexadecimal ("%x").
    bool checkHex(const BtStr& text, int* out, int min, int max);

    /// "No value entered for <field>."
    BtStr noValueMessage() const;
    /// "Invalid input for <field>."
    BtStr invalidInputMessage() const;
    /// "The valid range for <field> is <min> - <max>." with three decimals.
    BtStr floatRangeMessage(float min, float max) const;
    /// "The value of <field> must be greater than or equal to <min>." with three decimals.
    BtStr floatMinMessage(float min) const;
    /// "The value of <field> must be less than or equal to <max>." with three decimals.
    BtStr floatMaxMessage(float max) const;

    /// Shows a refusal to the operator.
    virtual void showMessage(const BtStr& message) = 0;

protected:
    // Not deleted through this base: validators live on the stack of the field reader.
    ~BtTextValidator() = default;

private:
    void show(const BtStr& message);
    // checkInt, or checkHex when hex.
    bool checkWholeNumber(const BtStr& text, int* out, int min, int max, bool hex);
    // The field name for messages; "" when none is set.
    const char* name() const { return fieldName != nullptr ? fieldName : ""; }

    const char* fieldName;
};

/// A validator for silent checks: showMessage does nothing.
class TextValidator : public BtTextValidator {
public:
    explicit TextValidator(const char* fieldName) : BtTextValidator(fieldName) {}
    void showMessage(const BtStr&) override {}
};

/// value formatted with format ("%g" when null), with a read-back value of zero shown as +0, so a
/// negative zero never shows as "-0". A text that does not read back as a finite float (a format
/// with units, an infinite or NaN value) is returned as first formatted.
BtStr BtFormatFloat(const char* format, float value);
/// True when value differs from (or is unordered with) the float that BtFormatFloat(format,
/// other) reads back as (0 when it does not read as a float).
bool BtFloatTextDiffers(const char* format, float value, float other);
/// Whether text, read silently as a float (0 when it is not one), no longer shows value as
/// BtFormatFloat(format, value) would display it.
bool BtFloatFieldDiffers(const BtStr& text, const char* format, float value);
