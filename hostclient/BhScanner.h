// BhScanner: walks the nested sections of a tagged text stream by name, reading each on demand.
#pragma once

#include <istream>
#include <map>
#include <memory>

#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

/// Reads a tagged text stream as a tree of named values. The root is the whole input; a section
/// is read (its entries become its children) the first time it is asked for a key, so only the
/// sections a user looks into are ever parsed. The user enters values by key, which pushes them
/// onto a path, reads single values into `value()` and scans them there, and leaves again.
/// Entry errors of the tagged reader go to the process-wide handler.
class BhScanner {
public:
    /// One entry of the input: a section (block entry, or the root) or a single value.
    class Value {
    public:
        /// A value that is read from stream (not owned), not yet parsed: the root.
        explicit Value(std::istream* stream);
        /// An entry read from a section under tag: text is its value or block body.
        Value(const BtStr& tag, const BtStr& text, bool isSingle);
        Value(const Value&) = delete;
        Value& operator=(const Value&) = delete;
        /// Destroys every child.
        ~Value();

        /// Reads the entries of this value and marks it parsed: each entry becomes a child under
        /// its tag, in input order. True on success; false when the tagged reader failed, in
        /// which case the children read before the failure stay. Called once per value.
        bool parse();
        /// The children listed under key, parsing first when not yet parsed; null when there are
        /// none or when parsing failed during this call.
        BtDArray<Value*>* find(const BtStr& key);

        /// The tag the entry was read under, the key of its list in the parent; null for the root.
        BtStr tag;
        /// The entries of this section by tag, each tag's values in input order; owned.
        std::map<BtStr, BtDArray<Value*>> children;
        /// The entry's value text (for a section its block body, released once read).
        BtStr text;
        /// Where the entries are read from: the scanner's input for the root, otherwise an
        /// in-memory stream over text while the section is being parsed.
        std::istream* stream;
        /// The in-memory stream over text, owned while the section is being read.
        std::unique_ptr<std::istream> ownedStream;
        /// The entry was a value entry (tag, colon, value), not a block.
        bool isSingle;
        /// The value has been entered.
        bool used = false;
        /// The entries have been read (or reading failed).
        bool parsed = false;
    };

    /// The root reads from in, which is not owned and must outlive the scanner; the path holds
    /// the root and value() is null.
    explicit BhScanner(std::istream& in);
    BhScanner(const BhScanner&) = delete;
    BhScanner& operator=(const BhScanner&) = delete;
    ~BhScanner();

    /// The number of values under key in the current section; 0 when there are none or the
    /// section cannot be parsed.
    int count(const BtStr& key);
    /// count(key) is not 0.
    bool has(const BtStr& key);
    /// The values under key in the current section, parsing it first; null when there are none
    /// or when parsing fails during this call.
    BtDArray<Value*>* find(const BtStr& key);

    /// Exactly one value under key: marks it used, pushes it onto the path and returns true.
    /// Otherwise pushes "Multiple values specified for <path name of key>." or "No value
    /// specified for <path name of key>." on handler and returns false with the path unchanged.
    bool enter(const BtStr& key, BtExceptionHandler& handler);
    /// enter on the process-wide handler.
    bool enter(const BtStr& key);
    /// Marks the i-th value under key used and pushes it; false with the path unchanged when
    /// there is no such value.
    bool enterIndex(const BtStr& key, int i);
    /// Pops the top of the path; the root is never popped.
    void leave();

    /// When the current value is a single value its text becomes value() and the result is true.
    /// Otherwise pushes "Invalid value specified for <path name>." on handler, leaves value()
    /// unchanged and returns false.
    bool readValue(BtExceptionHandler& handler);
    /// When value() is not null: removes white space, line feeds and "#" comment lines from its
    /// front and, when text remains, pushes the warning "Extra characters after value for <path
    /// name>." on handler.
    void checkNoExtra(BtExceptionHandler& handler);
    /// True when the current value is a section; otherwise pushes "<path name> specifies a single
    /// value, but should be a section." on the process-wide handler and returns false.
    bool expectSection();
    /// Pushes the warning "Unknown value: <path name of key>." on the process-wide handler for
    /// every key of the current section, in key order, whose first value was never entered;
    /// returns true.
    bool reportUnenteredValues();
    /// The current value, parsed first when necessary; null when parsing fails.
    Value* currentSection();

    /// The keys of the entered values from the root's child to the current one, joined by ".";
    /// "" at the root.
    BtStr pathName() const;
    /// pathName() + "." + key; key alone at the root.
    BtStr pathName(const BtStr& key) const;

    /// The text of the last single value read, which the user scans in place.
    BtStr& value() { return lastValue; }

private:
    Value* current() const { return path[path.size - 1]; }

    Value root;
    BtDArray<Value*> path;
    BtStr lastValue;
};
