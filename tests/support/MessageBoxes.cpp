// MessageBoxes: finding the dialogs and message boxes a test answers, and reading what they show.
#include "tests/support/MessageBoxes.h"

#include "widgets/BwXmStr.h"

// X headers last (see widgets/BwX11.h).
#include <X11/IntrinsicP.h>

namespace {

// Walks a widget's popup shells for a live, managed dialog, and turns Motif compound strings and
// shell titles into plain std::string. FindMessageBox is FindDialog with a filter that reads each
// candidate through MessageBoxText, so both share one search. The readers build their text first
// and free the XmString that XtVaGetValues handed over afterwards, so callers hold nothing of
// Motif's.
std::string xmStringResource(Widget widget, const char* name) {
    XmString string = nullptr;
    XtVaGetValues(widget, name, &string, nullptr);
    const std::string text = BwXmStringToStr(string).cStr();
    XmStringFree(string);
    return text;
}

// Every segment of a compound-string resource, a newline after each separator.
std::string xmStringResourceLines(Widget widget, const char* name) {
    XmString string = nullptr;
    XtVaGetValues(widget, name, &string, nullptr);
    std::string text;
    XmStringContext context = nullptr;
    if (string != nullptr && XmStringInitContext(&context, string)) {
        char* segment = nullptr;
        XmStringCharSet tag = nullptr;
        XmStringDirection direction;
        Boolean separator = False;
        while (XmStringGetNextSegment(context, &segment, &tag, &direction, &separator)) {
            text += segment;
            if (separator)
                text += "\n";
            // Each round hands over a newly allocated segment and tag, so both are freed before
            // the next call overwrites the pointers.
            XtFree(segment);
            XtFree(tag);
        }
        XmStringFreeContext(context);
    }
    XmStringFree(string);
    return text;
}

}  // namespace

std::string MessageBoxText(Widget box) { return xmStringResourceLines(box, XmNmessageString); }

Widget FindDialog(Widget parent, const char* name, const std::function<bool(Widget)>& accept) {
    if (parent == nullptr)
        return nullptr;
    for (Cardinal i = 0; i < parent->core.num_popups; ++i) {
        Widget found = XtNameToWidget(parent->core.popup_list[i], name);
        // Xt destroys in two phases, so a dying widget can still be found by name; the flag rules
        // it out. accept runs last and sees only managed, live widgets.
        if (found != nullptr && XtIsManaged(found) && !found->core.being_destroyed && (!accept || accept(found)))
            return found;
    }
    return nullptr;
}

Widget FindMessageBox(Widget parent, const char* name, const std::string& prefix) {
    // rfind from position 0 can match only at the start, and an empty prefix matches every
    // message.
    return FindDialog(parent, name, [&prefix](Widget box) { return MessageBoxText(box).rfind(prefix, 0) == 0; });
}

std::string ShellTitle(Widget widget) {
    Widget shell = widget;
    while (shell != nullptr && !XtIsShell(shell))
        shell = XtParent(shell);
    char* title = nullptr;
    XtVaGetValues(shell, XmNtitle, &title, nullptr);
    return title != nullptr ? title : "";
}

std::string LabelText(Widget widget) { return xmStringResource(widget, XmNlabelString); }

std::string LabelLines(Widget widget) { return xmStringResourceLines(widget, XmNlabelString); }
