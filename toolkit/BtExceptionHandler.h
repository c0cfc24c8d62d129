// BtExceptionHandler: the chain of error and warning messages every fallible operation reports to.
#pragma once

#include <cstdarg>
#include <iosfwd>
#include <memory>

#include "toolkit/BtStr.h"

/// Holds a chain of messages, newest first; each is an error or a warning. An operation that
/// fails pushes its reasons on top; its caller may push context on top of those, print, show or
/// clear them. Whether a call failed is decided by what it pushed: take before = top() first and
/// ask errorAddedSince(before) afterwards, so that an error already held does not count.
class BtExceptionHandler {
public:
    /// One message of a chain; it owns the older messages that follow it.
    class Message {
    public:
        /// An error with the null text and no older message.
        Message();
        /// A message of the given kind that takes ownership of next (may be null).
        Message(bool isWarning, const BtStr& text, Message* next);
        /// Deep: the older messages are copied too.
        Message(const Message& other);
        /// Deep: the own older messages are freed and the other's copied (self-assignment and
        /// assigning a message of the own chain are safe).
        Message& operator=(const Message& other);
        /// Frees the older messages too.
        ~Message();

        bool isError() const { return !warning; }
        bool isWarning() const { return warning; }
        /// Turns the message into a warning (a failure the caller tolerates).
        void makeWarning() { warning = true; }
        /// Turns the message into an error.
        void makeError() { warning = false; }
        /// A copy of the text (sharing its buffer).
        BtStr text() const { return messageText; }
        /// True when an older message follows.
        bool hasNext() const { return older != nullptr; }
        /// The older message, or null.
        Message* next() const { return older.get(); }
        /// text = text + line feed + line.
        void appendLine(const BtStr& line);
        /// text = line + line feed + text.
        void prependLine(const BtStr& line);

    private:
        friend class BtExceptionHandler;

        // Copies the chain starting at first iteratively, so long chains need no deep recursion.
        static std::unique_ptr<Message> copyChain(const Message* first);

        bool warning = false;
        BtStr messageText;
        std::unique_ptr<Message> older;
    };

    /// No messages.
    constexpr BtExceptionHandler() noexcept {}
    /// Deep copy of the other's chain, in the same order.
    BtExceptionHandler(const BtExceptionHandler& other);
    /// Frees the own chain, then copies the other's (self-assignment keeps the chain).
    BtExceptionHandler& operator=(const BtExceptionHandler& other);
    ~BtExceptionHandler();

    /// Frees every message.
    void clear();
    /// Frees the newest message, so that the one before it is newest again; nothing happens when
    /// the handler holds no message.
    void removeNewest();
    /// Pushes an error holding text (shared with the caller's string) on top.
    void addError(const BtStr& text);
    /// Pushes a warning holding text on top.
    void addWarning(const BtStr& text);
    /// Pushes copies of other's messages on top, oldest first, so that they keep their order and
    /// kinds above the messages held before; other stays as it is.
    void addMessagesOf(const BtExceptionHandler& other);
    /// Formats (output beyond 1023 characters is cut) and pushes an error.
    void addErrorV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    /// printf-style error pushed on top; output beyond 1023 characters is cut.
    void reportError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// printf-style warning pushed on top; output beyond 1023 characters is cut.
    void reportWarning(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// Appends a line feed and the formatted text to the newest message; nothing happens when
    /// the handler holds no message.
    void appendToTop(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// Puts the formatted text and a line feed in front of the newest message; nothing happens
    /// when the handler holds no message.
    void prependToTop(const char* format, ...) __attribute__((format(printf, 2, 3)));

    /// The newest message, or null.
    Message* top() const { return newest.get(); }
    /// True when a message is held.
    bool hasMessages() const { return newest != nullptr; }
    /// True when a newest message exists and is a warning.
    bool newestIsWarning() const { return newest != nullptr && newest->isWarning(); }
    /// True when a newest message exists and is an error.
    bool newestIsError() const { return newest != nullptr && newest->isError(); }
    /// True when a message came since the newest one was before (a top() taken earlier) and the
    /// newest is an error: an error already held then does not count.
    bool errorAddedSince(const Message* before) const { return newest.get() != before && newestIsError(); }

    /// No messages: prints nothing and returns false. Otherwise prints the chain wrapped at 70
    /// columns under "ERROR: " or "WARNING: " (by the newest message, see BtPrintMessageChain),
    /// frees every message and returns true when the newest one was an error.
    bool printAndClear(std::ostream& out);

private:
    void push(bool isWarning, const BtStr& text);

    std::unique_ptr<Message> newest;
};

/// The process-wide handler used by the report functions whose names contain "Global"; empty
/// at start, its chain freed when the process exits.
extern BtExceptionHandler BtGlobalExceptionHandler;
