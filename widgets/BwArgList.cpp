// BwArgList: the growable Xt argument list every widget is created and changed with.
#include "widgets/BwArgList.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "toolkit/BtArray.h"

// The four resources of one side of a form child.
struct BwArgList::Side {
    const char* attachment;
    const char* widget;
    const char* offset;
    const char* position;
};

// The tables are static, so the returned reference stays valid after the call. The end of the
// function is never reached, because abort does not return.
const BwArgList::Side& BwArgList::side(char letter) {
    static const Side left = {XmNleftAttachment, XmNleftWidget, XmNleftOffset, XmNleftPosition};
    static const Side right = {XmNrightAttachment, XmNrightWidget, XmNrightOffset, XmNrightPosition};
    static const Side top = {XmNtopAttachment, XmNtopWidget, XmNtopOffset, XmNtopPosition};
    static const Side bottom = {XmNbottomAttachment, XmNbottomWidget, XmNbottomOffset, XmNbottomPosition};
    switch (letter) {
    case 'L': case 'l': return left;
    case 'R': case 'r': return right;
    case 'T': case 't': return top;
    case 'B': case 'b': return bottom;
    default: break;
    }
    fputs("invalid direction\n", stderr);
    abort();
}

BwArgList::BwArgList() : argArray(nullptr), argCount(0) {}

// Each round reads the value in the body before the loop fetches the next name. va_arg takes a
// full XtArgVal, so a narrower argument would be misread.
BwArgList::BwArgList(const char* firstName, ...) : BwArgList() {
    va_list ap;
    va_start(ap, firstName);
    for (const char* name = firstName; name != nullptr; name = va_arg(ap, const char*))
        add(name, va_arg(ap, XtArgVal));
    va_end(ap);
}

BwArgList::BwArgList(const BwXmStr& label) : BwArgList() {
    add(XmNlabelString, reinterpret_cast<XtArgVal>(label.xmString()));
}

// The default constructor runs first because assignment resizes the array and needs a null pointer
// and a zero count to start from.
BwArgList::BwArgList(const BwArgList& other) : BwArgList() { *this = other; }

// Replaces the Args but leaves the strings this list already owns in place until reset.
BwArgList& BwArgList::operator=(const BwArgList& other) {
    if (&other == this)
        return *this;
    // An empty source frees the array here and leaves it null, so there is nothing to copy.
    setCount(other.argCount);
    if (argCount > 0)
        memcpy(argArray, other.argArray, sizeof(Arg) * argCount);
    return *this;
}

BwArgList::~BwArgList() { reset(); }

// Every change of the array's size goes through here, which keeps argArray null exactly when
// argCount is 0. Zero is handled apart because an allocation of no bytes may return null and look
// like a failure. New slots are not initialised: the caller must fill them.
void BwArgList::setCount(int n) {
    if (n == 0) {
        free(argArray);
        argArray = nullptr;
        argCount = 0;
        return;
    }
    // realloc keeps the existing Args but may move them, so a pointer taken from args() is stale
    // after any add or append.
    void* grown = argArray == nullptr ? malloc(sizeof(Arg) * n) : realloc(argArray, sizeof(Arg) * n);
    if (grown == nullptr)
        BtArrayAllocFailure(n, sizeof(Arg));
    argArray = static_cast<Arg*>(grown);
    argCount = n;
}

void BwArgList::add(const char* name, XtArgVal value) {
    setCount(argCount + 1);
    argArray[argCount - 1].name = const_cast<char*>(name);
    argArray[argCount - 1].value = value;
}

void BwArgList::append(const BwArgList& other) {
    if (other.argCount == 0)
        return;
    // other may be this very list: copy from a snapshot of its count.
    const int oldCount = argCount;
    const int otherCount = other.argCount;
    setCount(oldCount + otherCount);
    // other.argArray is read only after the array has grown, so it is the current pointer even
    // when the list is appended to itself. With 3 Args the list grows to 6, and slots 0 to 2 are
    // copied to slots 3 to 5.
    memmove(argArray + oldCount, other.argArray, sizeof(Arg) * otherCount);
}

