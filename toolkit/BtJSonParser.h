// BtJSonParser: the pull reader of the camera-server protocol's JSON dialect, driven by callbacks.
#pragma once

#include <string>

/// Reads a NUL-terminated text in place, without copying it, in the dialect the camera-server
/// protocol speaks: strings have no escape sequences (a string runs to the next double quote),
/// the only literal word is null, a number is whatever strtod accepts after a '-' or a digit, and
/// no white space may stand between a member name and its colon or inside an empty object or
/// array. White space is tab, line feed, carriage return and space only.
///
/// The reader builds nothing itself: it hands every value, member and element to the caller's
/// callbacks, which read what they want by calling the reader again. Inside a member or element
/// callback the caller reads the value with exactly one read operation, or reports and calls
/// skipValue, or reads nothing and returns true, in which case the reader warns and skips it.
///
/// Every syntax error is reported once, by the innermost operation that detects it, through the
/// error handler; every enclosing operation then returns false without a message of its own, and
/// the cursor stays on the offending character (or on the terminating NUL). A callback that
/// returns false ends the reading with false and reports its own reason. Nothing is thrown.
class BtJSonParser {
public:
    /// Arrays and objects nested deeper than this are refused with an error, so that hostile
    /// input cannot exhaust the stack.
    static constexpr int kMaxNesting = 512;

    /// Receives one value read by readValue. Scalars have been consumed when their operation is
    /// called; array and object are called with the cursor on the bracket, and the handler either
    /// reads the container with readArray or readObject or returns true to decline it.
    /// Each operation returns false to stop the reading.
    class ValueHandler {
    public:
        virtual bool number(BtJSonParser& parser, double value) = 0;
        virtual bool string(BtJSonParser& parser, const std::string& text) = 0;
        virtual bool array(BtJSonParser& parser) = 0;
        virtual bool object(BtJSonParser& parser) = 0;
        virtual bool null(BtJSonParser& parser) = 0;

    protected:
        ~ValueHandler() = default;
    };

    /// Called once per member of an object, in text order; duplicate names are all delivered.
    class ObjectReader {
    public:
        virtual ~ObjectReader() = default;
        /// Reads (or declines) the value of the member called name; false stops the reading.
        virtual bool member(const std::string& name, BtJSonParser& parser) = 0;
    };

    /// Called once per element of an array.
    class ArrayReader {
    public:
        virtual ~ArrayReader() = default;
        /// Reads (or declines) one element; false stops the reading.
        virtual bool element(BtJSonParser& parser) = 0;
    };

    /// Receives every error and warning; the parser passed in tells the position
    /// (cursor - start) of the report.
    class ErrorHandler {
    public:
        virtual void error(BtJSonParser& parser, const std::string& message) = 0;
        virtual void warning(BtJSonParser& parser, const std::string& message) = 0;

    protected:
        ~ErrorHandler() = default;
    };

    /// Drops every error and warning.
    class IgnoreErrorHandler : public ErrorHandler {
    public:
        void error(BtJSonParser& parser, const std::string& message) override;
        void warning(BtJSonParser& parser, const std::string& message) override;
    };

    /// A reader over text, which must stay unchanged while the parser lives; errors and warnings
    /// go to handler, which is not owned.
    BtJSonParser(const char* text, ErrorHandler& handler);

    /// Reads one value of any kind and hands it to handler. Text after the value is not looked at
    /// ("nullx" reads null and leaves the cursor on 'x').
    bool readValue(ValueHandler& handler);
    /// Reads an object, calling reader.member once per member. "{}" makes no call; "{ }" fails.
    bool readObject(ObjectReader& reader);
    /// Reads an array, calling reader.element once per element. "[]" makes no call; "[ ]" calls
    /// element once, at the blank.
    bool readArray(ArrayReader& reader);
    /// Reads a string value into out, replacing its content.
    bool readString(std::string& out);
    /// Reads a number as strtod does, which here also accepts a leading '+' or '.'; after a
    /// failure value holds 0. Out-of-range magnitudes give infinity or zero without an error.
    bool readNumber(double& value);
    /// Reads a number that must be integral and within the 32-bit signed range; value is left
    /// unchanged after a failure, and the cursor then stands after the number.
    bool readInt(int& value);
    /// Reads the word null.
    bool readNull();
    /// Reads a value of any kind and drops it, nesting included.
    bool skipValue();

    /// Skips white space; true when a string follows. Consumes nothing else.
    bool nextIsString();
    /// Skips white space; true when a '-' or a digit follows. Consumes nothing else.
    bool nextIsNumber();

    /// Passes message to the error handler as an error.
    void error(const std::string& message);
    /// Passes message to the error handler as a warning.
    void warning(const std::string& message);
    /// The error "Expecting <what>, but found <found>."
    void expecting(const std::string& what, const std::string& found);
    /// expecting(what, the character at the cursor between apostrophes; a lone apostrophe at the
    /// end of the text).
    void unexpected(const std::string& what);
    /// Steps over c when it is at the cursor; otherwise unexpected("'c'") and false. Skips no
    /// white space.
    bool expectChar(char c);
    /// The warning "Unknown member '<name>'."
    void unknownMember(const std::string& name);
    /// The same text as unknownMember, sent as an error.
    void unknownMemberError(const std::string& name);

    /// The next character to read; a caller that read one value from the front of a longer text
    /// learns here where the value ended.
    const char* cursor;
    /// The first character of the text.
    const char* start;

private:
    void skipWhiteSpace();
    /// With the cursor on an opening quote: the bytes up to the closing quote go to out and the
    /// cursor moves past it.
    bool scanString(std::string& out);
    /// False (with an error) when one more array or object would nest too deep.
    bool enterContainer();

    ErrorHandler* errorHandler;
    /// True once a read operation consumed the value the current callback is responsible for.
    bool valueTaken;
    /// Arrays and objects being read around the cursor.
    int depth;
};

/// An array reader that hands every element to one value handler (not owned).
class JSonParser_GenericArrayReader : public BtJSonParser::ArrayReader {
public:
    explicit JSonParser_GenericArrayReader(BtJSonParser::ValueHandler& handler);
    bool element(BtJSonParser& parser) override;

private:
    BtJSonParser::ValueHandler* handler;
};

/// A value handler that consumes any value, nesting included, reporting its syntax errors like any
/// other read: number, string and null do nothing; array and object read the container with the
/// ignoring readers below.
class JSonParser_IgnoreValueHandler : public BtJSonParser::ValueHandler {
public:
    bool number(BtJSonParser&, double) override { return true; }
    bool string(BtJSonParser&, const std::string&) override { return true; }
    bool array(BtJSonParser& parser) override;
    bool object(BtJSonParser& parser) override;
    bool null(BtJSonParser&) override { return true; }
};

/// An object reader that reads every member's value with a JSonParser_IgnoreValueHandler.
class JSonParser_IgnoreObjectReader : public BtJSonParser::ObjectReader {
public:
    bool member(const std::string& name, BtJSonParser& parser) override;
};

/// An array reader that reads every element with a JSonParser_IgnoreValueHandler.
class JSonParser_IgnoreArrayReader : public BtJSonParser::ArrayReader {
public:
    bool element(BtJSonParser& parser) override;
};
