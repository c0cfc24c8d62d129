// BwVarArgs: the short-lived Arg array built from a null-terminated list of name and value pairs.
#include "widgets/BwVarArgs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/BtArray.h"

// Builds a heap array of Xt arguments by repeated appends, guarded by a tag. An initialisation
// must come first, as it sets the fields without reading them; appends then go through grow, which
// raises the count before the new slots are filled. After release, only another initialisation
// makes the object usable again.
void BwVarArgs::check() const {
    if (tag != kTag) {
        fputs("ArgList has invalid magic number\n", stdout);
        fflush(stdout);
        abort();
    }
}

void BwVarArgs::grow(int n) {
    void* grown = realloc(argItems, sizeof(Arg) * (argCount + n));
    if (grown == nullptr)
        BtArrayAllocFailure(argCount + n, sizeof(Arg));
    argItems = static_cast<Arg*>(grown);
    argCount += n;
}

void BwVarArgs::init(va_list ap) {
    initEmpty();
    appendPairs(ap);
}

void BwVarArgs::initEmpty() {
    tag = kTag;
    argItems = nullptr;
    argCount = 0;
}

void BwVarArgs::push(const char* name, XtArgVal value) {
    check();
    grow(1);
    argItems[argCount - 1].name = const_cast<char*>(name);
    argItems[argCount - 1].value = value;
}

void BwVarArgs::appendPairs(va_list ap) {
    check();
    // A null name ends the list before a value is read, so the terminator needs no value after it.
    for (const char* name = va_arg(ap, const char*); name != nullptr; name = va_arg(ap, const char*))
        push(name, va_arg(ap, XtArgVal));
}

void BwVarArgs::appendArgs(const Arg* args, int n) {
    check();
    if (n <= 0)
        return;
    const int oldCount = argCount;
    grow(n);
    memcpy(argItems + oldCount, args, sizeof(Arg) * n);
}

void BwVarArgs::append(const BwVarArgs& other) {
    check();
    other.check();
    if (&other == this) {
        const int n = argCount;
        if (n == 0)
            return;
        grow(n);
        // Growing may have moved the array, so the source is read from argItems only now. With 3
        // items the array grows to 6, and items 0 to 2 are copied to 3 to 5.
        memcpy(argItems + n, argItems, sizeof(Arg) * n);
        return;
    }
    appendArgs(other.argItems, other.argCount);
}

Arg* BwVarArgs::items() const {
    check();
    return argItems;
}

int BwVarArgs::count() const {
    check();
    return argCount;
}

void BwVarArgs::clear() {
    check();
    free(argItems);
    argItems = nullptr;
    argCount = 0;
}

void BwVarArgs::release() {
    // Must run before the tag is zeroed, since clear checks it.
    clear();
    tag = 0;
}
