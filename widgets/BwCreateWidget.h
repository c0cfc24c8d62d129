// BwCreateWidget: widgets made through Motif's creation functions with argument lists, and menus.
#pragma once

#include "widgets/BwArgList.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// One of Motif's creation functions (XmCreateForm, XmCreatePushButton, ...).
using BwCreateFunction = Widget (*)(Widget parent, String name, ArgList args, Cardinal count);

/// The widget made with the Arg array; left unmanaged.
Widget BwCreateWidgetArgs(BwCreateFunction create, Widget parent, const char* name, Arg* args, int count);
/// The same, managed.
Widget BwCreateManagedWidgetArgs(BwCreateFunction create, Widget parent, const char* name, Arg* args, int count);
/// The widget made with the (resource, value) pairs up to a null resource (values passed as
/// XtArgVal); left unmanaged.
Widget BwVaCreateWidget(BwCreateFunction create, Widget parent, const char* name, ...);
/// The same, managed.
Widget BwVaCreateManagedWidget(BwCreateFunction create, Widget parent, const char* name, ...);
/// The widget made with the list's Args; left unmanaged.
Widget BwCreateWidget(BwCreateFunction create, Widget parent, const char* name,
                      const BwArgList& args = BwArgList());
/// The same, managed.
Widget BwCreateManagedWidget(BwCreateFunction create, Widget parent, const char* name,
                             const BwArgList& args = BwArgList());
/// The list's Args (none for null) followed by the pairs up to a null resource, so the pairs
/// win; unmanaged. The list comes by pointer: variable arguments cannot follow a reference.
Widget BwVaCreateWidgetArgs(BwCreateFunction create, Widget parent, const char* name, const BwArgList* args, ...);
/// The same, managed.
Widget BwVaCreateManagedWidgetArgs(BwCreateFunction create, Widget parent, const char* name,
                                   const BwArgList* args, ...);

/// A pulldown "<name>_pulldown" and a managed cascade button "<name>_cascade" in the menu bar with
/// the label and the style's shadow thickness (the mnemonic set when not 0); returns the pulldown.
Widget BwCreatePulldownMenu(Widget menuBar, const char* name, const char* label, char mnemonic);
/// The same, and the menu bar's "menuHelpWidget" is the cascade button.
Widget BwCreateHelpPulldownMenu(Widget menuBar, const char* name, const char* label, char mnemonic);
/// A managed, sensitive item made by create with the label, the shadow thickness and the mnemonic
/// when not 0; the callback is added under callbackName.
Widget BwCreateMenuItem(Widget menu, const char* name, const char* label, XtCallbackProc callback, XtPointer data,
                        char mnemonic, BwCreateFunction create, const char* callbackName);
