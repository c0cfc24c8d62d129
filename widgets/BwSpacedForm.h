// BwSpacedForm: a form that lines its children up in a row or a column with equal gaps and
// centres them across it, again whenever it changes size.
#pragma once

#include <cstdint>

#include "widgets/BwArgList.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The children (all of the form's children, in creation order) are attached one after the
/// other; on every structure event of the form each gets the same offset before it, so the
/// n + 1 gaps across the form are equal, and each is centred across the row or column (a child
/// larger than the form gets a negative offset and overflows both edges).
class BwSpacedForm {
public:
    static constexpr uint64_t kTag = 632805;

    BwSpacedForm();
    /// Leaves the form alone once it has been destroyed; otherwise stops watching it.
    ~BwSpacedForm();
    BwSpacedForm(const BwSpacedForm&) = delete;
    BwSpacedForm& operator=(const BwSpacedForm&) = delete;

    /// An unmanaged XmForm with the arguments followed by "resizable" false.
    void create(Widget parent, const char* name, const BwArgList& args = BwArgList());
    /// 0: a row from left to right (the default); not 0: a column from top to bottom. Set it
    /// before manage.
    void setVertical(int vertical);
    /// Attaches the children and manages the form; nothing when it is managed already.
    void manage();
    /// Unmanages a managed form.
    void unmanage();
    /// The form; null before create and once it is destroyed.
    Widget widget() const { return form; }

private:
    static void onStructure(Widget, XtPointer clientData, XEvent*, Boolean*);
    static void onDestroyed(Widget, XtPointer clientData, XtPointer);
    void attachChildren();
    void respace();

    Widget form;
    int vertical;
    bool attached;
};
