// BtJSonParser: the pull reader of the camera-server protocol's JSON dialect, driven by callbacks.
#include "toolkit/BtJSonParser.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/BtStr.h"

namespace {

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// This must equal the highest index of kExactPowersOfTen, because convertPlainDecimal indexes the
// table with any scale magnitude up to it.
constexpr int kMaxExactPowerOfTen = 22;
// Every integer from 0 to 2^53 converts to double without rounding, so scaling is the only step
// that rounds.
constexpr uint64_t kMaxExactSignificand = uint64_t(1) << 53;
// Nineteen digits reach at most 10^19 - 1, which is below 2^64, so the accumulation cannot
// overflow. Leading zeros count towards the limit too.
constexpr int kMaxSignificandDigits = 19;

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Converts the plain decimal numbers that make up nearly all protocol texts without strtod, with
// strtod's result: a significand of at most 2^53 scaled by an exact power of ten up to 10^22 is
// rounded once by the multiplication or division, which is correctly rounded. Returns the end of
// the number, or null when the text needs strtod (hexadecimal, infinity and NaN words, long or
// far-scaled numbers, no leading digit).
const char* convertPlainDecimal(const char* p, double& value) {
    bool negative = *p == '-';
    if (negative) {
        ++p;
    }
    // Texts such as "+5", ".5" and "-.5" leave here with value untouched, and readNumber then
    // gives them to strtod.
    if (!isDigit(*p)) {
        return nullptr;
    }
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        return nullptr;
    }
    uint64_t significand = 0;
    int digits = 0;
    while (isDigit(*p)) {
        if (++digits > kMaxSignificandDigits) {
            return nullptr;
        }
        significand = significand * 10 + unsigned(*p - '0');
        ++p;
    }
    // The scale is the power of ten still to be applied. For "12.5e3" the significand becomes 125
    // and the scale -1 + 3 = 2, which gives 125 * 100 = 12500.
    int scale = 0;
    if (*p == '.') {
        ++p;
        while (isDigit(*p)) {
            if (++digits > kMaxSignificandDigits) {
                return nullptr;
            }
            significand = significand * 10 + unsigned(*p - '0');
            --scale;
            ++p;
        }
    }
    if (*p == 'e' || *p == 'E') {
        // strtod takes the exponent only when a digit follows its sign.
        const char* q = p + 1;
        bool negativeExponent = *q == '-';
        if (*q == '-' || *q == '+') {
            ++q;
        }
        if (isDigit(*q)) {
            int exponent = 0;
            while (isDigit(*q)) {
                // Tested before each further digit, this keeps exponent at 419 or less, so the int
                // cannot overflow however many digits follow. An exponent above 41 could not be
                // brought back into the table's range by the fraction digits anyway.
                if (exponent > kMaxExactPowerOfTen + kMaxSignificandDigits) {
                    return nullptr;
                }
                exponent = exponent * 10 + (*q - '0');
                ++q;
            }
            scale += negativeExponent ? -exponent : exponent;
            // Only a complete exponent is consumed: for "1e+" the result is 1 and the returned
            // pointer stays on the 'e'.
            p = q;
        }
    }
    if (significand > kMaxExactSignificand || scale < -kMaxExactPowerOfTen ||
        scale > kMaxExactPowerOfTen) {
        return nullptr;
    }
    double result = double(significand);
    // Negative scales divide because negative powers of ten are not exact in a double: 3 / 10 is
    // the double nearest to 0.3, while 3 * 0.1 is not.
    if (scale < 0) {
        result /= kExactPowersOfTen[-scale];
    } else {
        result *= kExactPowersOfTen[scale];
    }
    // The sign goes on last, so "-0" yields negative zero, as strtod does.
    value = negative ? -result : result;
    return p;
}

// Text of the input as a message quotes it: the peer's bytes are escaped.
std::string shown(const std::string& text) {
    return BtStr(text.data(), static_cast<int>(text.size())).printable().cStr();
}

std::string foundText(char c) {
    // Built as a C string, so at the end of the text the NUL cuts it after the first apostrophe.
    if (c == '\0') {
        return "'";
    }
    return "'" + shown(std::string(1, c)) + "'";
}

}  // namespace

// Skipping recurses through readArray, element and readValue back to this handler. The depth check
// in enterContainer bounds that recursion.
bool JSonParser_IgnoreValueHandler::array(BtJSonParser& parser) {
    JSonParser_IgnoreArrayReader reader;
    return parser.readArray(reader);
}

bool JSonParser_IgnoreValueHandler::object(BtJSonParser& parser) {
    JSonParser_IgnoreObjectReader reader;
    return parser.readObject(reader);
}

bool JSonParser_IgnoreObjectReader::member(const std::string&, BtJSonParser& parser) {
    JSonParser_IgnoreValueHandler handler;
    return parser.readValue(handler);
}

