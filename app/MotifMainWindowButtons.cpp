// MotifMainWindowButtons: the push and toggle buttons of the main window, in the style's thicknesses.
#include "app/MotifMainWindowButtons.h"

#include "widgets/BwCreateWidget.h"
#include "widgets/BwStyle.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// A null label adds no labelString, and Motif then shows the widget's name. An empty string is not
// null and is passed on as the label.
BwArgList styledArgs(const char* label, const BwArgList& args) {
    BwArgList all;
    all.add("highlightThickness", static_cast<XtArgVal>(BwGetHighlightThickness()));
    all.add("shadowThickness", static_cast<XtArgVal>(BwGetShadowThickness()));
    if (label != nullptr) {
        all.add("labelString", reinterpret_cast<XtArgVal>(all.ownXmString(label)));
    }
    all.append(args);
    return all;
}

}  // namespace

Widget MotifMainWindowButton(Widget parent, const char* name, const char* label, const BwArgList& args) {
    return BwCreateWidget(XmCreatePushButton, parent, name, styledArgs(label, args));
}

// The caller's args are held back from styledArgs so that they come after "set" too. The state is
// a creation resource, so no value-changed callback runs for it; on needs no later call to set it.
Widget MotifMainWindowToggle(Widget parent, const char* name, const char* label, bool set, const BwArgList& args) {
    BwArgList all = styledArgs(label, BwArgList());
    all.add("set", static_cast<XtArgVal>(set ? True : False));
    all.append(args);
    return BwCreateWidget(XmCreateToggleButton, parent, name, all);
}
