// BwVarArgs: the short-lived Arg array built from a null-terminated list of name and value pairs.
#pragma once

#include <cstdarg>
#include <cstdint>

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The Args behind the variable-argument setters and creators. Every operation but the two
/// initialisations checks the validity tag first: a released, never initialised or overwritten
/// object writes "ArgList has invalid magic number" and a line break to the standard output and
/// aborts. Values in the pair lists must be passed as XtArgVal. Items that cannot be allocated
/// end the process with the arrays' report (BtArrayAllocFailure).
class BwVarArgs {
public:
    static constexpr uint64_t kTag = 0x996712bd;

    /// Tag set, then one Arg per (name, value) pair of ap until a null name.
    void init(va_list ap);
    /// Tag set, no items.
    void initEmpty();
    void push(const char* name, XtArgVal value);
    /// Pushes each (name, value) pair of ap until a null name.
    void appendPairs(va_list ap);
    void appendArgs(const Arg* args, int n);
    /// Appends all of other's items (both tags are checked).
    void append(const BwVarArgs& other);
    Arg* items() const;
    int count() const;
    /// Frees the array; count 0.
    void clear();
    /// clear, then the tag is cleared: any later use aborts.
    void release();

private:
    void check() const;
    void grow(int n);

    uint64_t tag;
    Arg* argItems;
    int argCount;
};
