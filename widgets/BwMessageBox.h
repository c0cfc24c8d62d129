// BwMessageBox: modal error, warning, information and question boxes that are built, waited on
// and destroyed by one call each.
#pragma once

#include "toolkit/BtStr.h"
#include "widgets/BwCreateWidget.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The column messages are wrapped at unless the caller gives another.
constexpr int kBwMessageWrapColumns = 50;

/// What one box has been answered. Every box writes only its own cell, so a box opened from a
/// callback while another waits answers only itself. The builders below fill it in; it must
/// outlive the box.
struct BwMessageAnswer {
    /// 0 while the box waits; then the code of the button or of the window manager's close.
    int answer = 0;
    /// What the window manager's close writes.
    int closeAnswer = 1;
    /// The box; null once it is destroyed.
    Widget box = nullptr;
    /// The box's "Show This Message Again" toggle; null without one.
    Widget showAgainToggle = nullptr;
};

/// Builds and manages a full-application-modal box of Motif's kind (create) named name under the
/// parent: the title, the message word-wrapped at wrapColumns (tab stops every 8), one button
/// with okLabel (Cancel and Help unmanaged), window-manager functions move, minimise and close,
/// and with withToggle a set toggle "showAgainToggle" ("Show This Message Again") in a form
/// "toggleForm". OK, Cancel (Esc) and the window manager's close answer 1.
Widget BwMessageBox(BwCreateFunction create, Widget parent, const char* name, const char* title,
                    const BtStr& message, const char* okLabel, bool withToggle, int wrapColumns,
                    BwMessageAnswer* answer);
/// Builds and manages the question box "questionMessageBox" titled "Query" with OK and Cancel,
/// and the Help button with helpLabel when it is not null. OK answers 2, Cancel 1, Help 3; the
/// window manager's close 3 with a Help label, else 1.
Widget BwQuestionBox(Widget parent, const BtStr& message, const char* okLabel, const char* cancelLabel,
                     const char* helpLabel, int wrapColumns, BwMessageAnswer* answer);
/// Takes the box's callbacks away (its close-protocol callback among them) and destroys it;
/// nothing when it is destroyed already.
void BwDestroyMessageBox(BwMessageAnswer* answer);

/// An error box "errorMessageBox" titled "Error"; returns once it is answered or its wait is
/// abandoned (an ancestor of the box unmanaged or destroyed).
void BwErrorBox(Widget parent, const BtStr& message, const char* okLabel, int wrapColumns);
/// The standard error report: "OK" and 50 columns.
void BwErrorBox(Widget parent, const BtStr& message);
/// An information box "infoMessageBox" titled "Information".
void BwInfoBox(Widget parent, const BtStr& message, const char* okLabel, int wrapColumns);
/// A warning box "warningMessageBox" titled "Warning"; with showAgain not null it carries the
/// toggle and *showAgain receives its state when the box is answered.
void BwWarningBox(Widget parent, const BtStr& message, const char* okLabel, bool* showAgain, int wrapColumns);
/// BwWarningBox unless *showAgain is false.
void BwWarningBoxUnlessHidden(Widget parent, const BtStr& message, const char* okLabel, bool* showAgain,
                              int wrapColumns);
/// BwWarningBoxUnlessHidden with "OK" and 50 columns.
void BwWarningBox(Widget parent, const BtStr& message, bool* showAgain);

/// A question with two answers: 1 OK, 0 Cancel or the window manager's close, -1 when the wait
/// was abandoned.
int BwAsk(Widget parent, const BtStr& message, const char* okLabel, const char* cancelLabel, int wrapColumns);
/// BwAsk with "Yes" and "No" at 50 columns.
int BwAskYesNo(Widget parent, const BtStr& message);
/// Three answers, the third on the Help button: 1 OK, 0 Cancel, 2 third, the window manager's
/// close or an abandoned wait.
int BwAsk3(Widget parent, const BtStr& message, const char* okLabel, const char* cancelLabel, const char* thirdLabel,
           int wrapColumns);
/// BwAsk3 with "Yes", "No" and "Cancel" at 50 columns.
int BwAskYesNoCancel(Widget parent, const BtStr& message);
/// Four answers, the extra one on a button "noToAllBtn" after the standard ones: 1 OK, 0 Cancel,
/// 2 third, the window manager's close or an abandoned wait, 3 extra.
int BwAsk4(Widget parent, const BtStr& message, const char* okLabel, const char* extraLabel, const char* cancelLabel,
           const char* thirdLabel, int wrapColumns);
/// BwAsk4 with "Yes", "No To All", "No" and "Cancel" at 50 columns.
int BwAskYesNoAllCancel(Widget parent, const BtStr& message);
/// BwAsk at 50 columns with a toggle "toggleBtn" showing *toggleState, which receives the
/// toggle's state when the box is answered.
int BwAskWithToggle(Widget parent, const BtStr& message, const char* toggleLabel, bool* toggleState,
                    const char* okLabel, const char* cancelLabel);
/// BwAsk3 at 50 columns with the toggle.
int BwAsk3WithToggle(Widget parent, const BtStr& message, const char* toggleLabel, bool* toggleState,
                     const char* okLabel, const char* cancelLabel, const char* thirdLabel);