bool JSonParser_IgnoreArrayReader::element(BtJSonParser& parser) {
    JSonParser_IgnoreValueHandler handler;
    return parser.readValue(handler);
}

void BtJSonParser::IgnoreErrorHandler::error(BtJSonParser&, const std::string&) {}

void BtJSonParser::IgnoreErrorHandler::warning(BtJSonParser&, const std::string&) {}

// Only the pointer to the handler is kept, so the handler must outlive the parser.
BtJSonParser::BtJSonParser(const char* text, ErrorHandler& handler)
    : cursor(text), start(text), errorHandler(&handler), valueTaken(false), depth(0) {}

void BtJSonParser::skipWhiteSpace() {
    // The terminating NUL is not in this set, so the loop stops at the end of the text.
    while (*cursor == ' ' || *cursor == '\n' || *cursor == '\r' || *cursor == '\t') {
        ++cursor;
    }
}

bool BtJSonParser::scanString(std::string& out) {
    const char* begin = cursor + 1;
    // strchrnul returns the address of the NUL when there is no quote, so an unterminated string
    // is reported at the end of the text and out keeps its old content.
    const char* end = strchrnul(begin, '"');
    if (*end == '\0') {
        cursor = end;
        expecting("\"", "end of string");
        return false;
    }
    // The bytes are taken raw, so a backslash is ordinary content and does not protect a quote
    // after it.
    out.assign(begin, end);
    cursor = end + 1;
    return true;
}

bool BtJSonParser::enterContainer() {
    // A refusal leaves depth unchanged, so the caller must return at once, without the decrement
    // that ends a successful read.
    if (depth >= kMaxNesting) {
        error("Arrays and objects nested deeper than " + std::to_string(kMaxNesting) + " levels.");
        return false;
    }
    ++depth;
    return true;
}

bool BtJSonParser::readValue(ValueHandler& handler) {
    skipWhiteSpace();
    valueTaken = true;
    char c = *cursor;
    switch (c) {
    case '{':
        // The flag is withdrawn because nothing of the container is consumed yet. If the handler
        // declines it, an enclosing readObject or readArray still sees false and skips it; at the
        // top level nothing does, and the cursor stays on the bracket.
        valueTaken = false;
        return handler.object(*this);
    case '[':
        valueTaken = false;
        return handler.array(*this);
    case '"': {
        std::string text;
        if (!scanString(text)) {
            return false;
        }
        return handler.string(*this, text);
    }
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9': {
        double value = 0;
        if (!readNumber(value)) {
            return false;
        }
        return handler.number(*this, value);
    }
    default:
        // Each test runs only if the one before it matched, so a text ending in "nu" is never read
        // beyond its NUL. Words such as true and false fall through to the error below.
        if (c == 'n' && cursor[1] == 'u' && cursor[2] == 'l' && cursor[3] == 'l') {
            cursor += 4;
            return handler.null(*this);
        }
        error("Unexpected character '" + shown(std::string(1, c)) + "'.");
        return false;
    }
}

bool BtJSonParser::readObject(ObjectReader& reader) {
    skipWhiteSpace();
    valueTaken = true;
    // The level is counted only when the brace is really there, so expectChar cannot fail after
    // the increment and every counted level reaches the decrement at the end.
    if (*cursor == '{' && !enterContainer()) {
        return false;
    }
    if (!expectChar('{')) {
        return false;
    }
    bool result = true;
    if (*cursor == '}') {
        ++cursor;
    } else {
        // One name buffer serves every member; a callback only sees it during its own call.
        std::string name;
        for (;;) {
            // readString skips blanks before the name, expectChar skips none before the colon.
            // After a comma a name is required, so {"a":1,} fails here on the '}'.
            if (!readString(name) || !expectChar(':')) {
                result = false;
                break;
            }
            // Reading the name has just set the flag, so it is cleared to watch the callback
            // alone.
            valueTaken = false;
            if (!reader.member(name, *this)) {
                result = false;
                break;
            }
            if (!valueTaken) {
                warning("Unhandled value for member " + name + ".");
                // A value that cannot even be skipped has already been reported as an error;
                // the object must not then be taken as read.
                if (!skipValue()) {
                    result = false;
                    break;
                }
            }
            skipWhiteSpace();
            if (*cursor == '}') {
                ++cursor;
                break;
            }
            if (*cursor != ',') {
                unexpected("'}' or ','");
                result = false;
                break;
            }
            ++cursor;
        }
    }
    // Failures inside the loop break instead of returning, so depth is restored on them as well.
    --depth;
    return result;
}

