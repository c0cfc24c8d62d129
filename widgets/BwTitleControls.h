// BwTitleControls: the help button and the "All" toggle of list and table title bars.
#pragma once

#include "toolkit/BtStr.h"
#include "widgets/BwRowButton.h"
#include "widgets/BwToggles.h"

// A title bar (any type) has the fields these read and write: controlForm (the form of the row
// buttons), form (null until the bar is created), allToggle (null without one), hasControls,
// helpLabel, helpClient (a heap BwRowButtonClient the bar owns while helpClientFlag is false,
// until the help button takes it over) and helpBubbleText.

/// When the bar's help label is set: the help row button left of previous, wired to the bar's
/// help client with the Shift state, with bubble help when the bar has a bubble text; nothing
/// otherwise.
template <class TitleBar>
void BwAddTitleHelpButton(TitleBar& title, Widget& previous) {
    BwAddHelpRowButton(title.controlForm, previous, title.helpLabel, title.helpClient, title.helpBubbleText);
}

/// Before the bar is created and while it has no help label: the bar gets controls, keeps the
/// label, deletes a client it owns, keeps a clone of client (may be null) as one it owns, and
/// keeps the bubble text. Nothing otherwise.
template <class TitleBar>
void BwSetTitleHelp(TitleBar& title, const BtStr& label, const BwRowButtonClient* client, const BtStr& bubbleText) {
    if (title.form != nullptr || !title.helpLabel.isNull()) {
        return;
    }
    title.hasControls = true;
    title.helpLabel = label;
    if (!title.helpClientFlag) {
        delete title.helpClient;
    }
    title.helpClient = client != nullptr ? client->clone() : nullptr;
    title.helpClientFlag = false;
    title.helpBubbleText = bubbleText;
}

/// 1 when the bar has an "All" toggle and it is set, else 0.
template <class TitleBar>
int BwTitleToggleState(const TitleBar& title) {
    return BwToggleIsSet(title.allToggle);
}

/// Sets the "All" toggle, when there is one, without calling its callbacks.
template <class TitleBar>
void BwSetTitleToggle(TitleBar& title, int state) {
    BwSetToggleQuietly(title.allToggle, state);
}

/// Switches the "All" toggle, when there is one, off without calling its callbacks.
template <class TitleBar>
void BwClearTitleToggle(TitleBar& title) {
    BwSetToggleQuietly(title.allToggle, 0);
}