// Position and offset come as pointers so that null means "not given" while 0 stays a real value.
// Sides "LT" with offset 4 add left attachment, left offset 4, top attachment and top offset 4. An
// empty text adds nothing.
void BwArgList::attachSides(const char* sides, unsigned char attachment, const int* position, const int* offset) {
    for (const char* letter = sides; *letter != '\0'; ++letter) {
        const Side& s = side(*letter);
        add(s.attachment, attachment);
        if (position != nullptr)
            add(s.position, *position);
        if (offset != nullptr)
            add(s.offset, *offset);
    }
}

// Unlike attachSides, this needs at least one letter: for an empty text the terminator goes to
// side, which aborts.
void BwArgList::attachToWidget(const char* sideLetter, unsigned char attachment, Widget widget, const int* offset) {
    const Side& s = side(sideLetter[0]);
    add(s.attachment, attachment);
    add(s.widget, reinterpret_cast<XtArgVal>(widget));
    if (offset != nullptr)
        add(s.offset, *offset);
}

void BwArgList::attachForm(const char* sides) { attachSides(sides, XmATTACH_FORM, nullptr, nullptr); }

void BwArgList::attachFormOffset(const char* sides, int offset) {
    attachSides(sides, XmATTACH_FORM, nullptr, &offset);
}

void BwArgList::attachOppositeForm(const char* sides) {
    attachSides(sides, XmATTACH_OPPOSITE_FORM, nullptr, nullptr);
}

void BwArgList::attachOppositeFormOffset(const char* sides, int offset) {
    attachSides(sides, XmATTACH_OPPOSITE_FORM, nullptr, &offset);
}

void BwArgList::attachPosition(const char* sides, int position) {
    attachSides(sides, XmATTACH_POSITION, &position, nullptr);
}

void BwArgList::attachPositionOffset(const char* sides, int position, int offset) {
    attachSides(sides, XmATTACH_POSITION, &position, &offset);
}

void BwArgList::attachWidget(const char* side, Widget widget) {
    attachToWidget(side, XmATTACH_WIDGET, widget, nullptr);
}

void BwArgList::attachWidgetOffset(const char* side, Widget widget, int offset) {
    attachToWidget(side, XmATTACH_WIDGET, widget, &offset);
}

void BwArgList::attachOppositeWidget(const char* side, Widget widget) {
    attachToWidget(side, XmATTACH_OPPOSITE_WIDGET, widget, nullptr);
}

void BwArgList::attachOppositeWidgetOffset(const char* side, Widget widget, int offset) {
    attachToWidget(side, XmATTACH_OPPOSITE_WIDGET, widget, &offset);
}

int BwArgList::find(const char* name, XtArgVal* value) const {
    for (int i = 0; i < argCount; ++i) {
        // Names are compared by text, since equal constants need not share an address.
        if (strcmp(argArray[i].name, name) == 0) {
            if (value != nullptr)
                *value = argArray[i].value;
            return 1;
        }
    }
    return 0;
}

// find leaves result alone when the name is missing, so a stored 0 and a missing name look the
// same here; use find to tell them apart.
XtArgVal BwArgList::value(const char* name) const {
    XtArgVal result = 0;
    find(name, &result);
    return result;
}

void BwArgList::setValues(Widget widget) const {
    if (argCount > 0)
        XtSetValues(widget, argArray, argCount);
}

// The wrapper object keeps ownership, so the caller must not free the result, which is valid until
// reset or the list's destruction.
XmString BwArgList::ownXmString(const char* text) {
    BwXmStr* string = new BwXmStr(text);
    ownedStrings.append(string);
    return string->xmString();
}

void BwArgList::reset() {
    setCount(0);
    for (int i = 0; i < ownedStrings.size; ++i)
        delete ownedStrings[i];
    // Emptying the array after the deletes lets reset run again, as the destructor does, without
    // deleting a string twice.
    ownedStrings.setSize(0);
}

std::ostream& operator<<(std::ostream& out, const BwArgList& list) {
    out << "BwArgList: [\n";
    for (int i = 0; i < list.count(); ++i)
        out << "  " << list.args()[i].name << "     8" << static_cast<long>(list.args()[i].value) << "\n";
    out << "]\n";
    return out;
}