bool BtJSonParser::readArray(ArrayReader& reader) {
    skipWhiteSpace();
    // One flag serves all nesting levels without being saved. That works because a container
    // reaches its closing bracket only after its last value was taken or skipped, so a successful
    // nested read leaves the flag true for the outer callback.
    valueTaken = true;
    if (*cursor != '[') {
        expecting("'['", foundText(*cursor));
        return false;
    }
    if (!enterContainer()) {
        return false;
    }
    ++cursor;
    bool result = true;
    if (*cursor == ']') {
        ++cursor;
    } else {
        for (;;) {
            // After a comma the callback is called without a look at what follows, so in [1,] a
            // reader that uses readValue reports the ']' as unexpected.
            valueTaken = false;
            if (!reader.element(*this)) {
                result = false;
                break;
            }
            if (!valueTaken) {
                warning("Unhandled element value.");
                if (!skipValue()) {
                    result = false;
                    break;
                }
            }
            skipWhiteSpace();
            if (*cursor == ']') {
                ++cursor;
                break;
            }
            if (*cursor != ',') {
                expecting("',' or ']'", foundText(*cursor));
                result = false;
                break;
            }
            ++cursor;
        }
    }
    --depth;
    return result;
}

bool BtJSonParser::readString(std::string& out) {
    skipWhiteSpace();
    valueTaken = true;
    if (*cursor != '"') {
        unexpected("string");
        return false;
    }
    return scanString(out);
}

bool BtJSonParser::readNumber(double& value) {
    skipWhiteSpace();
    valueTaken = true;
    // A null result leaves both value and cursor alone, so strtod starts again from the first
    // character.
    const char* end = convertPlainDecimal(cursor, value);
    if (end == nullptr) {
        char* stop = nullptr;
        value = strtod(cursor, &stop);
        // strtod hands back its starting point when it converted nothing, as for a lone '-'.
        if (stop == cursor) {
            value = 0;
            unexpected("number");
            return false;
        }
        end = stop;
    }
    cursor = end;
    return true;
}

bool BtJSonParser::readInt(int& value) {
    skipWhiteSpace();
    valueTaken = true;
    double number = 0;
    if (!readNumber(number)) {
        return false;
    }
    // The range is tested in double first: converting an out-of-range double is undefined.
    bool inRange = number >= -2147483648.0 && number <= 2147483647.0;
    // The range test short-circuits the cast, and NaN fails it because its comparisons are false.
    // The cast truncates, so 2.5 becomes 2 and is refused, while 3e2 passes as 300.
    if (!inRange || double(int(number)) != number) {
        char text[128];
        snprintf(text, sizeof text, "%g", number);
        expecting("integer", text);
        return false;
    }
    value = int(number);
    return true;
}

bool BtJSonParser::readNull() {
    skipWhiteSpace();
    valueTaken = true;
    if (cursor[0] == 'n' && cursor[1] == 'u' && cursor[2] == 'l' && cursor[3] == 'l') {
        cursor += 4;
        return true;
    }
    unexpected("null");
    return false;
}

bool BtJSonParser::skipValue() {
    JSonParser_IgnoreValueHandler handler;
    return readValue(handler);
}

// Peeking does not set valueTaken, so a callback that only peeks and returns true still counts as
// having declined the value.
bool BtJSonParser::nextIsString() {
    skipWhiteSpace();
    return *cursor == '"';
}

// This matches the number cases of readValue and is narrower than readNumber: it is false for "+5"
// and ".5".
bool BtJSonParser::nextIsNumber() {
    skipWhiteSpace();
    return *cursor == '-' || isDigit(*cursor);
}

// Reporting does not stop the reading; the caller has to return false itself.
void BtJSonParser::error(const std::string& message) { errorHandler->error(*this, message); }

void BtJSonParser::warning(const std::string& message) { errorHandler->warning(*this, message); }

void BtJSonParser::expecting(const std::string& what, const std::string& found) {
    error("Expecting " + what + ", but found " + found + ".");
}

// The message quotes the character at the cursor, so call this before moving on.
void BtJSonParser::unexpected(const std::string& what) { expecting(what, foundText(*cursor)); }

bool BtJSonParser::expectChar(char c) {
    if (*cursor == c) {
        ++cursor;
        return true;
    }
    unexpected(std::string("'") + c + "'");
    return false;
}

// The value is not consumed here. A member callback that only calls this and returns true gets a
// second warning from readObject, which then skips the value; calling skipValue avoids that.
void BtJSonParser::unknownMember(const std::string& name) {
    warning("Unknown member '" + name + "'.");
}

// The callback must still return false if the error is to end the object.
void BtJSonParser::unknownMemberError(const std::string& name) {
    error("Unknown member '" + name + "'.");
}

JSonParser_GenericArrayReader::JSonParser_GenericArrayReader(BtJSonParser::ValueHandler& handler)
    : handler(&handler) {}

bool JSonParser_GenericArrayReader::element(BtJSonParser& parser) {
    // A false from the handler ends the whole array, since readArray stops at the first element
    // that fails.
    return parser.readValue(*handler);
}
