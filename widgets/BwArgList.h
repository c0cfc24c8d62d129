// BwArgList: the growable Xt argument list every widget is created and changed with.
#pragma once

#include <iosfwd>

#include "toolkit/BtDArray.h"
#include "widgets/BwXmStr.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// Args in the order they were added, in an array that holds exactly count() entries. Resource
/// names are not copied: they must be string constants. Compound strings made by ownXmString are
/// freed with the list; a copy of a list shares them, so the source must outlive its copies.
/// Form attachments take side letters L, R, T and B in either case; any other letter writes
/// "invalid direction\n" to the error stream and aborts. An array that cannot be allocated ends
/// the process with the arrays' report (BtArrayAllocFailure).
class BwArgList {
public:
    BwArgList();
    /// One Arg per (name, value) pair until a null name; a null first name gives an empty list.
    /// Every value must be passed as an XtArgVal (cast ints, pointers and pixels to it).
    explicit BwArgList(const char* firstName, ...);
    /// One Arg "labelString" with the label's compound string (the label keeps owning it).
    explicit BwArgList(const BwXmStr& label);
    /// The other list's Args; its owned strings stay with it.
    BwArgList(const BwArgList& other);
    BwArgList& operator=(const BwArgList& other);
    ~BwArgList();

    /// Appends one Arg.
    void add(const char* name, XtArgVal value);
    /// Appends the other list's Args after these, in order.
    void append(const BwArgList& other);
    BwArgList& operator+=(const BwArgList& other) {
        append(other);
        return *this;
    }

    /// For every side letter: attachment XmATTACH_FORM.
    void attachForm(const char* sides);
    /// For every side letter: XmATTACH_FORM, then the offset.
    void attachFormOffset(const char* sides, int offset);
    /// For every side letter: XmATTACH_OPPOSITE_FORM.
    void attachOppositeForm(const char* sides);
    /// For every side letter: XmATTACH_OPPOSITE_FORM, then the offset.
    void attachOppositeFormOffset(const char* sides, int offset);
    /// For every side letter: XmATTACH_POSITION, then the position.
    void attachPosition(const char* sides, int position);
    /// For every side letter: XmATTACH_POSITION, the position, then the offset.
    void attachPositionOffset(const char* sides, int position, int offset);
    /// For the first side letter only: XmATTACH_WIDGET, then the widget.
    void attachWidget(const char* side, Widget widget);
    /// For the first side letter only: XmATTACH_WIDGET, the widget, then the offset.
    void attachWidgetOffset(const char* side, Widget widget, int offset);
    /// For the first side letter only: XmATTACH_OPPOSITE_WIDGET, then the widget.
    void attachOppositeWidget(const char* side, Widget widget);
    /// For the first side letter only: XmATTACH_OPPOSITE_WIDGET, the widget, then the offset.
    void attachOppositeWidgetOffset(const char* side, Widget widget, int offset);

    int count() const { return argCount; }
    /// The Arg array for Xt calls; null while the list is empty.
    Arg* args() const { return argArray; }

    /// 1 when an Arg of that name is in the list, storing the first one's value through value
    /// when it is given; 0 otherwise, value untouched.
    int find(const char* name, XtArgVal* value = nullptr) const;
    /// The value of the first Arg of that name; 0 when there is none.
    XtArgVal value(const char* name) const;
    /// XtSetValues with every Arg; nothing when the list is empty.
    void setValues(Widget widget) const;
    /// A compound string of the text that the list owns from now on, for use as an Arg value.
    XmString ownXmString(const char* text);
    /// Frees the Args and the owned strings; the list is empty and can be filled again.
    void reset();

private:
    struct Side;
    static const Side& side(char letter);
    /// For every letter: the attachment, then the position and the offset when given.
    void attachSides(const char* sides, unsigned char attachment, const int* position, const int* offset);
    /// For the first letter: the attachment, the widget, then the offset when given.
    void attachToWidget(const char* side, unsigned char attachment, Widget widget, const int* offset);
    void setCount(int n);

    Arg* argArray;
    int argCount;
    BtDArray<BwXmStr*> ownedStrings;
};

/// "BwArgList: [", one line per Arg (two blanks, the name, then the value), "]".
std::ostream& operator<<(std::ostream& out, const BwArgList& list);
