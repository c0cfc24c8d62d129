// BtJSonValue: the generic JSON value tree, its reading from BtJSonParser and its writing as text.
#pragma once

#include <iosfwd>
#include <map>
#include <string>

#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"

class BtJSonParser;

/// A tagged JSON node: null, a number, a string, an array of values or an object. A value owns
/// its content and is never shared: copying copies the whole tree, destroying frees it. Users test
/// type and read the live payload member directly.
class BtJSonValue {
public:
    enum Type { Null = 0, Number = 1, String = 2, Array = 3, Object = 4 };

    /// Members ordered by name (byte by byte as unsigned bytes, then the shorter name first), each
    /// name at most once. find-or-insert (operator[]) inserts an absent name with a null value.
    typedef std::map<std::string, BtJSonValue> Members;

    /// Null.
    BtJSonValue();
    /// A string value holding a copy of text.
    explicit BtJSonValue(const std::string& text);
    /// An array value holding copies of items.
    explicit BtJSonValue(const BtDArray<BtJSonValue>& items);
    /// Deep copy.
    BtJSonValue(const BtJSonValue& other);
    /// Deep copy; other may be part of this value's own tree.
    BtJSonValue& operator=(const BtJSonValue& other);
    ~BtJSonValue();

    /// Frees the content; the value becomes null.
    void setNull();
    /// The value becomes the number value.
    BtJSonValue& operator=(double value);
    /// The value becomes a string holding text (a string value keeps its string object).
    BtJSonValue& operator=(const std::string& text);
    /// The value becomes an array of copies of items (an array value keeps its array object and
    /// takes the elements as BtDArray assignment does, so items must then not lie inside it).
    BtJSonValue& operator=(const BtDArray<BtJSonValue>& items);
    /// The value becomes an object with copies of members (an object value keeps its map, so
    /// members must then not lie inside it).
    BtJSonValue& operator=(const Members& members);

    /// The live member is given by type: nothing for Null.
    union {
        double number;
        std::string* string;
        BtDArray<BtJSonValue>* array;
        Members* object;
    };
    Type type;

private:
    /// Frees the content without changing type.
    void destroyContent();
    /// Moves other's content into this value, whose content must already be freed; other
    /// becomes null.
    void takeContentFrom(BtJSonValue& other);
    /// Copies other's content into this value, whose content must already be freed.
    void copyContentFrom(const BtJSonValue& other);
};

/// Reads the next value of parser's text into target, replacing its content (containers of the
/// top level are reused). Duplicate member names keep the last value. After a failure target is
/// partly filled and the parser's error handler has the reason; the result is readValue's.
bool BtParseJSonValue(BtJSonParser& parser, BtJSonValue& target);

/// Writes value as text without any white space: "null"; numbers as stream writes a double (on a
/// fresh stream six significant digits: 0.5, 100, 1.23457e+06, 1e-05, -0); strings and member
/// names between double quotes, up to their first NUL byte; "[a,b]"; "{"a":1,"b":2}" in member
/// order. The dialect has no escapes, so a string or member name holding a double quote, or a
/// number written in a form the reader cannot take back (inf, nan), refuses the whole write: an
/// error goes onto handler, nothing is written and the result is false.
bool BtWriteJSonValue(std::ostream& stream, const BtJSonValue& value,
                      BtExceptionHandler& handler = BtGlobalExceptionHandler);

/// Refers to a value for writing it with <<.
struct BtJSonValueText {
    const BtJSonValue& value;
};

/// BtWriteJSonValue of text.value to stream; a refusal goes onto the process-wide handler.
std::ostream& operator<<(std::ostream& stream, const BtJSonValueText& text);
